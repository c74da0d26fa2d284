#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/PrintItem.h"

// A word of a printed PDF as pdftotext -bbox reads it back, in tenths of a millimetre from the page's corner.
struct PdfWord
{
    QString text;
    double left = 0;
    double top = 0;
};

QList<PdfWord> pdfWords(const QString &pdfFile);
// The output of pdffonts for the file.
QString pdfFonts(const QString &pdfFile);
// "Page size" of pdfinfo, for example "1190.55 x 841.89 pts (A3)".
QString pdfPageSize(const QString &pdfFile);

// The items (with text) that no word of the page starts within tolerance tenths of a millimetre of; each
// described as "text at (x, y)", the nearest word beside it.
QStringList itemsNotFound(const QList<PrintItem> &items, const QList<PdfWord> &words, double tolerance);

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A printed PDF read back page by page with pdftotext -bbox, in points from each page's corner.
namespace pdfPages {

struct Word
{
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct Page
{
    double width = 0;
    double height = 0;
    QList<Word> words;

    QStringList texts() const;
    // The words joined without blanks, in reading order, to find phrases that pdftotext splits.
    QString joined() const;
};

QList<Page> read(const QString &pdfFile);

} // namespace pdfPages

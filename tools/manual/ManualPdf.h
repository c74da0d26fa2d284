#pragma once

#include <QString>
#include <QStringList>

// The titles of the manual's chapters: its first-level headings, in order.
QStringList chapterTitles(const QString &markdown);

// Sets the manual's Markdown as an A4 PDF: every chapter starts a page, pictures are looked up in imageDir and
// shrunk to the width of the page, the text is set in the Chinese fonts (embedded). Written whole or not at all;
// false with the reason in error when a picture is missing or the file cannot be written.
bool writeManualPdf(const QString &markdown, const QString &imageDir, const QString &pdfPath, QString *error);

#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

// Fills the numbered placeholders [p1] … [pN] of a word-processor template (.docx) with texts: values[k − 1]
// replaces every [pk] of the main text, tables included; [pN+1] and beyond stay as they are.
//
// A placeholder is found even when the word processor split it over several runs (formatting, spelling marks,
// revisions): the visible texts of a paragraph are joined and scanned once. The value goes into the run where
// the placeholder starts and keeps that run's formatting; the covered text is dropped from the following runs.
// A value is written as it is: a "[p5]" inside a value is never replaced. A line break in a value becomes a
// line break of the document and a tab a tab; characters that XML cannot carry are dropped.
namespace docx {

// The filled bytes of word/document.xml; nothing when the XML cannot be read (error says why).
std::optional<QByteArray> fillDocumentXml(const QByteArray &documentXml, const QStringList &values,
                                          QString *error = nullptr);

// The filled bytes of a whole .docx; every other part is copied unchanged. Nothing when the bytes are not a
// .docx (not a zip, no word/document.xml, unreadable XML).
std::optional<QByteArray> fillDocx(const QByteArray &templateBytes, const QStringList &values,
                                   QString *error = nullptr);

// The placeholder numbers the main text holds, in ascending order (each once), found as fillDocumentXml finds
// them when every number up to maxNumber is asked for.
std::optional<QList<int>> placeholderNumbers(const QByteArray &documentXml, int maxNumber = 999);

} // namespace docx

#pragma once

#include <QByteArray>
#include <QString>

// The office counts lengths and cut positions in GBK bytes: a Chinese character is two bytes, ASCII one.
// GB18030 is the lossless superset of GBK, so every GBK character keeps its two bytes.
namespace gbk {

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

// Length of the text in GBK bytes.
int byteLength(const QString &text);

// The longest leading part of the text that fits into maxBytes bytes, never splitting a character.
QString leftBytes(const QString &text, int maxBytes);

// Decodes a text file the way an office would have written it: UTF-8 when it carries a BOM or is valid
// UTF-8 with non-ASCII text, GBK (GB18030) otherwise.
QString decodeFileText(const QByteArray &bytes);

} // namespace gbk

/*
 * Converts between QString and GB18030 bytes, measures and cuts text by its encoded length, and
 * guesses a file's encoding. leftBytes encodes one character at a time and stops before the first
 * one that would pass maxBytes. For example, "中a" gives "中" for 2 bytes and "" for 1.
 */
#include "platform/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace gbk {

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

int byteLength(const QString &text)
{
    return encode(text).size();
}

QString leftBytes(const QString &text, int maxBytes)
{
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        // A high surrogate is measured together with the unit after it; one at the very end is
        // measured alone.
        const int width = (QChar::isHighSurrogate(text.at(i).unicode()) && i + 1 < text.size()) ? 2 : 1;
        const int bytes = byteLength(text.mid(i, width));
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        i += width;
    }
    return text.left(i);
}

QString decodeFileText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Pure ASCII skips the UTF-8 attempt, since both encodings read it alike. UTF-8 with any error
    // falls back to GB18030.
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return decode(bytes);
}

} // namespace gbk

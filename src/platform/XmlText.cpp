/*
 * Prepares texts for XML: one pass copies only characters XML 1.0 allows, and a separate function
 * turns CR line breaks into LF.
 */
#include "platform/XmlText.h"

namespace xmltext {

QString withoutForbiddenCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        // A high surrogate is kept only together with the low surrogate that follows it, and both
        // are consumed at once; a lone one is dropped.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                result += text.at(i);
                result += text.at(++i);
            }
            continue;
        }
        if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            continue;
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        result += text.at(i);
    }
    return result;
}

QString lineBreaksAsNewline(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString result = text;
    // CR LF is replaced first so that "a\r\nb" gives one LF, not two.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

} // namespace xmltext

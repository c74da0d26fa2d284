/*
 * Strips out, or tests for, every character QChar::isSpace accepts, in one pass over the text, so
 * the two functions agree on what is blank.
 */
#include "store/Blanks.h"

namespace blanks {

QString removed(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            kept += c;
    }
    return kept;
}

// An empty text has no non-space character and so counts as blank.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace blanks

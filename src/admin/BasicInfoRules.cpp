/*
 * Plain checks behind the basic-information window: a region code's length in GBK bytes, a typed
 * whole number, and the six-character serial shown for a stored start number.
 */
#include "admin/BasicInfoRules.h"

#include "platform/Gbk.h"

bool regionCodeLongEnough(const QString &code)
{
    return gbk::byteLength(code) >= 6;
}

std::optional<int> wholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    // At most six digits keep toInt far from overflow, and only ASCII digits pass, so a sign or a
    // decimal point gives nothing.
    if (trimmed.isEmpty() || trimmed.size() > 6)
        return std::nullopt;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return trimmed.toInt();
}

QString startNumberShown(const QString &stored)
{
    return stored.right(6);
}

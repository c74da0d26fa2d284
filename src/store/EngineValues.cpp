#include "store/EngineValues.h"

#include <QDate>
#include <QDateTime>

#include "store/Texts.h"

namespace {

// The engine reads a high surrogate as the first half of a pair whatever follows, so a lone one would swallow the
// next character; each half without its partner becomes U+FFFD instead.
QString withPairedSurrogates(const QString &text)
{
    const auto lone = [&text](qsizetype i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate())
            return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
        if (c.isLowSurrogate())
            return i == 0 || !text.at(i - 1).isHighSurrogate();
        return false;
    };
    QString paired;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!lone(i))
            continue;
        if (paired.isNull())
            paired = text;
        paired[i] = QChar::ReplacementCharacter;
    }
    return paired.isNull() ? text : paired;
}

} // namespace

QVariant bindableValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return storedDateTime(value.toDateTime());
    case QMetaType::QDate:
        return storedDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        // A null QString would bind NULL; a text typed into an empty box is an empty text.
        const QString text = value.toString();
        return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(withPairedSurrogates(text));
    }
    default:
        return value;
    }
}

BoundKind boundKind(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return BoundKind::Null;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return BoundKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return BoundKind::Real;
    case QMetaType::QByteArray:
        return BoundKind::Bytes;
    default:
        return BoundKind::Text;
    }
}

/*
 * Checks mapJetValue, which turns a JetValue into the value written for a TargetKind or refuses
 * it, against a table of cases. The builders below fill one JetValue field and set its kind. Each
 * MappingCase pairs an input and a target kind with the expected value and refusal flag. describe
 * reduces both the expected and the actual QVariant to a tagged string, so the comparison covers
 * both kind and value.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "legacy/LegacyValues.h"

namespace {

// The text is stored as UTF-8 bytes, so non-ASCII input such as the Chinese case reaches
// mapJetValue in that encoding.
JetValue text(const QString &t)
{
    JetValue v;
    v.kind = JetValue::Kind::Text;
    v.text = t.toUtf8();
    return v;
}

// The kind defaults to Real; date reuses this builder with DateTime, so a date travels as a day
// count in the real field.
JetValue real(double d, JetValue::Kind kind = JetValue::Kind::Real)
{
    JetValue v;
    v.kind = kind;
    v.real = d;
    return v;
}

// The whole part counts days from day 0, which the ZeroDateIsADate case maps to midnight of its
// expected day; the fraction is the time of day.
JetValue date(double days)
{
    return real(days, JetValue::Kind::DateTime);
}

JetValue integer(qint64 n)
{
    JetValue v;
    v.kind = JetValue::Kind::Integer;
    v.integer = n;
    return v;
}

struct MappingCase
{
    const char *name;
    JetValue value;
    TargetKind kind;
    QVariant expected; // invalid: NULL
    // Every refused case here also expects an invalid value, so the value check still holds on
    // refusal.
    bool refused;
};

// gtest calls this to name a failing case; without it the struct would be printed as raw bytes.
void PrintTo(const MappingCase &c, std::ostream *os)
{
    *os << c.name;
}

// Texts come as QString or as the old file's UTF-8; both are texts to the database.
QString describe(const QVariant &v)
{
    // QString and QByteArray both get T:, so the mapper may return either form of text. Doubles
    // print with 17 significant digits, so any bit of difference shows. Every other type,
    // including the plain int that JetYesIsOne expects, is compared through toLongLong.
    if (!v.isValid())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return QStringLiteral("T:") + v.toString();
    case QMetaType::Double:
        return QStringLiteral("R:") + QString::number(v.toDouble(), 'g', 17);
    default:
        return QStringLiteral("I:") + QString::number(v.toLongLong());
    }
}

class MappingTest : public ::testing::TestWithParam<MappingCase>
{
};

// The test checks the flag and the value separately, so a refusal that still returns a value
// fails.
TEST_P(MappingTest, MapsOrRefuses)
{
    const MappingCase &c = GetParam();
    const MappedValue m = mapJetValue(c.value, c.kind);
    EXPECT_EQ(c.refused, m.refused);
    EXPECT_EQ(describe(c.expected), describe(m.value));
}

// NaN never compares equal, so it appears only as input and never as an expected value.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Worked cases: in DateWithTime, 0.604166666664 × 24 = 14.5 hours gives 14:30. In
// SecondsRoundToTheNearest, 0.36200231481 × 86400 is just under 31277 seconds, which rounds to
// 08:41:17. In the negative date, the whole part −1 gives the day before day 0, and the fraction's
// size 0.25 adds six hours. Text is trimmed before parsing as a number. A real becomes an integer
// only when it has no fraction. The Boolean case maps −1 to 1.
INSTANTIATE_TEST_SUITE_P(
        Values, MappingTest,
        ::testing::Values(
                MappingCase{"NullStaysNull", JetValue(), TargetKind::Text, QVariant(), false},
                MappingCase{"EmptyTextStaysEmpty", text(QStringLiteral("")), TargetKind::Text, QStringLiteral(""),
                            false},
                MappingCase{"DateOnly", date(39820), TargetKind::DateTime, QStringLiteral("2009-01-07 00:00:00"),
                            false},
                MappingCase{"DateWithTime", date(40021.604166666664), TargetKind::DateTime,
                            QStringLiteral("2009-07-27 14:30:00"), false},
                MappingCase{"SecondsRoundToTheNearest", date(41701.36200231481), TargetKind::DateTime,
                            QStringLiteral("2014-03-03 08:41:17"), false},
                MappingCase{"ZeroDateIsADate", date(0), TargetKind::DateTime, QStringLiteral("1899-12-30 00:00:00"),
                            false},
                MappingCase{"BeforeTheZeroDateTheTimeCountsForward", date(-1.25), TargetKind::DateTime,
                            QStringLiteral("1899-12-29 06:00:00"), false},
                MappingCase{"DateBeyondYear9999IsRefused", date(1e7), TargetKind::DateTime, QVariant(), true},
                MappingCase{"NotANumberDateIsRefused", date(kNaN), TargetKind::DateTime, QVariant(), true},
                MappingCase{"DateTypedAsText", text(QStringLiteral("2014-3-5")), TargetKind::DateTime,
                            QStringLiteral("2014-03-05 00:00:00"), false},
                MappingCase{"ImpossibleDateTextIsRefused", text(QStringLiteral("2014-2-30")), TargetKind::DateTime,
                            QVariant(), true},
                MappingCase{"AreaWithDecimals", real(66.75), TargetKind::Real, 66.75, false},
                MappingCase{"NumberTypedAsText", text(QStringLiteral(" 100.5 ")), TargetKind::Real, 100.5, false},
                MappingCase{"TextWhereANumberBelongsIsRefused", text(QStringLiteral("约50平方米")), TargetKind::Real,
                            QVariant(), true},
                MappingCase{"WholeRealIntoInteger", real(14), TargetKind::Integer, QVariant(qint64(14)), false},
                MappingCase{"FractionIntoIntegerIsRefused", real(14.5), TargetKind::Integer, QVariant(), true},
                MappingCase{"JetYesIsOne", integer(-1), TargetKind::Boolean, 1, false},
                MappingCase{"NumberIntoText", real(120.5), TargetKind::Text, QStringLiteral("120.5"), false}));

} // namespace

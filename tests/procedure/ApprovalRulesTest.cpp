#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "procedure/ApprovalDocuments.h"

namespace {

struct ReasonCase
{
    const char *name;
    QString reason;
    QString lineOne;
    QString lineTwo;
};

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A short reason stands alone on line one, padded to 22 bytes, over a blank second line; a long one is cut after
// the last whole character within 22 bytes, and the two lines together are the reason as typed.
TEST(RefusalReason, SplitsOverTwoLinesAtAWholeCharacter)
{
    const ReasonCase cases[] = {
            {"8 characters", QStringLiteral("无健康证明材料的"), QStringLiteral("无健康证明材料的") + spaces(6),
             spaces(76)},
            {"11 characters fill the line", QStringLiteral("一二三四五六七八九十一"),
             QStringLiteral("一二三四五六七八九十一"), spaces(76)},
            {"15 characters", QStringLiteral("经营场所与污染源距离不符合要求"),
             QStringLiteral("经营场所与污染源距离不"), QStringLiteral("符合要求")},
            {"a letter first: the 12th character would cross byte 22", QStringLiteral("A一二三四五六七八九十甲乙"),
             QStringLiteral("A一二三四五六七八九十"), QStringLiteral("甲乙")},
            {"spaces are not counted for the length", QStringLiteral("一二 三四 五六 七八 九十 一"),
             QStringLiteral("一二 三四 五六 七八 九十 一"), spaces(76)},
            {"nothing typed", QString(), spaces(22), spaces(76)},
            {"ASCII only", QStringLiteral("The kitchen has no sink at all"), QStringLiteral("The kitchen has no sin"),
             QStringLiteral("k at all")},
    };
    for (const ReasonCase &c : cases) {
        const auto [one, two] = approvalDocuments::splitRefusalReason(c.reason);
        EXPECT_EQ(c.lineOne, one) << c.name;
        EXPECT_EQ(c.lineTwo, two) << c.name;
        if (two.trimmed().isEmpty())
            continue;
        EXPECT_EQ(c.reason, one + two) << c.name << ": nothing is lost";
        EXPECT_LE(gbk::byteLength(one), 22) << c.name;
    }
}

// A character outside the basic plane is two UTF-16 units and four GB18030 bytes; the cut never splits it.
TEST(RefusalReason, NeverCutsASurrogatePair)
{
    const QString rare = QString::fromUcs4(U"\U00020BB7");
    const QString reason = QStringLiteral("一二三四五六七八九十") + rare + QStringLiteral("尾");
    const auto [one, two] = approvalDocuments::splitRefusalReason(reason);
    EXPECT_EQ(QStringLiteral("一二三四五六七八九十"), one);
    EXPECT_EQ(rare + QStringLiteral("尾"), two);
}

} // namespace

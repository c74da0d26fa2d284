#include <gtest/gtest.h>

#include "lifecycle/LicenceNumber.h"
#include "store/Settings.h"
#include "support/VeskaroTest.h"

namespace {

struct SerialCase
{
    const char *name;
    const char *fixedFlag;
    const char *fixedStart;
    qint64 rows;
    const char *expectedNumber;
};

class ProposedNumberTest : public ::testing::TestWithParam<SerialCase>
{
};

TEST_P(ProposedNumberTest, JoinsThePiecesWithThePaddedSerial)
{
    const SerialCase &c = GetParam();
    AppState state;
    state.regionAbbreviation = QStringLiteral("某");
    state.regionCode = QStringLiteral("123456");
    state.fixedNumberFlag = QString::fromUtf8(c.fixedFlag);
    state.fixedStartNumber = QString::fromUtf8(c.fixedStart);
    bool counted = false;
    const LicenceNumberParts parts = licenceNumberParts(state, QStringLiteral("2015"), [&] {
        counted = true;
        return c.rows;
    });
    EXPECT_EQ(QString::fromUtf8(c.expectedNumber), parts.joined());
    EXPECT_EQ(state.fixedNumberFlag != settingsKeys::yes, counted);
}

INSTANTIATE_TEST_SUITE_P(
        Cases, ProposedNumberTest,
        ::testing::Values(
                SerialCase{"EmptyRegister", "", "", 0, "某餐证字（2015）123456000001号"},
                SerialCase{"OneRow", "", "", 1, "某餐证字（2015）123456000002号"},
                SerialCase{"FiftySixRows", "", "77", 56, "某餐证字（2015）123456000057号"},
                SerialCase{"FlagOtherThanYes", "否", "124", 9, "某餐证字（2015）123456000010号"},
                SerialCase{"NineHundredNinetyNineThousandRows", "", "", 999999, "某餐证字（2015）1234561000000号"},
                SerialCase{"StoredSerial", "是", "124", 56, "某餐证字（2015）123456000124号"},
                SerialCase{"StoredSerialOfSixDigits", "是", "654321", 0, "某餐证字（2015）123456654321号"},
                SerialCase{"StoredSerialCutToSixDigits", "是", "1234567", 0, "某餐证字（2015）123456234567号"},
                SerialCase{"StoredSerialEmpty", "是", "", 0, "某餐证字（2015）123456号"}),
        [](const auto &info) { return std::string(info.param.name); });

TEST(NextStoredSerial, TakesTheLastSixDigitsPlusOne)
{
    const std::pair<const char *, const char *> cases[] = {{"123456000124", "125"},
                                                           {"123456000057", "58"},
                                                           {"123456999999", "1000000"},
                                                           {"1234561000000", "1"},
                                                           {"123456", "123457"}};
    for (const auto &[codeAndSerial, next] : cases)
        EXPECT_EQ(QString::fromUtf8(next), nextStoredSerial(QString::fromUtf8(codeAndSerial))) << codeAndSerial;
}

class ProposeLicenceNumberTest : public VeskaroTest
{
};

TEST_F(ProposeLicenceNumberTest, CountsCancelledLicencesAndTakesTheClocksYear)
{
    insertLicences(55);
    LicenceRecord cancelled
            = testLicence(QStringLiteral("已注销单位"), QStringLiteral("某餐证字（2020）123456000999号"));
    cancelled.issueKind = QStringLiteral("注销");
    insertLicence(cancelled);
    clock.set(QDateTime(QDate(2031, 1, 2), QTime(8, 0)));

    proposeLicenceNumber(*context);

    EXPECT_EQ(QStringLiteral("某餐证字（2031）123456000057号"), context->state.licenceNumberParts.joined());
    EXPECT_EQ(QStringLiteral("123456000057"), context->state.licenceNumberParts.codeAndSerial);
}

TEST_F(ProposeLicenceNumberTest, AdvancingWritesTheNextSerialWithoutLeadingZeros)
{
    context->state.licenceNumberParts.codeAndSerial = QStringLiteral("123456000124");
    advanceStoredSerial(*context);
    EXPECT_EQ(QStringLiteral("125"),
              context->settings.read(settingsKeys::otherSection, settingsKeys::fixedStartNumber));
}

} // namespace

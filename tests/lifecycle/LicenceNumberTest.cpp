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
    bool counts = false;         // the serial comes from counting the register
    const char *unreadable = ""; // a stored serial reported as not a number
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
    QString unreadable;
    const LicenceNumberParts parts = licenceNumberParts(
            state, QStringLiteral("2015"),
            [&] {
                counted = true;
                return c.rows;
            },
            {}, &unreadable);
    EXPECT_EQ(QString::fromUtf8(c.expectedNumber), parts.joined());
    EXPECT_EQ(c.counts, counted);
    EXPECT_EQ(QString::fromUtf8(c.unreadable), unreadable);
}

INSTANTIATE_TEST_SUITE_P(
        Cases, ProposedNumberTest,
        ::testing::Values(
                SerialCase{"EmptyRegister", "", "", 0, "某餐证字（2015）123456000001号", true},
                SerialCase{"OneRow", "", "", 1, "某餐证字（2015）123456000002号", true},
                SerialCase{"FiftySixRows", "", "77", 56, "某餐证字（2015）123456000057号", true},
                SerialCase{"FlagOtherThanYes", "否", "124", 9, "某餐证字（2015）123456000010号", true},
                SerialCase{"NineHundredNinetyNineThousandRows", "", "", 999999, "某餐证字（2015）1234561000000号",
                           true},
                SerialCase{"StoredSerial", "是", "124", 56, "某餐证字（2015）123456000124号"},
                SerialCase{"StoredSerialOfSixDigits", "是", "654321", 0, "某餐证字（2015）123456654321号"},
                SerialCase{"StoredSerialCutToSixDigits", "是", "1234567", 0, "某餐证字（2015）123456234567号"},
                // A stored serial that is missing or not a number is counted, never left out of the number nor
                // taken as letters in it.
                SerialCase{"StoredSerialEmpty", "是", "", 9, "某餐证字（2015）123456000010号", true},
                SerialCase{"StoredSerialLetters", "是", "abc", 9, "某餐证字（2015）123456000010号", true, "abc"},
                SerialCase{"StoredSerialDigitsAndLetters", "是", "12a", 0, "某餐证字（2015）123456000001号", true,
                           "12a"}),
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

// The register is the truth. A stored serial left behind (a save that stopped before the settings were written,
// a settings file that could not be written) or a count that meets a typed number never proposes a number that
// was already issued: the proposal moves on to the first free one.
TEST_F(ProposeLicenceNumberTest, SkipsNumbersAlreadyInTheRegister)
{
    clock.set(QDateTime(QDate(2025, 6, 1), QTime(8, 0)));
    insertLicences(3, 124);
    insertLicences(1, 5);
    const std::tuple<const char *, const char *, const char *> cases[] = {
            {"是", "124", "某餐证字（2025）123456000127号"}, // the serial of the last save was never stored
            {"是", "125", "某餐证字（2025）123456000127号"},
            {"", "", "某餐证字（2025）123456000006号"}, // counting: 4 rows give 5, typed by hand earlier
    };
    for (const auto &[flag, stored, expected] : cases) {
        context->state.fixedNumberFlag = QString::fromUtf8(flag);
        context->state.fixedStartNumber = QString::fromUtf8(stored);
        proposeLicenceNumber(*context);
        EXPECT_EQ(QString::fromUtf8(expected), context->state.licenceNumberParts.joined()) << stored;
    }
}

TEST_F(ProposeLicenceNumberTest, AdvancingWritesTheNextSerialWithoutLeadingZeros)
{
    context->state.licenceNumberParts.codeAndSerial = QStringLiteral("123456000124");
    advanceStoredSerial(*context);
    EXPECT_EQ(QStringLiteral("125"),
              context->settings.read(settingsKeys::otherSection, settingsKeys::fixedStartNumber));
}

} // namespace

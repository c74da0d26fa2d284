/*
 * Unit tests for the acceptance procedure's rules that need no database or window. They cover the
 * 14-working-day time limit with and without an office calendar, the identity-number checks and
 * sex digit, and the stored materials list. They also cover the reception-mode and document-number
 * texts, the counter boxes, and the value lists the materials receipt and acceptance decision are
 * filled with. Most tests run a table of named cases through one function and, where a text is
 * stored, back through its inverse, so both directions are held to the same values. filledForm
 * gives one complete form that the document tests change field by field.
 */
#include <gtest/gtest.h>

#include "procedure/AcceptanceDocuments.h"
#include "procedure/AcceptanceForm.h"
#include "procedure/IdentityNumber.h"
#include "procedure/MaterialsList.h"

namespace {

// 14 working days from the acceptance date; 2026-03-02 is a Monday.
TEST(TimeLimit, FourteenWorkingDaysFromEachWeekday)
{
    // Each pair is a March day and the calendar days from it to the limit. Counting starts the day
    // after acceptance: from Monday 2 March, days 3–6, 9–13 and 16–20 make 14 working days, ending
    // Friday 20 March, 18 days on. From Saturday 7 March the count starts at Monday 9 and ends
    // Thursday 26 March, 19 days on.
    const std::pair<int, int> daysAfter[] = {{2, 18}, {3, 20}, {4, 20}, {5, 20}, {6, 20}, {7, 19}, {8, 18}};
    for (const auto &[day, days] : daysAfter) {
        const QDate accepted(2026, 3, day);
        const QDate limit = computeTimeLimit(accepted);
        EXPECT_EQ(days, accepted.daysTo(limit)) << accepted.toString(Qt::ISODate).toStdString();
        // Whatever weekday the count starts on, the limit itself falls between Monday and Friday,
        // because Qt numbers Saturday 6 and Sunday 7.
        EXPECT_LT(limit.dayOfWeek(), Qt::Saturday) << accepted.toString(Qt::ISODate).toStdString();
    }
}

// Builds a calendar of exceptions from two date lists. The cases below show that days listed as
// Off are skipped even on weekdays, days listed as Working count even at weekends, and any day not
// listed follows the ordinary Monday-to-Friday week.
QList<CalendarDay> days(const QList<QDate> &off, const QList<QDate> &working)
{
    QList<CalendarDay> list;
    for (const QDate &day : off)
        list << CalendarDay{day, DayKind::Off};
    for (const QDate &day : working)
        list << CalendarDay{day, DayKind::Working};
    return list;
}

// The National Day week of 2025: 1 to 8 October off, Sunday 28 September and Saturday 11 October worked.
QList<CalendarDay> nationalDay2025()
{
    QList<QDate> off;
    for (int day = 1; day <= 8; ++day)
        off << QDate(2025, 10, day);
    return days(off, {QDate(2025, 9, 28), QDate(2025, 10, 11)});
}

// New Year 2023 (31 December to 2 January off) and the Spring Festival after it (21 to 27 January off, the weekend
// of 28 and 29 January worked): one arrangement over two years.
QList<CalendarDay> springFestival2023()
{
    QList<QDate> off = {QDate(2022, 12, 31), QDate(2023, 1, 1), QDate(2023, 1, 2)};
    for (int day = 21; day <= 27; ++day)
        off << QDate(2023, 1, day);
    return days(off, {QDate(2023, 1, 28), QDate(2023, 1, 29)});
}

struct CalendarLimitCase
{
    const char *name;
    QList<CalendarDay> calendar;
    QDate accepted;
    QDate limit;
};

TEST(TimeLimit, CountsTheWorkingDaysOfTheOfficeCalendar)
{
    // Tracing the first case from Friday 26 September: the worked Sunday 28 and the weekdays 29
    // and 30 give 3. The days 1–8 October are skipped. Then 9, 10 and the worked Saturday 11 give
    // 6, and 13–17 and 20–22 reach 14 on 22 October. The two empty-calendar cases both end on 16
    // October, because a Sunday acceptance adds no working day over the Friday before it.
    const CalendarLimitCase cases[] = {
            // Without the calendar the limit would be 16 October: six days early.
            {"AcrossNationalDayWithItsWorkedWeekendDays", nationalDay2025(), QDate(2025, 9, 26), QDate(2025, 10, 22)},
            {"AcceptedOnAWorkedSunday", nationalDay2025(), QDate(2025, 9, 28), QDate(2025, 10, 23)},
            {"AcceptedInTheHolidayWeek", nationalDay2025(), QDate(2025, 10, 3), QDate(2025, 10, 27)},
            {"FromTheOldYearIntoTheNewYearHoliday", springFestival2023(), QDate(2022, 12, 30), QDate(2023, 1, 20)},
            {"AcrossTheSpringFestival", springFestival2023(), QDate(2023, 1, 13), QDate(2023, 2, 7)},
            {"EndingInTheSpringFestivalWeek", springFestival2023(), QDate(2023, 1, 19), QDate(2023, 2, 13)},
            {"EmptyCalendar", {}, QDate(2025, 9, 26), QDate(2025, 10, 16)},
            {"EmptyCalendarOnASunday", {}, QDate(2025, 9, 28), QDate(2025, 10, 16)},
    };
    for (const CalendarLimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        bool complete = false;
        // complete is set to whether the count reached 14 working days within its bound; every
        // case here must reach it.
        EXPECT_EQ(c.limit, computeTimeLimit(c.accepted, WorkCalendar(c.calendar), &complete));
        EXPECT_TRUE(complete);
    }
}

// A calendar that takes more days off than the count may look at never gives an early limit as if it were right.
TEST(TimeLimit, ACountThatDoesNotEndWithinItsStepsSaysSo)
{
    // All 120 days from 1 January to 30 April 2026 are off, so the count from 31 December cannot
    // finish.
    QList<QDate> off;
    for (QDate day(2026, 1, 1); day < QDate(2026, 5, 1); day = day.addDays(1))
        off << day;
    // complete starts true, so the false checked below can only come from computeTimeLimit.
    bool complete = true;
    const QDate limit = computeTimeLimit(QDate(2025, 12, 31), WorkCalendar(days(off, {})), &complete);
    EXPECT_FALSE(complete);
    // When the bound runs out, the function still returns a date: the acceptance date plus
    // kTimeLimitSteps calendar days. It sets complete false, and incompleteTimeLimitText gives the
    // caller a text to show beside that date.
    EXPECT_EQ(QDate(2025, 12, 31).addDays(kTimeLimitSteps), limit);
    EXPECT_FALSE(incompleteTimeLimitText().isEmpty());

    // 14 working days after the longest holiday the office has ever had still fit.
    off.erase(off.begin() + 80, off.end());
    // Keeping the first 80 days leaves 1 January to 21 March off. Counting from Monday 23 March,
    // the days 23–27, 30 March–3 April and 6–9 April make 14, so the limit is 99 days after 31
    // December, and the bound must reach that far.
    EXPECT_EQ(QDate(2026, 4, 9), computeTimeLimit(QDate(2025, 12, 31), WorkCalendar(days(off, {})), &complete));
    EXPECT_TRUE(complete);
}

struct IdentityCheckCase
{
    const char *name;
    const char *typed;
    IdentityCheck check;
};

// GB 11643: the weights 7 9 10 5 8 4 2 1 6 3 7 9 10 5 8 4 2, the sum modulo 11 mapped to 1 0 X 9 8 7 6 5 4 3 2.
TEST(IdentityNumber, CheckedByTheStandard)
{
    // Worked check for the first number: the 17 digits times the weights sum to 167, 167 mod 11 is
    // 2, and place 2 of the mapping is X. ASCII and ideographic spaces are removed before
    // checking, and a lower-case x is accepted, but full-width digits are not. In
    // TwoDigitsSwapped, month 21 is impossible, and the swap also moves the sum to 165 with check
    // character 1; only WrongBirthDate is returned. Fifteen-character numbers are checked for
    // their characters and date only.
    const IdentityCheckCase cases[] = {
            {"StandardsExampleWithX", "11010519491231002X", IdentityCheck::Valid},
            {"LowerCaseX", "11010519491231002x", IdentityCheck::Valid},
            {"StandardsExampleWithDigit", "440524188001010014", IdentityCheck::Valid},
            {"TypedWithSpaces", "110105 19491231 002X", IdentityCheck::Valid},
            {"FullWidthSpace", "110105　19491231002X", IdentityCheck::Valid},
            {"OneDigitMistyped", "11010519491231012X", IdentityCheck::WrongCheckCharacter},
            {"TwoDigitsSwapped", "11010519492131002X", IdentityCheck::WrongBirthDate},
            {"WrongCheckDigit", "440524188001010015", IdentityCheck::WrongCheckCharacter},
            {"NoThirtiethOfFebruary", "440524198002300011", IdentityCheck::WrongBirthDate},
            {"LeapDay", "110105200002290013", IdentityCheck::Valid},
            {"XInsideTheNumber", "1101051949123100X2", IdentityCheck::WrongCharacters},
            {"LetterO", "11010519491231O02X", IdentityCheck::WrongCharacters},
            {"FullWidthDigits", "１１０１０５１９４９１２３１００２Ｘ", IdentityCheck::WrongCharacters},
            {"OldForm", "350203780512331", IdentityCheck::OldForm},
            {"OldFormWithoutADate", "350203781312331", IdentityCheck::WrongBirthDate},
            {"OldFormWithX", "35020378051233X", IdentityCheck::WrongCharacters},
            {"Seventeen", "35020319780512331", IdentityCheck::WrongLength},
            {"Empty", "", IdentityCheck::Empty},
            {"Spaces", "  　", IdentityCheck::Empty},
    };
    for (const IdentityCheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        const IdentityCheck check = checkIdentityNumber(QString::fromUtf8(c.typed));
        EXPECT_EQ(c.check, check);
        // Only Valid, OldForm and Empty go through without a question; every other result must
        // give a non-empty question for the clerk to confirm.
        const bool passes
                = check == IdentityCheck::Valid || check == IdentityCheck::OldForm || check == IdentityCheck::Empty;
        EXPECT_EQ(passes, identityQuestion(check).isEmpty());
    }
    EXPECT_EQ(QStringLiteral("身份证号码的校验位不对，可能输错了。仍然继续吗？"),
              identityQuestion(IdentityCheck::WrongCheckCharacter));
    // Given the first 17 digits alone, identityCheckCharacter returns the character the 18th place
    // should hold: X, by the sum worked out above.
    EXPECT_EQ(QChar(u'X'), identityCheckCharacter(QStringLiteral("11010519491231002")));
}

// Checks each listed item and sets item 17's text whether or not 17 is among them, as the variants
// test relies on.
materials::Selection selectionOf(std::initializer_list<int> items, const QString &other = {})
{
    materials::Selection selection;
    for (int item : items)
        selection.setChecked(item, true);
    selection.otherText = other;
    return selection;
}

struct MaterialsCase
{
    const char *name;
    materials::Selection selection;
    QString stored;
};

// Every selection is stored in the office's format and reads back as it was, whatever item 17's text holds.
TEST(MaterialsList, RoundTrips)
{
    // In the stored form, item 1 is written as "1" and every other checked item as a comma and its
    // number, so a list without item 1 starts with a comma. A checked 17 is followed by C, its
    // text and L. Reading back must take item numbers only up to the first "17C" and drop only the
    // final L, because the text itself may hold commas, "17C" or a trailing L.
    const MaterialsCase cases[] = {
            {"items 1, 3, 17", selectionOf({1, 3, 17}, QStringLiteral("复印件")), QStringLiteral("1,3,17C复印件L")},
            {"no item 1", selectionOf({2, 5}), QStringLiteral(",2,5")},
            {"nothing", selectionOf({}), QString()},
            {"commas in item 17", selectionOf({17}, QStringLiteral("复印件,5,份")), QStringLiteral(",17C复印件,5,份L")},
            {"item 17 empty", selectionOf({16, 17}), QStringLiteral(",16,17CL")},
            {"item 17 ending in L", selectionOf({1, 17}, QStringLiteral("A4纸L")), QStringLiteral("1,17CA4纸LL")},
            {"17C inside item 17", selectionOf({1, 17}, QStringLiteral(",17C见\n第2页")),
             QStringLiteral("1,17C,17C见\n第2页L")},
            {"every item",
             selectionOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, QStringLiteral("x")),
             QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17CxL")},
    };
    for (const MaterialsCase &c : cases) {
        EXPECT_EQ(c.stored, materials::encode(c.selection)) << c.name;
        // Comparing whole selections also compares item 17's text, so a text cut short by the
        // decoder fails here.
        EXPECT_EQ(c.selection, materials::decode(c.stored)) << c.name;
    }
}

TEST(MaterialsList, NewRegistrationsStartWithTheUsualNineItems)
{
    // The default selection checks items 1, 2, 3, 4, 5, 7, 9, 12 and 15, in the same stored form
    // as above.
    EXPECT_EQ(QStringLiteral("1,2,3,4,5,7,9,12,15"), materials::encode(materials::defaultSelection()));
}

TEST(ReceptionMode, StoredTextsAndBack)
{
    // Each case is a mode, the text typed beside "其他", and the stored text. Only Other carries its
    // text, appended after "其他"; None is stored empty.
    const std::tuple<ReceptionMode, QString, QString> cases[] = {
            {ReceptionMode::InPerson, QString(), QStringLiteral("来人")},
            {ReceptionMode::Letter, QString(), QStringLiteral("来函")},
            {ReceptionMode::Network, QString(), QStringLiteral("网络")},
            {ReceptionMode::Other, QStringLiteral("邮寄"), QStringLiteral("其他邮寄")},
            {ReceptionMode::Other, QString(), QStringLiteral("其他")},
            {ReceptionMode::None, QString(), QString()},
    };
    for (const auto &[mode, other, stored] : cases) {
        EXPECT_EQ(stored, receptionModeText(mode, other));
        // Parsing must give back both the mode and the other text, so "其他" alone reads as Other
        // with an empty text.
        EXPECT_EQ(std::pair(mode, other), parseReceptionMode(stored)) << stored.toStdString();
    }
    // A text the window never wrote shows whole beside "其他".
    EXPECT_EQ(std::pair(ReceptionMode::Other, QStringLiteral("邮寄")), parseReceptionMode(QStringLiteral("邮寄")));
}

TEST(DocumentNumber, SplitsBackIntoItsCounters)
{
    // documentNumber puts "第" between prefix and sequence and "号" after them, and
    // splitDocumentNumber takes them apart again; "第号" splits into two empty parts.
    const std::tuple<QString, QString, QString> cases[] = {
            {QStringLiteral("（2013）第188号"), QStringLiteral("（2013）"), QStringLiteral("188")},
            {QStringLiteral("第号"), QString(), QString()},
            {QStringLiteral("受字第12号"), QStringLiteral("受字"), QStringLiteral("12")},
    };
    for (const auto &[number, prefix, sequence] : cases) {
        EXPECT_EQ(std::pair(prefix, sequence), splitDocumentNumber(number)) << number.toStdString();
        EXPECT_EQ(number, documentNumber(prefix, sequence));
    }
    // A number without that shape becomes the prefix whole, with an empty sequence, so nothing
    // typed is lost.
    EXPECT_EQ(std::pair(QStringLiteral("2013-188"), QString()), splitDocumentNumber(QStringLiteral("2013-188")));
}

TEST(CounterBox, EmptyOrUnreadableCountsAsZero)
{
    // stepCounter trims the text, reads it as an integer, treats empty or unreadable text as 0,
    // adds the step and returns the sum as text. So "abc" plus 1 gives "1", an empty box minus 1
    // gives "-1", and " 7 " plus 1 gives "8".
    const std::tuple<QString, int, QString> cases[] = {
            {QStringLiteral("188"), 1, QStringLiteral("189")},
            {QStringLiteral("188"), -1, QStringLiteral("187")},
            {QString(), 1, QStringLiteral("1")},
            {QString(), -1, QStringLiteral("-1")},
            {QStringLiteral("abc"), 1, QStringLiteral("1")},
            {QStringLiteral(" 7 "), 1, QStringLiteral("8")},
    };
    for (const auto &[text, step, result] : cases)
        EXPECT_EQ(result, stepCounter(text, step)) << text.toStdString() << " " << step;
}

struct IdentityCase
{
    const char *name;
    QString typed;
    std::optional<QString> gender;
};

TEST(IdentityNumber, LengthInCharactersAndTheSexDigit)
{
    // identityDigits removes ASCII and ideographic spaces and accepts only 15 or 18 characters,
    // counted as characters, so nine Chinese characters are refused. Full-width digits are refused
    // as well. gender reads the 17th of 18 characters or the 15th of 15: odd gives 男 and even
    // gives 女, and the letter A there gives 女, as an even digit does.
    const IdentityCase cases[] = {
            {"18, 17th digit 3", QStringLiteral("350203197805123334"), QStringLiteral("男")},
            {"18, 17th digit 4", QStringLiteral("350203197805123344"), QStringLiteral("女")},
            {"18 ending in X", QStringLiteral("35020319780512331X"), QStringLiteral("男")},
            {"15, 15th digit 7", QStringLiteral("350203780512337"), QStringLiteral("男")},
            {"15, 15th digit 0", QStringLiteral("350203780512330"), QStringLiteral("女")},
            {"typed with spaces", QStringLiteral("350203 19780512 3334"), QStringLiteral("男")},
            {"typed with full-width spaces", QStringLiteral("350203\u300019780512\u30003334"), QStringLiteral("男")},
            {"sex digit not a digit", QStringLiteral("3502031978051233A4"), QStringLiteral("女")},
            {"17 characters", QStringLiteral("35020319780512333"), std::nullopt},
            {"empty", QString(), std::nullopt},
            // Eighteen bytes in the old count, but nine characters.
            {"nine Chinese characters", QStringLiteral("一二三四五六七八九"), std::nullopt},
            {"full-width digits", QStringLiteral("３５０２０３１９７８０５１２３３３４"), std::nullopt},
    };
    for (const IdentityCase &c : cases) {
        const std::optional<QString> digits = acceptanceDocuments::identityDigits(c.typed);
        // Stops the case here when the expectation and the result disagree on having digits, so
        // *c.gender below is only read when the case holds a value.
        ASSERT_EQ(c.gender.has_value(), digits.has_value()) << c.name;
        if (digits)
            EXPECT_EQ(*c.gender, acceptanceDocuments::gender(*digits)) << c.name;
    }
}

// One form with every field filled. Its time limit, 8 October 2013, is far from the limit its
// acceptance date would give, so the decision test shows the stored limit is what gets printed.
// The other-reception text is set while the mode is Letter.
AcceptanceForm filledForm()
{
    AcceptanceForm f;
    f.numberBox = QStringLiteral("（2026）第18号");
    f.item = QStringLiteral("餐饮服务许可（新办）");
    f.applicant = QStringLiteral("县城关镇东街红星饭店");
    f.address = QStringLiteral("县城关镇东街18号");
    f.unitPostcode = QStringLiteral("361000");
    f.legalPerson = QStringLiteral("张建国");
    f.legalPersonPosition = QStringLiteral("总经理");
    f.legalPersonContact = QStringLiteral("13905921234");
    f.legalPersonPostcode = QStringLiteral("361001");
    f.legalPersonId = QStringLiteral("350203 197805123314");
    f.legalPersonAddress = QStringLiteral("县城关镇西街5号");
    f.agent = QStringLiteral("李四");
    f.agentContact = QStringLiteral("0592-1234567");
    f.receptionMode = ReceptionMode::Letter;
    f.otherReception = QStringLiteral("邮寄");
    f.applicationDate = QDate(2026, 3, 2);
    f.acceptanceDate = QDate(2026, 3, 3);
    f.timeLimit = QDate(2013, 10, 8);
    f.materials = selectionOf({1, 3, 17}, QStringLiteral("卫生许可证复印件"));
    f.materialsPrefix = QStringLiteral("（2026）");
    f.materialsSequence = QStringLiteral("7");
    f.decisionPrefix = QStringLiteral("（2026）");
    f.decisionSequence = QStringLiteral("18");
    return f;
}

TEST(AcceptanceDocuments, MaterialsReceiptTexts)
{
    // The result is empty when the legal person's identity number gives no digits, as the variants
    // test shows.
    const std::optional<QStringList> values = acceptanceDocuments::materialsReceiptValues(filledForm());
    ASSERT_TRUE(values);
    // The receipt takes its number from the materials prefix and sequence, not from the number
    // box. The legal person appears twice. The sex comes from the identity number's 17th digit, 1,
    // giving 男, while the number itself is printed as typed, space included. The chosen reception
    // mode is marked █ and the others □, and "其他" shows its text even when it is not chosen.
    QStringList expected = {"（2026）第7号",
                            "县城关镇东街红星饭店",
                            "县城关镇东街18号",
                            "张建国",
                            "总经理",
                            "361000",
                            "13905921234",
                            "张建国",
                            "男",
                            "350203 197805123314",
                            "县城关镇西街5号",
                            "361001",
                            "李四",
                            "0592-1234567",
                            "□来人",
                            "█来函",
                            "□网络",
                            "□其他邮寄",
                            "餐饮服务许可（新办）"};
    const QStringList &captions = materials::captions();
    // Items 1 to 16 are each a box followed by their caption; captions are indexed from 0, hence
    // item - 1.
    for (int item = 1; item <= 16; ++item)
        expected << (item == 1 || item == 3 ? QStringLiteral("█") : QStringLiteral("□")) + captions.at(item - 1);
    // A checked item 17 shows its other text after the caption. Both date fields are the
    // application date, 2 March, and not the acceptance date, 3 March.
    expected << QStringLiteral("█17.其他资料：卫生许可证复印件") << QStringLiteral("2026年3月2日")
             << QStringLiteral("2026年3月2日");
    EXPECT_EQ(expected, *values);
}

TEST(AcceptanceDocuments, MaterialsReceiptVariants)
{
    AcceptanceForm f = filledForm();
    f.agent = QStringLiteral("   ");
    f.receptionMode = ReceptionMode::Other;
    f.materials.setChecked(17, false);
    const std::optional<QStringList> values = acceptanceDocuments::materialsReceiptValues(f);
    ASSERT_TRUE(values);
    // In the value list, 12 is the agent, 13 the agent's contact, 14–17 the reception boxes, 19–34
    // items 1 to 16 and 35 item 17. A blank agent prints "无" padded with five spaces, and the
    // contact is printed the same way, even though the form still holds one.
    EXPECT_EQ(QStringLiteral("无     "), values->at(12)) << "no agent";
    EXPECT_EQ(QStringLiteral("无     "), values->at(13)) << "no agent, so no contact";
    EXPECT_EQ(QStringLiteral("□来函"), values->at(15));
    EXPECT_EQ(QStringLiteral("█其他邮寄"), values->at(17));
    EXPECT_EQ(QStringLiteral("□17.其他资料："), values->at(35)) << "unchecked, without its text";

    // Seventeen characters give no digits, so no receipt can be made from this form.
    f.legalPersonId = QStringLiteral("35020319780512331");
    EXPECT_FALSE(acceptanceDocuments::materialsReceiptValues(f));
}

TEST(AcceptanceDocuments, DecisionTexts)
{
    AcceptanceForm f = filledForm();
    f.legalPersonId.clear(); // the decision checks no identity number
    // The decision takes its number from the decision prefix and sequence. It lists the applicant,
    // the item, the stored time limit split into year, month and day without zero padding, and the
    // acceptance date.
    EXPECT_EQ((QStringList{"（2026）第18号", "县城关镇东街红星饭店", "餐饮服务许可（新办）", "2013", "10", "8",
                           "2026年3月3日"}),
              acceptanceDocuments::acceptanceDecisionValues(f));
}

} // namespace

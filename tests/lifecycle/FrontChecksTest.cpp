/*
 * Tests frontChecks, which checks a licence form and its typed area against the database. It
 * returns the message of the first failing check, or an empty string when all pass. SetUp stores
 * three licences whose names and numbers the duplicate cases reuse. Each case starts from
 * validNewLicence with an area of "80" and edits it; most cases also spoil the field of a later
 * check, so the expected message shows which of the two runs first. The cases fix this order:
 * legal person, address, category, telephone, scope note length, nature, region, area, with
 * duplicate name before duplicate number. A last test pins areaValue.
 */
#include <functional>

#include <gtest/gtest.h>

#include "lifecycle/LicenceChecks.h"
#include "support/VeskaroTest.h"

namespace {

// A licence that passes every check for a new issue; the cases change one field and the area as typed.
LicenceRecord validNewLicence()
{
    // The number 000002 and the name 东街饭店 differ from every licence stored in SetUp, so no
    // duplicate check fires.
    return testLicence(QStringLiteral("东街饭店"), QStringLiteral("某餐证字（2026）123456000002号"));
}

// One row of the table: the mode passed to frontChecks, an edit applied to the valid form and
// area, and the message expected back.
struct FrontCheckCase
{
    const char *name;
    EditorMode mode;
    // Gets the typed area by reference, so a case can change the area as well as the record.
    std::function<void(LicenceRecord &, QString &area)> edit;
    const char *expected; // empty: passes
};

class FrontChecksTest : public VeskaroTest, public ::testing::WithParamInterface<FrontCheckCase>
{
protected:
    void SetUp() override
    {
        // The base setup runs before the inserts; the three rows added here are what the duplicate
        // cases compare against.
        VeskaroTest::SetUp();
        LicenceRecord stored
                = testLicence(QStringLiteral("西街饭店"), QStringLiteral("某餐证字（2025）123456000001号"));
        insertLicence(stored);
        LicenceRecord cancelled
                = testLicence(QStringLiteral("南街饭店"), QStringLiteral("某餐证字（2025）123456000009号"));
        // Marked 注销 so the duplicate cases show that a cancelled licence's name and number still
        // count.
        cancelled.issueKind = QStringLiteral("注销");
        insertLicence(cancelled);
        // Stored with blanks in its name. Typed blanks are dropped before comparing but stored
        // ones are not, so typing this same name does not find it.
        LicenceRecord spaced
                = testLicence(QStringLiteral("北 街 饭店"), QStringLiteral("某餐证字（2025）123456000010号"));
        insertLicence(spaced);
    }
};

TEST_P(FrontChecksTest, RefusesWithTheFirstFailingCheck)
{
    const FrontCheckCase &c = GetParam();
    LicenceRecord f = validNewLicence();
    // 80 is a valid typed area; the area cases replace it.
    QString area = QStringLiteral("80");
    c.edit(f, area);
    // c.mode only decides which checks apply; the form is always validNewLicence plus the case's
    // edits.
    EXPECT_EQ(QString::fromUtf8(c.expected), frontChecks(context->database, f, area, c.mode));
}

const QString kSixtyHan = QString(60, QChar(0x996D)); // 60 × 饭

INSTANTIATE_TEST_SUITE_P(Cases, FrontChecksTest,
                         ::
                                 testing::Values(FrontCheckCase{"Valid", EditorMode::New,
                                                                [](LicenceRecord &, QString &) {}, ""},
                                                 FrontCheckCase{"DuplicateName", EditorMode::New,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // New mode refuses a stored name;
                                                                    // DuplicateNameAllowedInModify shows that Modify
                                                                    // accepts it.
                                                                    f.unitName = QStringLiteral("西街饭店");
                                                                },
                                                                "该单位名称重复，请检查后重新输入！"},
                                                 FrontCheckCase{"DuplicateNameOfCancelledLicence", EditorMode::New,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // 南街饭店 is the 注销 licence, yet its name still blocks
                                                                    // a new issue.
                                                                    f.unitName = QStringLiteral("南街饭店");
                                                                },
                                                                "该单位名称重复，请检查后重新输入！"},
                                                 FrontCheckCase{"DuplicateNameTypedWithBlanks", EditorMode::New,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // Holds an ASCII space and a full-width space
                                                                    // U+3000. Both are dropped before comparing, so this
                                                                    // matches 西街饭店.
                                                                    f.unitName = QStringLiteral("西 街　饭店");
                                                                },
                                                                "该单位名称重复，请检查后重新输入！"},
                                                 FrontCheckCase{"StoredNameWithBlanksIsNotFound", EditorMode::New,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // Dropping the typed blanks gives 北街饭店, which
                                                                    // differs from the stored 北 街 饭店, so the check
                                                                    // passes.
                                                                    f.unitName = QStringLiteral("北 街 饭店");
                                                                },
                                                                ""},
                                                 FrontCheckCase{"DuplicateNameAllowedInModify", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // In Modify the name check is skipped, so the stored
                                                                    // name is accepted.
                                                                    f.unitName = QStringLiteral("西街饭店");
                                                                },
                                                                ""},
                                                 FrontCheckCase{"DuplicateNameBeforeDuplicateNumber", EditorMode::New,
                                                                [](LicenceRecord &f, QString &) {
                                                                    f.unitName = QStringLiteral("西街饭店");
                                                                    // Both name and number collide; the name message
                                                                    // wins.
                                                                    f.licenceNumber = QStringLiteral(
                                                                            "某餐证字（2025）123456000001号");
                                                                },
                                                                "该单位名称重复，请检查后重新输入！"},
                                                 FrontCheckCase{"DuplicateNumber", EditorMode::New,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // 000009 belongs to the cancelled licence, so
                                                                    // numbers of cancelled licences also count.
                                                                    f.licenceNumber = QStringLiteral(
                                                                            "某餐证字（2025）123456000009号");
                                                                },
                                                                "对不起，编号重复，请重新输入！"},
                                                 FrontCheckCase{"DuplicateNumberOnlyWhenIssuing", EditorMode::Change,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // In Change mode a stored number passes.
                                                                    f.licenceNumber = QStringLiteral(
                                                                            "某餐证字（2025）123456000001号");
                                                                },
                                                                ""},
                                                 FrontCheckCase{"NumberComparedExactly", EditorMode::New,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // The trailing space is kept, so this number differs
                                                                    // from 000001 and passes.
                                                                    f.licenceNumber = QStringLiteral(
                                                                            "某餐证字（2025）123456000001号 ");
                                                                },
                                                                ""},
                                                 FrontCheckCase{"NameOfBlanksOnly", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // A name of only ASCII and full-width spaces counts
                                                                    // as empty.
                                                                    f.unitName = QStringLiteral(" 　 ");
                                                                },
                                                                "请填写餐饮许可证单位名称"},
                                                 FrontCheckCase{"FormStarPasses", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // A lone * counts as filled for name, category,
                                                                    // nature and region.
                                                                    f.unitName = QStringLiteral("*");
                                                                    f.category = QStringLiteral("*");
                                                                    f.nature = QStringLiteral("*");
                                                                    f.region = QStringLiteral("*");
                                                                },
                                                                ""},
                                                 FrontCheckCase{"TabIsNotABlank", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // A tab is not among the blanks that are stripped,
                                                                    // so this name counts as filled.
                                                                    f.unitName = QStringLiteral("\t");
                                                                },
                                                                ""},
                                                 FrontCheckCase{"LegalPerson", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // Address is cleared too, and the legal person's
                                                                    // message comes first.
                                                                    f.legalPerson.clear();
                                                                    f.address.clear();
                                                                },
                                                                "请填写法定代表人、负责人或业主姓名及标识"},
                                                 FrontCheckCase{"Address", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // A full-width space alone counts as no address.
                                                                    // Category is also cleared, to show that address is
                                                                    // checked first.
                                                                    f.address = QStringLiteral("　");
                                                                    f.category.clear();
                                                                },
                                                                "请填写地址"},
                                                 FrontCheckCase{"Category", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // Category is checked before telephone.
                                                                    f.category.clear();
                                                                    f.telephone.clear();
                                                                },
                                                                "请填写类别"},
                                                 FrontCheckCase{"Telephone", EditorMode::Renew,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // Renew mode also checks the telephone. The
                                                                    // 61-character note shows that telephone comes
                                                                    // before the note length.
                                                                    f.telephone.clear();
                                                                    f.scopeNote = kSixtyHan + QStringLiteral("饭");
                                                                },
                                                                "填写联系电话"},
                                                 FrontCheckCase{
                                                         "SixtyHanPass", EditorMode::Modify,
                                                         [](LicenceRecord &f, QString &) { f.scopeNote = kSixtyHan; },
                                                         ""},
                                                 FrontCheckCase{"SixtyOneHan", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // 61 characters exceed the limit of 60. Nature is
                                                                    // also cleared and is checked later.
                                                                    f.scopeNote = kSixtyHan + QStringLiteral("饭");
                                                                    f.nature.clear();
                                                                },
                                                                "备注字数超过60个汉字了，请核实"},
                                                 FrontCheckCase{"SixtyHanAndADigit", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // The limit counts characters of any kind: 60 Han
                                                                    // characters plus a digit make 61, which fails.
                                                                    f.scopeNote = kSixtyHan + QStringLiteral("1");
                                                                },
                                                                "备注字数超过60个汉字了，请核实"},
                                                 FrontCheckCase{"Nature", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &) {
                                                                    // A single space counts as an empty nature. Region
                                                                    // is cleared to show that nature is checked first.
                                                                    f.nature = QStringLiteral(" ");
                                                                    f.region.clear();
                                                                },
                                                                "请将单位经济性质数据填写完整"},
                                                 FrontCheckCase{"Region", EditorMode::Modify,
                                                                [](LicenceRecord &f, QString &area) {
                                                                    f.region.clear();
                                                                    // An area written in Chinese numerals is not a
                                                                    // number, yet the region message comes first.
                                                                    area = QStringLiteral("八十");
                                                                },
                                                                "请将单位所属区域数据填写完整"},
                                                 FrontCheckCase{"AreaNotANumber", EditorMode::Modify,
                                                                [](LicenceRecord &, QString &area) {
                                                                    // Text after the digits makes the area not a number.
                                                                    area = QStringLiteral("80平方");
                                                                },
                                                                "“营业面积”只能填写数字（或不填），请核实"},
                                                 FrontCheckCase{"AreaEmpty", EditorMode::New,
                                                                [](LicenceRecord &, QString &area) {
                                                                    // A blank area is allowed; areaValue below stores no
                                                                    // value for it.
                                                                    area = QStringLiteral("  ");
                                                                },
                                                                ""},
                                                 FrontCheckCase{"AreaWithDecimals", EditorMode::New,
                                                                [](LicenceRecord &, QString &area) {
                                                                    // Decimal areas such as 12.35 pass.
                                                                    area = QStringLiteral("12.35");
                                                                },
                                                                ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AreaValue, StoresNoValueForEmptyAndTheNumberOtherwise)
{
    // areaValue has three outcomes: no optional for text that is not a number, an optional holding
    // an invalid QVariant for an empty or blank area, and the number otherwise.
    EXPECT_FALSE(areaValue(QString())->isValid());
    EXPECT_FALSE(areaValue(QStringLiteral(" 　"))->isValid());
    EXPECT_DOUBLE_EQ(120.5, areaValue(QStringLiteral("120.5"))->toDouble());
    // nan and inf are refused as well, and a comma is not taken as a decimal separator.
    for (const char *bad : {"abc", "1,5", "nan", "inf", "12m"})
        EXPECT_FALSE(areaValue(QString::fromUtf8(bad)).has_value()) << bad;
}

} // namespace

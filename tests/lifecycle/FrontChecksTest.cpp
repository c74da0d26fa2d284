#include <functional>

#include <gtest/gtest.h>

#include "lifecycle/LicenceFields.h"
#include "support/VeskaroTest.h"

namespace {

LicenceFields validNewLicence()
{
    LicenceFields f;
    f.unitName = QStringLiteral("东街饭店");
    f.licenceNumber = QStringLiteral("某餐证字（2026）123456000002号");
    f.legalPerson = QStringLiteral("李四");
    f.address = QStringLiteral("城关镇东街2号");
    f.category = QStringLiteral("小型餐馆");
    f.scopeNote = QStringLiteral("含凉菜");
    f.telephone = QStringLiteral("0123-7654321");
    f.region = QStringLiteral("城关镇");
    f.nature = QStringLiteral("个体");
    f.area = QStringLiteral("80");
    return f;
}

struct FrontCheckCase
{
    const char *name;
    const char *mode;
    std::function<void(LicenceFields &)> edit;
    const char *expected; // empty: passes
};

class FrontChecksTest : public VeskaroTest, public ::testing::WithParamInterface<FrontCheckCase>
{
protected:
    void SetUp() override
    {
        VeskaroTest::SetUp();
        TestLicence stored;
        stored.单位名称 = QStringLiteral("西街饭店");
        stored.许可证号 = QStringLiteral("某餐证字（2025）123456000001号");
        insertLicence(stored);
        TestLicence cancelled;
        cancelled.单位名称 = QStringLiteral("南街饭店");
        cancelled.许可证号 = QStringLiteral("某餐证字（2025）123456000009号");
        cancelled.发证备注 = QStringLiteral("注销");
        insertLicence(cancelled);
        TestLicence spaced;
        spaced.单位名称 = QStringLiteral("北 街 饭店");
        spaced.许可证号 = QStringLiteral("某餐证字（2025）123456000010号");
        insertLicence(spaced);
    }
};

TEST_P(FrontChecksTest, RefusesWithTheFirstFailingCheck)
{
    const FrontCheckCase &c = GetParam();
    LicenceFields f = validNewLicence();
    c.edit(f);
    EXPECT_EQ(QString::fromUtf8(c.expected), frontChecks(*context, f, QString::fromUtf8(c.mode)));
}

const QString kSixtyHan = QString(60, QChar(0x996D)); // 60 × 饭

INSTANTIATE_TEST_SUITE_P(
        Cases, FrontChecksTest,
        ::testing::Values(
                FrontCheckCase{"Valid", "新发", [](LicenceFields &) {}, ""},
                FrontCheckCase{"DuplicateName", "新发",
                               [](LicenceFields &f) { f.unitName = QStringLiteral("西街饭店"); },
                               "该单位名称重复，请检查后重新输入！"},
                FrontCheckCase{"DuplicateNameOfCancelledLicence", "新发",
                               [](LicenceFields &f) { f.unitName = QStringLiteral("南街饭店"); },
                               "该单位名称重复，请检查后重新输入！"},
                FrontCheckCase{"DuplicateNameTypedWithBlanks", "新发",
                               [](LicenceFields &f) { f.unitName = QStringLiteral("西 街　饭店"); },
                               "该单位名称重复，请检查后重新输入！"},
                FrontCheckCase{"StoredNameWithBlanksIsNotFound", "新发",
                               [](LicenceFields &f) { f.unitName = QStringLiteral("北 街 饭店"); }, ""},
                FrontCheckCase{"DuplicateNameAllowedInModify", "修改",
                               [](LicenceFields &f) { f.unitName = QStringLiteral("西街饭店"); }, ""},
                FrontCheckCase{"DuplicateNameBeforeDuplicateNumber", "新发",
                               [](LicenceFields &f) {
                                   f.unitName = QStringLiteral("西街饭店");
                                   f.licenceNumber = QStringLiteral("某餐证字（2025）123456000001号");
                               },
                               "该单位名称重复，请检查后重新输入！"},
                FrontCheckCase{
                        "DuplicateNumber", "新发",
                        [](LicenceFields &f) { f.licenceNumber = QStringLiteral("某餐证字（2025）123456000009号"); },
                        "对不起，编号重复，请重新输入！"},
                FrontCheckCase{
                        "DuplicateNumberOnlyWhenIssuing", "变更",
                        [](LicenceFields &f) { f.licenceNumber = QStringLiteral("某餐证字（2025）123456000001号"); },
                        ""},
                FrontCheckCase{
                        "NumberComparedExactly", "新发",
                        [](LicenceFields &f) { f.licenceNumber = QStringLiteral("某餐证字（2025）123456000001号 "); },
                        ""},
                FrontCheckCase{"NameOfBlanksOnly", "修改",
                               [](LicenceFields &f) { f.unitName = QStringLiteral(" 　 "); },
                               "请填写餐饮许可证单位名称"},
                FrontCheckCase{"FormStarPasses", "修改",
                               [](LicenceFields &f) {
                                   f.unitName = QStringLiteral("*");
                                   f.category = QStringLiteral("*");
                                   f.nature = QStringLiteral("*");
                                   f.region = QStringLiteral("*");
                               },
                               ""},
                FrontCheckCase{"TabIsNotABlank", "修改", [](LicenceFields &f) { f.unitName = QStringLiteral("\t"); },
                               ""},
                FrontCheckCase{"LegalPerson", "修改",
                               [](LicenceFields &f) {
                                   f.legalPerson.clear();
                                   f.address.clear();
                               },
                               "请填写法定代表人、负责人或业主姓名及标识"},
                FrontCheckCase{"Address", "修改",
                               [](LicenceFields &f) {
                                   f.address = QStringLiteral("　");
                                   f.category.clear();
                               },
                               "请填写地址"},
                FrontCheckCase{"Category", "修改",
                               [](LicenceFields &f) {
                                   f.category.clear();
                                   f.telephone.clear();
                               },
                               "请填写类别"},
                FrontCheckCase{"Telephone", "延续",
                               [](LicenceFields &f) {
                                   f.telephone.clear();
                                   f.scopeNote = kSixtyHan + QStringLiteral("饭");
                               },
                               "填写联系电话"},
                FrontCheckCase{"SixtyHanPass", "修改", [](LicenceFields &f) { f.scopeNote = kSixtyHan; }, ""},
                FrontCheckCase{"SixtyOneHan", "修改",
                               [](LicenceFields &f) {
                                   f.scopeNote = kSixtyHan + QStringLiteral("饭");
                                   f.nature.clear();
                               },
                               "备注字数超过60个汉字了，请核实"},
                FrontCheckCase{"SixtyHanAndADigit", "修改",
                               [](LicenceFields &f) { f.scopeNote = kSixtyHan + QStringLiteral("1"); },
                               "备注字数超过60个汉字了，请核实"},
                FrontCheckCase{"Nature", "修改",
                               [](LicenceFields &f) {
                                   f.nature = QStringLiteral(" ");
                                   f.region.clear();
                               },
                               "请将单位经济性质数据填写完整"},
                FrontCheckCase{"Region", "修改",
                               [](LicenceFields &f) {
                                   f.region.clear();
                                   f.area = QStringLiteral("八十");
                               },
                               "请将单位所属区域数据填写完整"},
                FrontCheckCase{"AreaNotANumber", "修改", [](LicenceFields &f) { f.area = QStringLiteral("80平方"); },
                               "“营业面积”只能填写数字（或不填），请核实"},
                FrontCheckCase{"AreaEmpty", "新发", [](LicenceFields &f) { f.area = QStringLiteral("  "); }, ""},
                FrontCheckCase{"AreaWithDecimals", "新发", [](LicenceFields &f) { f.area = QStringLiteral("12.35"); },
                               ""}),
        [](const auto &info) { return std::string(info.param.name); });

TEST(AreaValue, StoresNoValueForEmptyAndTheNumberOtherwise)
{
    EXPECT_FALSE(areaValue(QString())->isValid());
    EXPECT_FALSE(areaValue(QStringLiteral(" 　"))->isValid());
    EXPECT_DOUBLE_EQ(120.5, areaValue(QStringLiteral("120.5"))->toDouble());
    for (const char *bad : {"abc", "1,5", "nan", "inf", "12m"})
        EXPECT_FALSE(areaValue(QString::fromUtf8(bad)).has_value()) << bad;
}

} // namespace

/*
 * Holds the field checks that a licence save runs before it writes anything. frontChecks first
 * asks the database about duplicates, then tests the required fields, the length of the note and
 * the area through areaValue. It stops at the first check that fails.
 */
#include "lifecycle/LicenceChecks.h"

#include <cmath>

#include "platform/Gbk.h"
#include "store/LicenceStore.h"

namespace {

const QChar kFullWidthSpace(0x3000);

// A new licence may not take a name the register already has; the other saves keep the name they found.
bool unitNameMustBeNew(EditorMode mode)
{
    switch (mode) {
    case EditorMode::Change:
    case EditorMode::Modify:
    case EditorMode::Cancel:
    case EditorMode::Renew:
        return false;
    case EditorMode::New:
    case EditorMode::Reissue:
    case EditorMode::Reprint:
        return true;
    }
    // Reached only for a value outside the enumerators, which is then treated like a new licence.
    return true;
}

} // namespace

QString withoutSpaces(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    result.remove(kFullWidthSpace);
    return result;
}

std::optional<QVariant> areaValue(const QString &text)
{
    // Inner spaces go too, so 1 200 is read as 1200; trimmed then drops tabs and other blanks at
    // the ends.
    const QString trimmed = withoutSpaces(text).trimmed();
    // An invalid QVariant inside the optional means NULL, which is different from the empty
    // optional that refuses the text.
    if (trimmed.isEmpty())
        return QVariant();
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return QVariant(value);
}

QString frontChecks(LicenceDatabase &database, const LicenceRecord &l, const QString &areaText, EditorMode mode)
{
    // The name is compared with its spaces removed.
    if (unitNameMustBeNew(mode) && unitNameExists(database, withoutSpaces(l.unitName)))
        return QStringLiteral("该单位名称重复，请检查后重新输入！");
    if (mode == EditorMode::New && licenceNumberExists(database, l.licenceNumber))
        return QStringLiteral("对不起，编号重复，请重新输入！");

    const std::pair<const QString *, const char *> required[]
            = {{&l.unitName, "请填写餐饮许可证单位名称"},
               {&l.legalPerson, "请填写法定代表人、负责人或业主姓名及标识"},
               {&l.address, "请填写地址"},
               {&l.category, "请填写类别"},
               {&l.telephone, "填写联系电话"}};
    for (const auto &[text, message] : required) {
        if (withoutSpaces(*text).isEmpty())
            return QString::fromUtf8(message);
    }
    // Measured in GBK bytes, two for each Chinese character, so 120 bytes is the 60 characters the
    // message names.
    if (gbk::byteLength(l.scopeNote) > 120)
        return QStringLiteral("备注字数超过60个汉字了，请核实");
    if (withoutSpaces(l.nature).isEmpty())
        return QStringLiteral("请将单位经济性质数据填写完整");
    if (withoutSpaces(l.region).isEmpty())
        return QStringLiteral("请将单位所属区域数据填写完整");
    if (!areaValue(areaText))
        return areaRefusedMessage();
    return {};
}

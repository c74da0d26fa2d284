/*
 * Checks the editor's licence fields before a save. Helpers strip spaces, turn the area text into
 * a stored value and ask the database whether a row exists. frontChecks runs these in a fixed
 * order and returns the first failing message.
 */
#include "lifecycle/LicenceFields.h"

#include <cmath>

#include "app/AppContext.h"
#include "platform/Gbk.h"

namespace {

const QChar kFullWidthSpace(0x3000);

} // namespace

bool rowExists(AppContext &context, const QString &sql, const QString &value)
{
    Recordset &rs = context.mainRecordset;
    rs.openQuery(sql, {value});
    const bool found = !rs.atEnd();
    // Closing the query before returning leaves the shared main recordset free for the next check.
    rs.closeQuery();
    return found;
}

QString withoutSpaces(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    result.remove(kFullWidthSpace);
    return result;
}

std::optional<QVariant> areaValue(const QString &text)
{
    const QString trimmed = withoutSpaces(text).trimmed();
    // A blank area is accepted and stores as a null QVariant, unlike nullopt, which means the text
    // is refused.
    if (trimmed.isEmpty())
        return QVariant();
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return QVariant(value);
}

QString frontChecks(AppContext &context, const LicenceFields &f, const QString &mode)
{
    // Only these modes may save under a unit name already in 发证数据, compared with its spaces
    // removed.
    const QStringList namesAllowedTwice
            = {QStringLiteral("变更"), QStringLiteral("修改"), QStringLiteral("注销"), QStringLiteral("延续")};
    if (!namesAllowedTwice.contains(mode)
        && rowExists(context, QStringLiteral("select * from 发证数据 where 单位名称=?"), withoutSpaces(f.unitName)))
        return QStringLiteral("该单位名称重复，请检查后重新输入！");
    // The engine compares texts byte for byte, as the check must.
    if (mode == QStringLiteral("新发")
        && rowExists(context, QStringLiteral("select 许可证号 from 发证数据 where 许可证号=?"), f.licenceNumber))
        return QStringLiteral("对不起，编号重复，请重新输入！");

    // The texts are checked in this order, so with the unit name filled and the address empty the
    // message is 请填写地址.
    const std::pair<const QString *, const char *> required[]
            = {{&f.unitName, "请填写餐饮许可证单位名称"},
               {&f.legalPerson, "请填写法定代表人、负责人或业主姓名及标识"},
               {&f.address, "请填写地址"},
               {&f.category, "请填写类别"},
               {&f.telephone, "填写联系电话"}};
    for (const auto &[text, message] : required) {
        if (withoutSpaces(*text).isEmpty())
            return QString::fromUtf8(message);
    }
    // The limit counts GBK bytes, so 60 Chinese characters (120 bytes) pass and 61 (122 bytes)
    // fail.
    if (gbk::byteLength(f.scopeNote) > 120)
        return QStringLiteral("备注字数超过60个汉字了，请核实");
    if (withoutSpaces(f.nature).isEmpty())
        return QStringLiteral("请将单位经济性质数据填写完整");
    if (withoutSpaces(f.region).isEmpty())
        return QStringLiteral("请将单位所属区域数据填写完整");
    if (!areaValue(f.area))
        return areaRefusedMessage();
    return {};
}

/*
 * Holds the seventeen captions of the materials list and converts a Selection to and from its
 * stored text. In that text, items 1 to 16 are plain numbers and item 17 carries its free text at
 * the end, so decode reads back what encode writes.
 */
#include "procedure/MaterialsList.h"

namespace materials {

const QStringList &captions()
{
    static const QStringList texts = {
            QStringLiteral("1.名称预先核准证明（已从事其他经营的可提供营业执照复印件）；"),
            QStringLiteral("2.法定代表人（负责人或者业主）的身份证明（复印件）；"),
            QStringLiteral("3.符合相关规定的食品安全管理人员培训证明资料；"),
            QStringLiteral("4.餐饮服务从业人员健康体检合格证明；"),
            QStringLiteral("5.餐饮服务场所合法使用的有关证明（如房屋所有权证或租赁协议等）；"),
            QStringLiteral("6.餐饮服务经营场所和设备布局、加工流程、卫生设施等示意图及说明；"),
            QStringLiteral("7.保证食品安全的规章制度"),
            QStringLiteral("8.环境保护行政主管部门的审查意见或情况说明；"),
            QStringLiteral("9.生活饮用水安全检测报告；"),
            QStringLiteral("10.设置专职食品安全管理岗位及人员的证明资料；"),
            QStringLiteral("11.关键环节食品加工规程；"),
            QStringLiteral("12.食品安全突发事件应急处置预案；"),
            QStringLiteral("13.与实际产品内容相符合的标识说明样张；"),
            QStringLiteral("14.与规模相适应的配送设备设施；"),
            QStringLiteral("15.不属于被限定人员的说明资料；"),
            QStringLiteral("16.委托代理人的身份证复印件及委托书；"),
            QStringLiteral("17.其他资料："),
    };
    return texts;
}

Selection defaultSelection()
{
    Selection selection;
    // Item numbers here count from 1, as setChecked expects.
    for (int item : {1, 2, 3, 4, 5, 7, 9, 12, 15})
        selection.setChecked(item, true);
    return selection;
}

QString encode(const Selection &selection)
{
    QString text;
    // Item 1 is written without a comma, so when it is unchecked the text begins with one, as in
    // ,2,5.
    if (selection.isChecked(1))
        text += QLatin1Char('1');
    for (int item = 2; item < kItems; ++item) {
        if (selection.isChecked(item))
            text += QLatin1Char(',') + QString::number(item);
    }
    // Item 17 is written last, so its free text may hold commas.
    if (selection.isChecked(kItems))
        text += QStringLiteral(",17C") + selection.otherText + QLatin1Char('L');
    return text;
}

Selection decode(const QString &stored)
{
    Selection selection;
    qsizetype start = 0;
    // An empty stored text yields one empty piece, which matches nothing, so the selection stays
    // empty.
    while (start <= stored.size()) {
        qsizetype end = stored.indexOf(QLatin1Char(','), start);
        if (end < 0)
            end = stored.size();
        const QString piece = stored.mid(start, end - start);
        bool number = false;
        const int item = piece.toInt(&number);
        // Comparing with QString::number rejects pieces such as 02 or an empty one. A bare 17 is
        // also a number, but it is ignored, since only items 1 to 16 are set here.
        if (number && QString::number(item) == piece) {
            if (item >= 1 && item < kItems)
                selection.setChecked(item, true);
        } else if (piece.startsWith(QStringLiteral("17"))) {
            // The rest of the text is item 17's, whatever commas its free text holds.
            QString other = stored.mid(start + 3);
            // start + 3 skips 17C, and only one trailing L is dropped, so 17C复印件L gives 复印件 and a
            // text ending in L survives the round trip.
            if (other.endsWith(QLatin1Char('L')))
                other.chop(1);
            selection.setChecked(kItems, true);
            selection.otherText = other;
            break;
        }
        start = end + 1;
    }
    return selection;
}

} // namespace materials

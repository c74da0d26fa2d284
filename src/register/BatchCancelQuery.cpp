/*
 * Turns the batch cancellation window's boxes and date choice into a RowQuery on 发证数据. Each given
 * box or date adds one condition, joined with and, plus the in-force condition. With nothing
 * given, it falls back on the register's normal view.
 */
#include "register/BatchCancelQuery.h"

#include <QStringList>

#include "register/RegisterQuery.h"
#include "store/Texts.h"

namespace {

const QString kTable = QStringLiteral("发证数据");
const QString kInForce = QStringLiteral("发证备注<>'注销'");

// Only ASCII blanks make a box empty, so an empty text is blank and a full-width space is not.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

} // namespace

std::optional<RowQuery> batchCancelQuery(const BatchCancelCriteria &c, QString *refusal)
{
    QStringList conditions;
    QVariantList values;
    for (const auto &[column, text] :
         {std::pair{QStringLiteral("单位名称"), c.unitName}, std::pair{QStringLiteral("许可证号"), c.licenceNumber}}) {
        if (isBlank(text))
            continue;
        const QString pattern = likePattern(text);
        // The first box whose pattern is refused stops the whole query.
        if (!likePatternFits(pattern, refusal))
            return std::nullopt;
        conditions << likeCondition(column);
        values << pattern;
    }

    if (c.dateColumn != BatchCancelCriteria::DateColumn::None) {
        const QString column = c.dateColumn == BatchCancelCriteria::DateColumn::Start ? QStringLiteral("起始时间")
                                                                                      : QStringLiteral("终止时间");
        if (c.comparison == QStringLiteral("等于")) {
            conditions << column + QStringLiteral("=?");
        } else if (c.comparison == QStringLiteral("早于")) {
            conditions << column + QStringLiteral("<?");
        } else if (c.comparison == QStringLiteral("晚于")) {
            conditions << column + QStringLiteral(">?");
        } else if (c.comparison == QStringLiteral("介于")) {
            conditions << column + QStringLiteral(" between ? and ?");
        } else {
            return std::nullopt;
        }
        // Placeholders follow the conditions in order: box patterns first, then the first date
        // and, for 介于, the second.
        values << dayStart(c.first);
        if (c.comparison == QStringLiteral("介于"))
            values << dayStart(c.second);
    }

    // Every licence is listed as the register lists it; the others come in the order of the table.
    if (conditions.isEmpty())
        return registerQuery(RegisterView::Normal, {}, {}, nullptr);
    // For example, 许可证号 123 alone with 终止时间 早于 day D gives a like condition, 终止时间<? and
    // 发证备注<>'注销'. Its values are the pattern and the start of D.
    conditions << kInForce;
    return RowQuery{kTable, conditions.join(QStringLiteral(" and ")), values, QString(), false};
}

RowQuery overdueQuery(const QDate &today)
{
    // The register's view of the expired licences.
    return *registerQuery(RegisterView::Expired, {}, today, nullptr);
}

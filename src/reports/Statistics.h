#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "platform/Progress.h"

class LicenceDatabase;

// The statistics report: how many licences each group (a region, an economic nature or a licence category) had
// newly issued, renewed, changed, reissued and cancelled in a period of issue dates.
enum class StatisticsStandard { Region, Nature, Category };

// The last row of the regions: "其他区域".
QString otherRegionsText();

// The items of "统计标准", in the order of StatisticsStandard.
QStringList statisticsStandardTexts();

struct StatisticsRow
{
    QString group;
    // 新发, 延续, 变更, 补发 in 发证数据, then the rows of 注销存档.
    std::array<qint64, 5> counts{};
    qint64 total() const;
};

// The kinds of issue counted in 发证数据, in the grid's column order.
QStringList countedIssueKinds();

// One row per group, in the order of the group list: the lookup table's own order for regions and natures (every
// value, an empty one included), the categories the register holds for categories (empty left out). Each count
// takes the licences whose issue date lies within first 00:00:00 … last 23:59:59. The regions end in a row
// otherRegionsText() for the licences whose region is not in the list or not given at all, so that they add up to
// every licence of the period; a licence whose economic nature is not in its list counts in no row. Nothing when
// the engine refused a statement, with its message in error, or when the progress report answered to stop between
// the three statements (error then empty).
std::optional<QList<StatisticsRow>> countStatistics(LicenceDatabase &database, StatisticsStandard standard,
                                                    const QDate &first, const QDate &last, QString *error = nullptr,
                                                    const Progress &progress = {});

// The headers and widths of 高级表格统计.
QStringList statisticsHeaders();
QList<int> statisticsWidths();

// The grid's rows below the header: a row per group (名称, 合计, 新发, 延续, 变更, 补发, 注销), then an empty row,
// then "按类别统计合计" with the sum of each column.
QList<QStringList> statisticsGridRows(const QList<StatisticsRow> &rows);

// "“按行政区域统计”，进行了查询和统计。"
QString statisticsLogText(const QString &standardText);

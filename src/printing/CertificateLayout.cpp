/*
 * Turns a licence record into positioned print items for the certificate and for the duplicate
 * form, fits items that run past the paper edge, and lists calibration marks. Positions come from
 * the scheme by column name in whole millimetres and are kept in tenths. ItemWriter appends each
 * item with the current font, size and field name, so the items list and the names list stay
 * parallel, index for index. fitItems consumes those two lists with a TextMeasure and reports the
 * fields it could not fit properly. calibrationMarks reads the same columns as the item functions,
 * so each mark lands where its item prints.
 */
#include "printing/CertificateLayout.h"

#include <algorithm>
#include <cmath>

#include "printing/PrintTexts.h"

using namespace printTexts;

namespace {

constexpr int kLineStep = 90; // a further line of an item is 9 mm lower
constexpr int kReminderSize = 11;

// Writes texts at scheme positions (millimetres, printed × 10) with the font last chosen.
class ItemWriter
{
public:
    // Holds the scheme by reference, so the scheme must outlive the writer; here both live in the
    // same call.
    explicit ItemWriter(const PrintScheme &scheme)
        : m_scheme(scheme)
    {}

    void setFont(const QString &name, int size)
    {
        m_font = name;
        m_size = size;
    }
    void setSize(int size) { m_size = size; }
    // The field the next items print.
    void setName(const QString &name) { m_name = name; }

    // Converts millimetres to tenths: a position of 35 becomes 350.
    int tenths(const char *column) const { return m_scheme.position(QString::fromUtf8(column)) * 10; }

    void at(const char *left, const char *top, const QString &text, int line = 0)
    {
        atTenths(tenths(left), tenths(top) + line * kLineStep, text);
    }
    // The item and its name are appended together, so the two lists given to fitItems always have
    // the same length.
    void atTenths(int x, int y, const QString &text)
    {
        m_items.append({x, y, m_font, m_size, text});
        m_names.append(m_name);
    }

    // Year, month and day share one top. Month and day go through twoDigits, and the year is
    // printed as a plain number.
    void date(const QDateTime &dateTime, const char *year, const char *month, const char *day, const char *top)
    {
        const QDate date = dateTime.date();
        at(year, top, QString::number(date.year()));
        at(month, top, twoDigits(date.month()));
        at(day, top, twoDigits(date.day()));
    }

    QList<PrintItem> items(QStringList *names) const
    {
        if (names)
            *names = m_names;
        return m_items;
    }

private:
    const PrintScheme &m_scheme;
    QString m_font;
    int m_size = 0;
    QString m_name;
    QList<PrintItem> m_items;
    QStringList m_names;
};

} // namespace

// Each font is set before its group of fields and each name before its items, so the order of
// calls decides what every item carries.
QList<PrintItem> certificateItems(const PrintScheme &scheme, const LicenceRecord &values,
                                  const QString &issuingAuthority, const QString &reminderNote, QStringList *names)
{
    ItemWriter w(scheme);
    w.setFont(scheme.numberFont, scheme.numberSize);
    w.setName(QStringLiteral("许可证编号"));
    // In overlay mode the number is printed as the three pieces from numberPieces, each in its own
    // box. Otherwise the whole number goes at the first box.
    if (scheme.overlay) {
        const NumberPieces pieces = numberPieces(values.licenceNumber);
        w.at("许可证号左边", "许可证号顶边", pieces.prefix);
        w.at("许可证号左边1", "许可证号顶边", pieces.year);
        w.at("许可证号左边2", "许可证号顶边", pieces.code);
    } else {
        w.at("许可证号左边", "许可证号顶边", values.licenceNumber);
    }

    w.setFont(scheme.bodyFont, scheme.bodySize);
    w.setName(QStringLiteral("单位名称"));
    w.at("单位名称左边", "单位名称顶边", values.unitName);
    w.setName(QStringLiteral("法定代表人"));
    w.at("法定人左边", "法定人顶边", values.legalPerson);
    w.setName(QStringLiteral("单位地址"));
    w.at("单位地址左边", "单位地址顶边", values.address);
    w.setName(QStringLiteral("许可类别"));
    w.at("许可类别左边", "许可类别顶边", values.category);

    w.setName(QStringLiteral("范围备注"));
    // Every piece from notePieces (with 66) goes on a further line below the same top.
    const QStringList pieces = notePieces(values.scopeNote, 66);
    for (qsizetype k = 0; k < pieces.size(); ++k)
        w.at("范围备注左边", "范围备注顶边", pieces.at(k), static_cast<int>(k));

    w.setSize(kReminderSize);
    w.setName(QStringLiteral("提醒文字备注"));
    // The note is split at the first full-width semicolon, which itself is dropped. The first half
    // goes on the line after the scope pieces and the rest on the next line. Without a semicolon,
    // the first line is empty and the whole note takes the second. With 3 pieces, the reminder
    // sits 270 and 360 tenths below the scope top.
    const qsizetype semicolon = reminderNote.indexOf(QStringLiteral("；"));
    const QString firstReminder = semicolon < 0 ? QString() : reminderNote.left(semicolon);
    const QString secondReminder = semicolon < 0 ? reminderNote : reminderNote.mid(semicolon + 1);
    const int n = static_cast<int>(pieces.size());
    w.at("范围备注左边", "范围备注顶边", firstReminder, n);
    w.at("范围备注左边", "范围备注顶边", secondReminder, n + 1);

    w.setSize(scheme.bodySize);
    w.setName(QStringLiteral("发证机关"));
    w.at("发证机关左边", "发证机关顶边", issuingAuthority);
    w.setName(QStringLiteral("发证备注"));
    // The issue kind is printed only when it is neither 新发 nor 延续, at the 发证时间顶边 top.
    if (values.issueKind != QStringLiteral("新发") && values.issueKind != QStringLiteral("延续"))
        w.at("发证备注左边", "发证时间顶边", values.issueKind);

    w.setFont(scheme.dateFont, scheme.dateSize);
    w.setName(QStringLiteral("发证日期"));
    w.date(values.issueDate, "发证年左边", "发证月左边", "发证日左边", "发证时间顶边");
    w.setName(QStringLiteral("起始时间"));
    w.date(values.startDate, "起始年左边", "起始月左边", "起始日左边", "起止时间顶边");
    w.setName(QStringLiteral("终止时间"));
    w.date(values.endDate, "终止年左边", "终止月左边", "终止日左边", "起止时间顶边");
    return w.items(names);
}

// The overlay choice comes from the caller here, not from layout.overlay.
QList<PrintItem> duplicateItems(const PrintScheme &layout, bool overlay, const LicenceRecord &values,
                                const QStringList &nameLines, QStringList *names)
{
    ItemWriter w(layout);
    w.setFont(layout.numberFont, layout.numberSize);
    w.setName(QStringLiteral("许可证编号"));
    if (overlay) {
        const NumberPieces pieces = numberPieces(values.licenceNumber);
        // The duplicate form has a box for the region code as well, where the original has the abbreviation.
        w.at("许可证号左边", "许可证号顶边", bytesBetween(pieces.code, 0, 6));
        w.at("许可证号左边1", "许可证号顶边", bytesBetween(pieces.year, 2, 2));
        w.at("许可证号左边2", "许可证号顶边", bytesBetween(pieces.code, 6, 6));
    } else {
        w.at("许可证号左边", "许可证号顶边", values.licenceNumber);
    }

    w.setFont(layout.bodyFont, layout.bodySize);
    w.setName(QStringLiteral("单位名称"));
    // value() gives an empty string for a missing line, so fewer than two name lines print blanks.
    w.at("单位名称左边", "单位名称顶边", nameLines.value(0));
    w.at("单位名称左边", "单位名称顶边", nameLines.value(1), 1);
    w.setName(QStringLiteral("法定代表人"));
    w.at("法定人左边", "法定人顶边", values.legalPerson);
    w.setName(QStringLiteral("单位地址"));
    // at(1) requires addressLines to return at least two lines.
    const QStringList address = addressLines(values.address, 22);
    w.at("单位地址左边", "单位地址顶边", address.at(0));
    w.at("单位地址左边", "单位地址顶边", address.at(1), 1);
    w.setName(QStringLiteral("许可类别"));
    w.at("许可类别左边", "许可类别顶边", values.category);
    w.setName(QStringLiteral("范围备注"));
    const QStringList pieces = notePieces(values.scopeNote, 24);
    for (qsizetype k = 0; k < pieces.size(); ++k)
        w.at("范围备注左边", "范围备注顶边", pieces.at(k), static_cast<int>(k));

    w.setFont(layout.dateFont, layout.dateSize);
    w.setName(QStringLiteral("发证日期"));
    // The year is printed as the last two of its chineseDigits; month and day go through
    // chineseNumber.
    const QDate issued = values.issueDate.date();
    const QString year = chineseDigits(QString::number(issued.year()));
    w.at("发证年左边", "发证时间顶边", year.right(2));
    w.at("发证月左边", "发证时间顶边", chineseNumber(issued.month()));
    w.at("发证日左边", "发证时间顶边", chineseNumber(issued.day()));
    // On the duplicate 发证备注左边 is the top of the start-date line and 起止时间顶边 that of the end date.
    w.setName(QStringLiteral("起始时间"));
    w.date(values.startDate, "起始年左边", "起始月左边", "起始日左边", "发证备注左边");
    w.setName(QStringLiteral("终止时间"));
    w.date(values.endDate, "终止年左边", "终止月左边", "终止日左边", "起止时间顶边");
    return w.items(names);
}

namespace {

// The longest start of text, whole characters, that fits width at the item's size; at least one character, so
// that a split always moves on.
qsizetype fittingLength(const PrintItem &item, const QString &text, double width, const TextMeasure &measure)
{
    // A binary search over prefix lengths from 1 to the full size. middle rounds up so that low
    // always advances. For 10 characters where 6 fit: middle 6 fits, 8 fails, 7 fails, and the
    // search ends at 6.
    qsizetype low = 1;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        PrintItem start = item;
        start.text = text.left(middle);
        if (measure.width(start) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // A cut between a surrogate pair steps back one, so the pair stays together. The final max
    // restores the one-character minimum.
    if (low < text.size() && text.at(low).isLowSurrogate())
        --low;
    return std::max<qsizetype>(low, 1);
}

// The item on two lines at its size: the first as long as fits, the second the rest.
QList<PrintItem> twoLines(const PrintItem &item, double width, const TextMeasure &measure)
{
    const qsizetype first = fittingLength(item, item.text, width, measure);
    PrintItem one = item;
    one.text = item.text.left(first);
    PrintItem two = item;
    two.text = item.text.mid(first);
    // The second line sits one rounded line height lower.
    two.y = item.y + static_cast<int>(std::lround(measure.lineHeight(item)));
    return {one, two};
}

bool fits(const PrintItem &item, double width, const TextMeasure &measure)
{
    return measure.width(item) <= width;
}

} // namespace

FittedItems fitItems(const QList<PrintItem> &items, const QStringList &names, double paperWidth,
                     const TextMeasure &measure)
{
    FittedItems fitted;
    const auto keep = [&](const QList<PrintItem> &lines, const QString &name) {
        for (const PrintItem &line : lines) {
            fitted.items << line;
            fitted.names << name;
        }
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PrintItem &item = items.at(i);
        const QString name = names.value(i);
        // Width is whatever lies right of the item, in the same units as x. For example, 2100 −
        // 350 = 1750.
        const double width = paperWidth - item.x;
        if (item.text.isEmpty() || fits(item, width, measure)) {
            keep({item}, name);
            continue;
        }
        // An item already below kSmallestFittedSize is never enlarged. Its one-line loop then does
        // nothing, and the two-line loop tries only its own size.
        const int smallest = std::min(item.size, kSmallestFittedSize);
        bool done = false;
        // One line, a point smaller at a time.
        for (PrintItem smaller = item; !done && --smaller.size >= smallest;) {
            if (fits(smaller, width, measure)) {
                keep({smaller}, name);
                done = true;
            }
        }
        // Two lines within the item's 9 mm, at the largest size that holds them.
        for (PrintItem smaller = item; !done && smaller.size >= smallest; --smaller.size) {
            // Sizes whose two lines together would exceed the 90-tenth line step are skipped.
            if (2 * measure.lineHeight(smaller) > kLineStep)
                continue;
            const QList<PrintItem> lines = twoLines(smaller, width, measure);
            if (fits(lines.at(0), width, measure) && fits(lines.at(1), width, measure)) {
                keep(lines, name);
                done = true;
            }
        }
        if (done)
            continue;
        // As a last resort, the item is split at the smallest size without checking, and its field
        // is listed in past once, however many of its items overflow.
        PrintItem smallestItem = item;
        smallestItem.size = smallest;
        keep(twoLines(smallestItem, width, measure), name);
        if (!fitted.past.contains(name))
            fitted.past << name;
    }
    return fitted;
}

// The duplicate form has different labels, no 发证机关 or 备注 marks, and its start dates use 发证备注左边 as
// their top, matching duplicateItems.
QList<PrintMark> calibrationMarks(const PrintScheme &scheme, bool duplicate)
{
    QList<PrintMark> marks;
    auto mark = [&](const QString &label, const char *left, const char *top) {
        marks.append(
                {label, scheme.position(QString::fromUtf8(left)) * 10, scheme.position(QString::fromUtf8(top)) * 10});
    };
    if (scheme.overlay) {
        mark(duplicate ? QStringLiteral("地区代码") : QStringLiteral("地区简称"), "许可证号左边", "许可证号顶边");
        mark(QStringLiteral("年度"), "许可证号左边1", "许可证号顶边");
        mark(QStringLiteral("流水号"), "许可证号左边2", "许可证号顶边");
    } else {
        mark(QStringLiteral("许可证编号"), "许可证号左边", "许可证号顶边");
    }
    mark(QStringLiteral("单位名称"), "单位名称左边", "单位名称顶边");
    mark(QStringLiteral("法定代表人"), "法定人左边", "法定人顶边");
    mark(QStringLiteral("单位地址"), "单位地址左边", "单位地址顶边");
    mark(QStringLiteral("许可类别"), "许可类别左边", "许可类别顶边");
    mark(QStringLiteral("许可类别备注"), "范围备注左边", "范围备注顶边");
    if (!duplicate) {
        mark(QStringLiteral("发证机关"), "发证机关左边", "发证机关顶边");
        mark(QStringLiteral("备注"), "发证备注左边", "发证时间顶边");
    }
    mark(QStringLiteral("发证年"), "发证年左边", "发证时间顶边");
    mark(QStringLiteral("月"), "发证月左边", "发证时间顶边");
    mark(QStringLiteral("日"), "发证日左边", "发证时间顶边");
    const char *startTop = duplicate ? "发证备注左边" : "起止时间顶边";
    mark(QStringLiteral("起始年"), "起始年左边", startTop);
    mark(QStringLiteral("月"), "起始月左边", startTop);
    mark(QStringLiteral("日"), "起始日左边", startTop);
    mark(QStringLiteral("终止年"), "终止年左边", "起止时间顶边");
    mark(QStringLiteral("月"), "终止月左边", "起止时间顶边");
    mark(QStringLiteral("日"), "终止日左边", "起止时间顶边");
    return marks;
}

/*
 * Builds the texts an import leaves behind from an ImportOutcome and a SettingsPlan: a short
 * summary and the full report. tableLine, periodText and settingLine format the pieces both of
 * them share. importReportBytes lays out six numbered sections, writes 无 under an empty one, and
 * joins the lines with CR LF into UTF-8. writeImportReport stores the not-yet-applied version
 * under a name that is not already taken.
 */
#include "legacy/ImportReport.h"

#include <QDir>
#include <QFileInfo>

#include "legacy/LegacyImport.h"
#include "legacy/SettingsImport.h"
#include "platform/WholeFile.h"
#include "store/Texts.h"

namespace {

QString tableLine(const ImportedTable &t)
{
    // A table missing from the old file gets the short line only when nothing was moved into it.
    // With rows moved in, the counts are shown instead, for example 0 read, 5 imported, 5 moved
    // in.
    if (t.missing && t.movedIn == 0)
        return QStringLiteral("%1：旧文件中没有此表").arg(t.name);
    QString line = QStringLiteral("%1：读出%2行，导入%3行").arg(t.name).arg(t.read).arg(t.imported);
    // Each optional clause is added only for a nonzero count.
    if (t.movedOut)
        line += QStringLiteral("，%1行重号移入存档表").arg(t.movedOut);
    if (t.movedIn)
        line += QStringLiteral("，含发证数据移入的%1行").arg(t.movedIn);
    if (t.refusedRows)
        line += QStringLiteral("，%1行被拒收").arg(t.refusedRows);
    return line;
}

QString dayText(const QString &stored)
{
    // Only the date part of the stored date and time is kept.
    return DateText(parseStoredDateTime(stored).date());
}

QString periodText(const ImportOutcome &o)
{
    // An empty firstDate is taken to mean there is no dated data; lastDate is not checked.
    if (o.firstDate.isEmpty())
        return QStringLiteral("无");
    return QStringLiteral("%1 至 %2").arg(dayText(o.firstDate), dayText(o.lastDate));
}

QString settingLine(const SettingChange &c)
{
    const QString name = QStringLiteral("[%1] %2").arg(c.section, c.key);
    switch (c.action) {
    case SettingChange::Action::Added:
        return QStringLiteral("%1 = %2（新增）").arg(name, c.theirs);
    case SettingChange::Action::Overwritten:
        return QStringLiteral("%1 = %2（原为 %3）").arg(name, c.theirs, c.ours);
    case SettingChange::Action::KeptOurs:
        return QStringLiteral("%1 保留本机的 %2（旧设置为 %3，未采用）").arg(name, c.ours, c.theirs);
    }
    // Reached only for an action outside the three cases; then just the section and key are shown.
    return name;
}

} // namespace

QString importReportName(const QDateTime &now)
{
    // The name is precise to the second, so two reports in the same second share a name;
    // writeImportReport adds a number to avoid overwriting.
    return QStringLiteral("导入报告-%1.txt").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString importSummary(const ImportOutcome &o, const SettingsPlan &settings, const QString &reportPath)
{
    QStringList lines;
    lines << QStringLiteral("旧版数据库“%1”已读入并核对完毕：").arg(QDir::toNativeSeparators(o.source));
    for (const ImportedTable &t : o.tables)
        lines << QStringLiteral("    ") + tableLine(t);
    lines << QStringLiteral("被拒收的行：%1行").arg(o.refusedRowCount());
    lines << QStringLiteral("不能保存而置空的值：%1个").arg(o.refused.size());
    if (!o.duplicates.isEmpty())
        lines << QStringLiteral("重号的记录：%1条（已保留，处理方式见报告）").arg(o.duplicates.size());
    lines << QStringLiteral("数据时间范围：%1").arg(periodText(o));
    if (!settings.isEmpty()) {
        // Imported items are all changes except those kept, so added ones count as imported but
        // neither overwritten nor kept. For example, 5 changes with 2 overwritten and 1 kept
        // report 4 imported, 2 overwritten and 1 kept.
        int overwritten = 0;
        int kept = 0;
        for (const SettingChange &c : settings.changes) {
            overwritten += c.action == SettingChange::Action::Overwritten;
            kept += c.action == SettingChange::Action::KeptOurs;
        }
        lines << QStringLiteral("设置文件“%1”：导入%2项，其中覆盖本机设置%3项，保留本机设置%4项")
                         .arg(QDir::toNativeSeparators(settings.source))
                         .arg(settings.changes.size() - kept)
                         .arg(overwritten)
                         .arg(kept);
    } else {
        lines << QStringLiteral("设置文件：没有旧版的cyfw.ini可导入，本机设置不变");
    }
    lines << QStringLiteral("导入报告：%1").arg(QDir::toNativeSeparators(reportPath));
    return lines.join(QLatin1Char('\n'));
}

QByteArray importReportBytes(const ImportOutcome &o, const SettingsPlan &settings, const QDateTime &now, bool applied)
{
    QStringList lines;
    lines << QStringLiteral("旧版数据导入报告") << QString();
    lines << QStringLiteral("导入时间：%1").arg(DateText(now));
    // applied picks the status line. It is the only difference between the report shown before the
    // decision and the one put in place by the commit.
    lines << (applied ? QStringLiteral("状态：已导入，以下数据已替换原来的数据。")
                      : QStringLiteral("状态：尚未导入。以下是读出的结果，只有确认替换并提示“导入完成”后才会导入。"));
    lines << QStringLiteral("旧数据库：%1").arg(QDir::toNativeSeparators(o.source));
    lines << QStringLiteral("数据时间范围：%1").arg(periodText(o)) << QString();

    lines << QStringLiteral("一、各表行数");
    for (const ImportedTable &t : o.tables)
        lines << tableLine(t);
    lines << QString();

    lines << QStringLiteral("二、不能保存而置空的值（表、关键字、列、原值、现存为）");
    if (o.refused.isEmpty())
        lines << QStringLiteral("无");
    for (const RefusedValue &r : o.refused)
        lines << QStringList{r.table, r.key, r.column, r.original, r.stored}.join(QLatin1Char('\t'));
    lines << QString();

    lines << QStringLiteral("三、重号的记录");
    if (o.duplicates.isEmpty())
        lines << QStringLiteral("无");
    // Duplicates, refused rows and notes are already text lines and are appended as they stand.
    lines += o.duplicates;
    lines << QString();

    lines << QStringLiteral("四、被拒收的行");
    if (o.refusedRowTexts.isEmpty())
        lines << QStringLiteral("无");
    lines += o.refusedRowTexts;
    lines << QString();

    lines << QStringLiteral("五、两个文件不同之处");
    if (o.notes.isEmpty())
        lines << QStringLiteral("无");
    lines += o.notes;
    lines << QString();

    lines << QStringLiteral("六、设置文件");
    if (settings.isEmpty()) {
        lines << QStringLiteral("未导入设置文件");
    } else {
        lines << QStringLiteral("旧设置文件：%1").arg(QDir::toNativeSeparators(settings.source));
        // A plan can be non-empty yet hold no changes; that case gets its own line instead of an
        // empty section.
        if (settings.changes.isEmpty())
            lines << QStringLiteral("与本机设置相同，没有改动");
        for (const SettingChange &c : settings.changes)
            lines << settingLine(c);
    }
    lines << QString();
    // CR LF is applied here, at the join, so the lines themselves hold no line ends.
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

QString writeImportReport(const ImportOutcome &outcome, const SettingsPlan &settings, const QString &dataDir,
                          const QDateTime &now, QString *error)
{
    // A report is never written over an earlier one.
    QString path = QDir(dataDir).absoluteFilePath(importReportName(now));
    // Counts up from 2 until a name is free. For example, when the base name ending in 093000.txt
    // exists, it tries 093000-2.txt, then 093000-3.txt, and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(dataDir).absoluteFilePath(
                importReportName(now).replace(QStringLiteral(".txt"), QStringLiteral("-%1.txt").arg(n)));
    QString why;
    if (!writeWholeFile(path, importReportBytes(outcome, settings, now, false), &why)) {
        if (error)
            *error = QStringLiteral("无法写入导入报告“%1”：%2").arg(QDir::toNativeSeparators(path), why);
        // An empty path signals failure; the message goes to error only when one was given.
        return {};
    }
    return path;
}

// Expiry detection, batch cancellation and the batch window's overdue list on the million-licence register, each
// against the same work through the sqlite3 C API.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <string>

#include "BenchClock.h"
#include "BenchDatabase.h"
#include "Comparison.h"
#include "SilentPrompter.h"
#include "SqlitePage.h"
#include "context/AppContext.h"
#include "platform/FallbackTableFile.h"
#include "widgets/LazyGrid.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "register/BatchCancelQuery.h"
#include "register/BatchCancelWindow.h"
#include "register/BatchCancellation.h"
#include "register/ExpiryCheck.h"
#include "store/LicenceDatabase.h"
#include "store/LicenceRecord.h"
#include "store/QueryRows.h"
#include "store/Texts.h"

namespace {

// The reminder window in months; both expiry benchmarks and the byte comparison use it, so both
// sides select the same licences.
constexpr int kReminderMonths = 3;
// How many licences each cancellation iteration cancels. The program selects this many grid rows,
// the baseline limits its statement to this many, and both checks compare against it.
constexpr int kCancelled = 10000;

// The benchmark clock's day, so every benchmark here works on the same date however long after
// generation it runs.
QDate today()
{
    return BenchClock().today();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Resident size in MB, taken from the VmRSS line, which is in kB. For example, "VmRSS:   204800
// kB" becomes "204800" after mid(6), trim and split, giving 200.0. Returns -1 when the file cannot
// be read or has no such line.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// ---- expiry detection ----

void expiryProgram(benchmark::State &state)
{
    benchDatabase::Connection program;
    QTemporaryDir folder;
    if (!program.open(state))
        return;
    LicenceDatabase &database = program.database;
    expiry::Result result;
    // As the window runs it: with a report, so that the licences to read are counted first for its bar.
    qint64 reports = 0;
    // Ignores both arguments, counts every call and always returns true.
    const Progress progress = [&reports](qint64, qint64) {
        ++reports;
        return true;
    };
    // Each iteration reruns the whole detection; only the last result is kept for the checks
    // below.
    for (auto _ : state)
        result = expiry::run(database, today(), kReminderMonths, folder.path(), progress);
    // Summed over all iterations, not per iteration.
    state.counters["reports"] = static_cast<double>(reports);
    // Checked after timing, so a run whose lists were not written is marked skipped rather than
    // reported with a time.
    if (!result.soon.written || !result.expired.written) {
        state.SkipWithError("the lists were not written");
        return;
    }
    state.counters["soon"] = result.soon.count;
    state.counters["expired"] = result.expired.count;
}

// The same statement stepped through the C API, each line formatted in C (the date digit by digit from the stored
// text), converted to GB18030 by iconv a buffer at a time and written with stdio: the least the same files take.
struct BaselineLists
{
    int soon = 0;
    int expired = 0;
};

// Collects the decimal digits least significant first, then appends them in reverse, with no
// leading zeros. For example, 2024 is collected as '4','2','0','2' and appended as "2024", and 7
// as "7". At most four digits are collected.
void appendNumber(std::string &out, int value)
{
    char digits[4];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 4);
    while (n > 0)
        out += digits[--n];
}

// DateText of a stored "YYYY-MM-DD HH:MM:SS" (the generator writes no other form).
void appendDate(std::string &out, const unsigned char *s)
{
    // A two-digit field at a byte offset. In "2024-03-07 09:30:00", two(5) is 3 and two(8) is 7.
    const auto two = [s](int at) {
        return (s[at] - '0') * 10 + (s[at + 1] - '0');
    };
    // The year comes from the first four bytes; month and day follow without leading zeros.
    appendNumber(out, (s[0] - '0') * 1000 + (s[1] - '0') * 100 + two(2));
    out += "年";
    appendNumber(out, two(5));
    out += "月";
    appendNumber(out, two(8));
    out += "日";
    const int hour = two(11), minute = two(14), second = two(17);
    // Time parts are written only while a later part is non-zero. Midnight prints the date alone,
    // 09:30:00 prints hour and minute, and 09:00:05 prints hour 9, minute 0 and second 5.
    if (hour || minute || second) {
        appendNumber(out, hour);
        out += "时";
        if (minute || second) {
            appendNumber(out, minute);
            out += "分";
            if (second) {
                appendNumber(out, second);
                out += "秒";
            }
        }
    }
}

void appendCell(std::string &out, const unsigned char *text, int bytes)
{
    // Only the bytes appended by this call are scanned, so earlier tabs and line ends stay.
    const std::size_t start = out.size();
    out.append(reinterpret_cast<const char *>(text), static_cast<std::size_t>(bytes));
    for (std::size_t i = start; i < out.size(); ++i) {
        // A tab or line break inside a value would split the tab-separated line, so each becomes a
        // space.
        if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n')
            out[i] = ' ';
    }
}

// One output list: its open file, the UTF-8 text not yet converted and the number of rows written.
struct ListOut
{
    FILE *file = nullptr;
    std::string text;
    int count = 0;
};

void writeGb18030(iconv_t converter, ListOut &list)
{
    char buffer[64 * 1024];
    char *in = list.text.data();
    size_t left = list.text.size();
    while (left > 0) {
        char *out = buffer;
        size_t room = sizeof buffer;
        // E2BIG only means the buffer is full: the converted part is written and the loop
        // continues from where iconv left in and left. Any other failure ends the conversion of
        // the remaining text.
        if (iconv(converter, &in, &left, &out, &room) == static_cast<size_t>(-1) && errno != E2BIG)
            break;
        std::fwrite(buffer, 1, static_cast<size_t>(out - buffer), list.file);
    }
    // Cleared in either case, so the next rows start a fresh batch.
    list.text.clear();
}

BaselineLists expiryLists(sqlite3 *db, const QString &folder)
{
    // The same statement and bound values the program's expiry run uses, so both sides read the
    // same rows in the same order.
    const Statement s = expiry::statement(today(), kReminderMonths);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, s.sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return {-1, -1};
    const QByteArray limit = s.values.at(0).toString().toUtf8();
    sqlite3_bind_text(statement, 1, limit.constData(), static_cast<int>(limit.size()), SQLITE_TRANSIENT);
    // Stored end dates are "YYYY-MM-DD HH:MM:SS" text, so a bytewise comparison with the start of
    // today orders them by date.
    const QByteArray todayStart = dayStart(today()).toUtf8();
    const QByteArray notice = FallbackTableFile::noticeText().toUtf8();
    // The text written for a licence with no end date.
    const std::string zero = DateText(zeroDateTime()).toStdString();
    iconv_t converter = iconv_open("GB18030", "UTF-8");
    ListOut soon, expired;
    soon.file = std::fopen(QDir(folder).filePath(QStringLiteral("soon.xls")).toLocal8Bit().constData(), "wb");
    expired.file = std::fopen(QDir(folder).filePath(QStringLiteral("expired.xls")).toLocal8Bit().constData(), "wb");
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char *end = sqlite3_column_text(statement, 2);
        // A null end date counts as expired.
        const bool isExpired = !end || std::strcmp(reinterpret_cast<const char *>(end), todayStart.constData()) < 0;
        ListOut &out = isExpired ? expired : soon;
        appendCell(out.text, sqlite3_column_text(statement, 0), sqlite3_column_bytes(statement, 0));
        out.text += '\t';
        appendCell(out.text, sqlite3_column_text(statement, 1), sqlite3_column_bytes(statement, 1));
        out.text += '\t';
        if (end)
            appendDate(out.text, end);
        else
            out.text += zero;
        out.text += "\r\n";
        ++out.count;
        // Converting and writing at 64 KiB of pending text keeps memory bounded however many rows
        // match.
        if (out.text.size() >= 64 * 1024)
            writeGb18030(converter, out);
    }
    sqlite3_finalize(statement);
    // After the last row, each list gets the notice text, is flushed through the converter and is
    // closed.
    for (ListOut *out : {&soon, &expired}) {
        out->text.append(notice.constData(), static_cast<size_t>(notice.size()));
        writeGb18030(converter, *out);
        std::fclose(out->file);
    }
    iconv_close(converter);
    return {soon.count, expired.count};
}

void expiryBaseline(benchmark::State &state)
{
    sqlitePage::Connection connection(benchDatabase::path());
    QTemporaryDir folder;
    BaselineLists counts;
    for (auto _ : state)
        counts = expiryLists(connection.handle(), folder.path());
    state.counters["soon"] = counts.soon;
    state.counters["expired"] = counts.expired;

    // Both sides write the same bytes.
    SilentPrompter prompter;
    LicenceDatabase database(&prompter);
    QTemporaryDir programFolder;
    database.openDatabase(benchDatabase::path());
    const expiry::Result program = expiry::run(database, today(), kReminderMonths, programFolder.path());
    if (fileBytes(program.soon.path) != fileBytes(QDir(folder.path()).filePath(QStringLiteral("soon.xls")))
        || fileBytes(program.expired.path) != fileBytes(QDir(folder.path()).filePath(QStringLiteral("expired.xls"))))
        state.SkipWithError("the program's lists differ from the engine's");
}

// ---- batch cancellation ----

// A copy of the register of its own, since these benchmarks write (and undo what they wrote).
const QString &writableCopy()
{
    // Built once per process. A copy already present with the source's size is reused; otherwise
    // it is replaced by a fresh copy, which costs a full file copy.
    static const QString path = [] {
        const QString copy
                = QDir::temp().filePath(QStringLiteral("veskaro-batch-bench-%1.mdb").arg(benchDatabase::kLicences));
        const QFileInfo source(benchDatabase::path());
        const QFileInfo kept(copy);
        if (!kept.exists() || kept.size() != source.size()) {
            QFile::remove(copy);
            QFile::copy(benchDatabase::path(), copy);
        }
        return copy;
    }();
    return path;
}

// The largest rowid, 0 for an empty table, or -1 when the step fails. Rows the cancellation
// inserts later get rowids above this mark.
qint64 lastRowId(sqlite3 *db, const char *table)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("select coalesce(max(rowid), 0) from ") + table).constData(), -1, &statement,
                       nullptr);
    qint64 id = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return id;
}

bool exec(sqlite3 *db, const QString &sql)
{
    // The SQL may hold several statements; true only when all of them succeed.
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Puts the cancelled licences back as the archive kept them and removes what the cancellation wrote.
bool undoCancellation(sqlite3 *db, qint64 archiveMark, qint64 logMark)
{
    // The archive rows written after the mark, that is, by the cancellation being undone.
    const QString archived = QStringLiteral("from 注销存档 a where a.rowid>%1").arg(archiveMark);
    // In one transaction: each archived licence gets back its 发证备注 and 发证日期 from its archive row,
    // then the archive and history rows past the marks are deleted. The update must run before the
    // deletes, since it reads those rows.
    return exec(db,
                QStringLiteral(
                        "begin; update 发证数据 set 发证备注=(select a.发证备注 %1 and a.许可证号=发证数据.许可证号), "
                        "发证日期=(select a.发证日期 %1 and a.许可证号=发证数据.许可证号) "
                        "where 许可证号 in (select a.许可证号 %1); delete from 注销存档 where rowid>%2; "
                        "delete from 历史记录 where rowid>%3; commit;")
                        .arg(archived)
                        .arg(archiveMark)
                        .arg(logMark));
}

int cancelledCount(sqlite3 *db)
{
    return sqlitePage::count(db, QStringLiteral("select count(*) from 发证数据 where 发证备注='注销'"), {});
}

void cancelProgram(benchmark::State &state)
{
    SilentPrompter prompter;
    LicenceDatabase database(&prompter);
    if (!database.openDatabase(writableCopy())) {
        state.SkipWithError("the database did not open");
        return;
    }
    // A second handle on the same file, used for checks and undo. Its marks and count are taken
    // before any iteration, so each undo returns to the same starting state.
    sqlitePage::Connection undo(writableCopy());
    const qint64 archiveMark = lastRowId(undo.handle(), "注销存档");
    const qint64 logMark = lastRowId(undo.handle(), "历史记录");
    // Each iteration must add exactly kCancelled to this count.
    const int before = cancelledCount(undo.handle());

    // The overdue list with its first 10,000 rows selected, as the window holds it.
    LazyGrid grid;
    grid.setColumns({QStringLiteral("序号"), QStringLiteral("许可证号")}, {40, 220});
    auto rows = std::make_unique<QueryRows>(
            database, overdueQuery(today()),
            QList<ListColumn>{ListColumn::runningNumber(), ListColumn::text(QStringLiteral("许可证号"))},
            QStringLiteral("许可证号"));
    if (!rows->open()) {
        state.SkipWithError("the list did not open");
        return;
    }
    grid.setSource(std::move(rows));
    // Selects grid rows 0 through 9,999 across both columns, as whole rows.
    grid.selectionModel()->select(QItemSelection(grid.model()->index(0, 0), grid.model()->index(kCancelled - 1, 1)),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    BatchCancelOutcome outcome;
    for (auto _ : state) {
        QStringList numbers;
        // Gathering the keys is inside the timing, as the window does it before cancelling.
        grid.forEachSelectedKey([&](const QString &key) {
            numbers << key;
            return true;
        });
        outcome = cancelLicences(database, numbers, today(), BenchClock().now(), QStringLiteral("张三"));
        // The checks and the undo run outside the measured time.
        state.PauseTiming();
        const bool cancelledAll
                = outcome.cancelled == kCancelled && cancelledCount(undo.handle()) == before + kCancelled;
        if (!cancelledAll || !undoCancellation(undo.handle(), archiveMark, logMark)) {
            state.SkipWithError("the batch did not cancel the 10,000 licences, or could not be undone");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["cancelled"] = outcome.cancelled;
}

void cancelBaseline(benchmark::State &state)
{
    writableCopy();
    sqlitePage::Connection connection(writableCopy());
    sqlite3 *db = connection.handle();
    const qint64 archiveMark = lastRowId(db, "注销存档");
    const qint64 logMark = lastRowId(db, "历史记录");
    // The first kCancelled licences by 许可证号 whose end is no later than the start of today and that
    // are not already cancelled.
    const QString rows
            = QStringLiteral("rowid in (select rowid from 发证数据 where 终止时间 <='%1' and 发证备注<>'注销' "
                             "order by 许可证号 limit %2)")
                      .arg(dayStart(today()))
                      .arg(kCancelled);
    // The row condition is evaluated twice. The insert touches only 注销存档, so the update finds the
    // same rows the insert archived.
    const QString work = QStringLiteral("begin; insert into 注销存档 select %1 from 发证数据 where %2; "
                                        "update 发证数据 set 发证备注='注销',发证日期='%3' where %2; commit;")
                                 .arg(licenceColumnList(), rows, dayStart(today()));
    for (auto _ : state) {
        if (!exec(db, work)) {
            // sqlite3's own message for the failed statement.
            state.SkipWithError(sqlite3_errmsg(db));
            return;
        }
        state.PauseTiming();
        // Undone untimed through the same helper the program side uses, so every iteration cancels
        // the same 10,000 licences.
        if (!undoCancellation(db, archiveMark, logMark)) {
            state.SkipWithError("the batch could not be undone");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["cancelled"] = kCancelled;
}

// ---- the batch window's overdue list ----

// The direct count of the licences the overdue list shows: the same condition counted. The engine takes it along
// the end date's own index and reads every row it finds for 发证备注.
Statement overdueCount()
{
    // Counts with the overdue list's own table, condition and values, so it matches the rows the
    // window should show.
    const RowQuery query = overdueQuery(today());
    return {QStringLiteral("select count(*) from %1 where %2").arg(query.table, query.condition), query.values};
}

// The same count at its fastest, along the index of the licences in force, which holds the end date ("+" keeps
// the engine off the end date's index).
Statement overdueIndexCount()
{
    const RowQuery query = overdueQuery(today());
    return {QStringLiteral("select count(*) from %1 where +%2").arg(query.table, query.condition), query.values};
}

void overdueProgram(benchmark::State &state)
{
    SilentPrompter prompter;
    BenchClock clock;
    DesktopShell shell;
    DesktopOffice office;
    QTemporaryDir dataDir;
    // A full application context, as the window needs it. Settings go to a fresh temporary data
    // folder.
    AppContext context(AppPaths{QString(), dataDir.path()}, prompter, clock, shell, office);
    if (!context.database.openDatabase(benchDatabase::path())) {
        state.SkipWithError("the database did not open");
        return;
    }
    BatchCancelWindow window(context, {});
    // The first list a process shows also pays for setting up the view's header.
    window.showOverdue();
    QString first;
    for (auto _ : state) {
        window.showOverdue();
        // Keeps a cell of the first listed licence, checked below to be non-empty.
        first = window.grid()->cell(1, 2);
    }
    sqlitePage::Connection connection(benchDatabase::path());
    const Statement count = overdueCount();
    // The expected row count comes from the engine on a separate connection, after timing.
    const int expected = sqlitePage::count(connection.handle(), count.sql, count.values);
    // The grid holds one row more than the count. A prompt shown during the run also fails it.
    if (window.grid()->rows() - 1 != expected || first.isEmpty() || !prompter.shown.isEmpty()) {
        state.SkipWithError("the list does not show what the engine gives");
        return;
    }
    state.counters["rows"] = expected;
    // Resident size after all iterations, with the window and its list still alive.
    state.counters["rss_mb"] = residentMb();
}

// Takes the statement builder, so one function serves both count baselines.
void overdueBaseline(benchmark::State &state, Statement (*statement)())
{
    sqlitePage::Connection connection(benchDatabase::path());
    const Statement count = statement();
    int rows = -1;
    for (auto _ : state)
        rows = sqlitePage::count(connection.handle(), count.sql, count.values);
    // rows stays -1 when the count fails or no iteration ran.
    if (rows < 0)
        state.SkipWithError("the count failed");
    state.counters["rows"] = rows;
}

// Runs during static initialisation, so the benchmarks and pairs exist before main starts the run.
const bool registered = [] {
    benchmark::RegisterBenchmark("expiry/program", expiryProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("expiry/sqlite3", expiryBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    // The program may take at most 1.5 times the baseline's CPU time.
    comparison::addPair("expiry lists vs the statement through the C API", "expiry/program", "expiry/sqlite3", 1.5);
    benchmark::RegisterBenchmark("batch_cancel/program", cancelProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("batch_cancel/sqlite3", cancelBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    comparison::addPair("cancel 10,000 selected vs insert … select + update", "batch_cancel/program",
                        "batch_cancel/sqlite3", 2.0);
    benchmark::RegisterBenchmark("batch_overdue/program", overdueProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("batch_overdue/sqlite3", overdueBaseline, overdueCount)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    benchmark::RegisterBenchmark("batch_overdue/sqlite3_in_force_index", overdueBaseline, overdueIndexCount)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    comparison::addPair("batch window overdue list vs count", "batch_overdue/program", "batch_overdue/sqlite3", 1.2);
    // A ratio of 0 prints this pair without judging it.
    comparison::addPair("overdue list vs count along 发证数据_在用", "batch_overdue/program",
                        "batch_overdue/sqlite3_in_force_index", 0);
    return true;
}();

} // namespace

// The acceptance summary of a busy year: 10,000 registrations among 20,000 licences. "查询" with every row read as
// the sheet and the printout read them, and "查询" followed by "导入Excel" into the shipped template, each against
// the same rows read by one statement through the sqlite3 C API (and, for the sheet, written by libxlsxwriter).

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <string>

#include "BaselineWorkbook.h"
#include "BenchClock.h"
#include "Comparison.h"
#include "RegisterGenerator.h"
#include "SilentPrompter.h"
#include "context/AppContext.h"
#include "widgets/LazyGrid.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "procedure/AcceptanceSummaryWindow.h"

namespace {

// The register gets 20,000 generated licences, and then 10,000 registrations spread over the year
// from kFirstDay to kLastDay.
constexpr int kLicences = 20000;
constexpr int kRegistrations = 10000;
const QDate kFirstDay(2025, 1, 1);
const QDate kLastDay(2025, 12, 31);

// Stands in for the office suite. showDocument opens nothing; it counts the documents and keeps
// the last path, so that sheetProgram can check each export and delete its file.
class CountingOffice : public Office
{
public:
    bool hasWordProcessor() const override { return true; }
    bool hasSpreadsheet() const override { return true; }
    bool showDocument(const QString &path) override
    {
        ++shown;
        last = path;
        return true;
    }
    int shown = 0;
    QString last;
};

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool bindText(sqlite3_stmt *statement, int column, const std::string &text)
{
    return sqlite3_bind_text(statement, column, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT)
           == SQLITE_OK;
}

// This text format sorts in time order, which lets the baseline's "between" compare stored moments
// as strings.
std::string stored(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// The year's registrations, spread over its days at office hours and in the order they were made; nine in ten
// led to one licence, one in fifty to two, the rest to none yet.
bool addRegistrations(const QString &path)
{
    sqlite3 *db = nullptr;
    // sqlite3_open can hand back a handle even when it fails, so that handle is closed before
    // returning.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt *registration = nullptr;
    sqlite3_stmt *licence = nullptr;
    // All the inserts run in one transaction, which is committed at the end, instead of one
    // transaction for each row.
    bool ok = exec(db, "BEGIN")
              && sqlite3_prepare_v2(db,
                                    "insert into 受理信息(受理编号,申请项目,申请人,地址,法定人,法定人联系,接受方式,"
                                    "申请日期,受理时限,受理日期,材料编号,材料项目号,办结标志) "
                                    "values (?,'餐饮服务许可（新办）',?,?,?,?,'来人',?,?,?,?,'1,2,3,4,5,7,9,12,15',?)",
                                    -1, &registration, nullptr)
                         == SQLITE_OK
              && sqlite3_prepare_v2(db,
                                    "insert into 发证数据 values (?,?,?,?,'小型餐馆','含凉菜','0592-1234567',?,"
                                    "'新发',?,?,'城关镇','个体',?,?)",
                                    -1, &licence, nullptr)
                         == SQLITE_OK;
    const char *trades[] = {"饭店", "小吃店", "面馆", "酒楼", "学校食堂", "快餐店", "茶餐厅"};
    int licenceSerial = 0;
    for (int i = 0; ok && i < kRegistrations; ++i) {
        // The day offset is i*365/10000 in integer division, so about 27 registrations fall on
        // each day. For example, i=0 gives day 0 and i=9999 gives day 364, which is kLastDay.
        const QDate day = kFirstDay.addDays(i * 365 / kRegistrations);
        // Hours run from 8 to 16 and minutes from (i*7)%60. For example, i=10 gives 09:10.
        const QDateTime accepted(day, QTime(8 + i % 9, (i * 7) % 60));
        const std::string n = std::to_string(i + 1);
        const std::string number = "（2025）第" + n + "号";
        const std::string unit = "县城关镇红星" + std::string(trades[i % 7]) + n;
        // The 申请日期 is a day before acceptance and the 受理时限 twenty days after it. Every tenth
        // registration (i%10==0) gets "未办结", and the others "已办结".
        ok = sqlite3_reset(registration) == SQLITE_OK && bindText(registration, 1, number)
             && bindText(registration, 2, unit) && bindText(registration, 3, "县城关镇东街" + n + "号")
             && bindText(registration, 4, "张" + n) && bindText(registration, 5, "1390592" + std::to_string(1000 + i))
             && bindText(registration, 6, stored(accepted.addDays(-1)))
             && bindText(registration, 7, stored(accepted.addDays(20))) && bindText(registration, 8, stored(accepted))
             && bindText(registration, 9, "（2025）材第" + n + "号")
             && bindText(registration, 10, i % 10 ? "已办结" : "未办结") && sqlite3_step(registration) == SQLITE_DONE;
        // Registrations with i%10==0 (1,000 of them) get no licence. Those with i%50==1 (200 of
        // them, never divisible by ten) get two. The other 8,800 get one each, so 9,200 licences
        // are added.
        const int licences = i % 10 == 0 ? 0 : (i % 50 == 1 ? 2 : 1);
        for (int k = 0; ok && k < licences; ++k) {
            // The serial is incremented before use and shared across the loop, so the first
            // licence gets 100001 and every number is unique.
            const std::string licenceNumber
                    = "某餐证字（2025）654321" + std::to_string(100000 + ++licenceSerial) + "号";
            // A licence is issued fifteen days after its registration day and runs for three years
            // less a day. Its area is 20 + i%400 + (i%1000)/1000, so i=1234 gives 54.234. The
            // ninth value is the registration's number, which the baseline joins on.
            const QDateTime issued(day.addDays(15), QTime(0, 0));
            ok = sqlite3_reset(licence) == SQLITE_OK && bindText(licence, 1, unit + (k ? "分店" : ""))
                 && bindText(licence, 2, licenceNumber) && bindText(licence, 3, "张" + n)
                 && bindText(licence, 4, "县城关镇东街" + n + "号") && bindText(licence, 5, stored(issued))
                 && bindText(licence, 6, stored(issued)) && bindText(licence, 7, stored(issued.addYears(3).addDays(-1)))
                 && sqlite3_bind_double(licence, 8, 20.0 + (i % 400) + (i % 1000) / 1000.0) == SQLITE_OK
                 && bindText(licence, 9, number) && sqlite3_step(licence) == SQLITE_DONE;
        }
    }
    // Finalizing a statement that was never prepared does nothing. When ok is false, COMMIT is
    // skipped, and closing the connection rolls back the open transaction.
    sqlite3_finalize(registration);
    sqlite3_finalize(licence);
    ok = ok && exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

// The register with the year's registrations, built once per run.
const QString &summaryDatabase()
{
    // Both statics live for the whole process, so the database is built on the first call only. An
    // empty path means the build failed, and every benchmark checks for it.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.path() + QStringLiteral("/summary.mdb");
        if (!registerGenerator::generate(file, kLicences) || !addRegistrations(file))
            return QString();
        return file;
    }();
    return path;
}

// The one statement that gives the summary's rows.
const char *kBaselineSql
        = "select a.受理日期, a.申请人, a.法定人, b.营业面积, a.申请项目, a.受理编号, b.许可证号, b.发证日期 "
          "from 受理信息 a left join 发证数据 b on b.受理编号 = a.受理编号 and not exists (select 1 from 发证数据 c "
          "where c.受理编号 = a.受理编号 and c.rowid <> b.rowid) "
          "where a.受理日期 between ? and ? order by a.受理日期, a.rowid";

// Runs the baseline statement; each row is handed over as its eight raw column values.
template<class Visit>
int readBaseline(sqlite3 *db, Visit visit)
{
    sqlite3_stmt *statement = nullptr;
    // The not-exists clause keeps a licence only when it is the sole one with that 受理编号.
    // Registrations with two licences or with none get NULL licence columns, so each of the 10,000
    // registrations gives exactly one row. The result is -1 only when prepare fails.
    if (sqlite3_prepare_v2(db, kBaselineSql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    // These bounds take in the whole year, from the first day at 00:00:00 to the last day at
    // 23:59:59.
    bindText(statement, 1, stored(QDateTime(kFirstDay, QTime(0, 0))));
    bindText(statement, 2, stored(QDateTime(kLastDay, QTime(23, 59, 59))));
    int rows = 0;
    // visit gets the statement and the 0-based index of the row.
    while (sqlite3_step(statement) == SQLITE_ROW)
        visit(statement, rows++);
    sqlite3_finalize(statement);
    return rows;
}

// The window on the benchmark's database, the year chosen.
struct SummarySetup
{
    // dataDir, the prompter, the clock, the shell and the office are declared before context, so
    // they are built before context takes them. window is declared after context, so it is
    // destroyed first.
    SummarySetup()
        : context(AppPaths{QCoreApplication::applicationDirPath(), dataDir.path()}, prompter, clock, shell, office)
    {
        // Caches that follow the XDG convention go to a temporary folder for the setup's lifetime.
        // The destructor unsets the variable again.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheDir.path()));
        // The first call to summaryDatabase() builds the database. opened is false when the build
        // failed or when the program's database did not open.
        opened = !summaryDatabase().isEmpty() && context.database.openDatabase(summaryDatabase());
        window = std::make_unique<AcceptanceSummaryWindow>(context);
        // The date boxes are found by object name and set to the whole year, before either button
        // is clicked.
        window->findChild<QDateEdit *>(QStringLiteral("日期框开始"))->setDate(kFirstDay);
        window->findChild<QDateEdit *>(QStringLiteral("日期框截止"))->setDate(kLastDay);
        queryButton = window->findChild<QPushButton *>(QStringLiteral("查询"));
        exportButton = window->findChild<QPushButton *>(QStringLiteral("导入Excel"));
    }
    ~SummarySetup() { qunsetenv("XDG_CACHE_HOME"); }

    QTemporaryDir dataDir;
    QTemporaryDir cacheDir;
    SilentPrompter prompter;
    BenchClock clock;
    DesktopShell shell;
    CountingOffice office;
    AppContext context;
    bool opened = false;
    std::unique_ptr<AcceptanceSummaryWindow> window;
    QPushButton *queryButton = nullptr;
    QPushButton *exportButton = nullptr;
};

// The engine's first and last 受理编号 of the year, to check the program's rows against.
std::pair<std::string, std::string> baselineEnds()
{
    sqlite3 *db = nullptr;
    // A read-only connection of its own is enough to find the two ends.
    sqlite3_open_v2(QFile::encodeName(summaryDatabase()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string first;
    std::string last;
    readBaseline(db, [&](sqlite3_stmt *s, int row) {
        // Column 5 of the baseline's select list is a.受理编号.
        const std::string number = reinterpret_cast<const char *>(sqlite3_column_text(s, 5));
        if (row == 0)
            first = number;
        last = number;
    });
    sqlite3_close(db);
    return {first, last};
}

void queryProgram(benchmark::State &state)
{
    SummarySetup setup;
    if (!setup.opened) {
        state.SkipWithError("the benchmark database could not be built or opened");
        return;
    }
    LazyGrid *grid = setup.window->grid();
    QStringList first;
    QStringList last;
    for (auto _ : state) {
        setup.queryButton->click();
        // Each row's texts are fetched inside the timed loop, so the time includes producing every
        // row, as the sheet and the printout read them.
        for (int row = 1; row < grid->rows(); ++row) {
            const QStringList texts = grid->rowTexts(row);
            if (row == 1)
                first = texts;
            last = texts;
        }
    }
    const auto [firstNumber, lastNumber] = baselineEnds();
    // Grid row 0 is not a data row, so rows()-1 must equal 10,000. Column 6 of the first and last
    // rows must match the engine's first and last 受理编号. Any prompt shown also counts as a failure.
    if (grid->rows() - 1 != kRegistrations || first.value(6).toStdString() != firstNumber
        || last.value(6).toStdString() != lastNumber || !setup.prompter.shown.isEmpty())
        state.SkipWithError("the summary does not list what the engine gives");
    state.counters["rows"] = grid->rows() - 1;
}

void queryBaseline(benchmark::State &state)
{
    if (summaryDatabase().isEmpty()) {
        state.SkipWithError("the benchmark database could not be built");
        return;
    }
    sqlite3 *db = nullptr;
    // The database is opened for read and write, as the program opens it.
    sqlite3_open_v2(QFile::encodeName(summaryDatabase()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    int rows = 0;
    for (auto _ : state) {
        qint64 checksum = 0;
        rows = readBaseline(db, [&](sqlite3_stmt *s, int) {
            for (int c = 0; c < 8; ++c) {
                // Column 3 is the area, read as a real. Each other column adds its byte count plus
                // one when it is not NULL, so "abc" adds 4 and NULL adds 0.
                if (c == 3)
                    checksum += static_cast<qint64>(sqlite3_column_double(s, c));
                else
                    checksum += sqlite3_column_bytes(s, c) + (sqlite3_column_text(s, c) ? 1 : 0);
            }
        });
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close(db);
    if (rows != kRegistrations)
        state.SkipWithError("the statement did not give the year's rows");
    state.counters["rows"] = rows;
}

void sheetProgram(benchmark::State &state)
{
    SummarySetup setup;
    if (!setup.opened) {
        state.SkipWithError("the benchmark database could not be built or opened");
        return;
    }
    for (auto _ : state) {
        setup.queryButton->click();
        setup.exportButton->click();
        // Each iteration's workbook is deleted, so files do not pile up in the temporary folder.
        QFile::remove(setup.office.last);
    }
    // Every click of the export button must have handed one document to the office, with no prompt
    // shown.
    if (setup.office.shown != static_cast<int>(state.iterations()) || !setup.prompter.shown.isEmpty())
        state.SkipWithError("not every click produced the workbook");
    state.counters["rows"] = setup.window->grid()->rows() - 1;
}

void sheetBaseline(benchmark::State &state)
{
    if (summaryDatabase().isEmpty()) {
        state.SkipWithError("the benchmark database could not be built");
        return;
    }
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(summaryDatabase()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    BaselineWorkbook workbook;
    const char *headers[] = {"序号",     "受理日期", "企业名称", "法人姓名", "营业场所面积",
                             "办理事项", "受理文号", "许可证号", "办结日期", "备注"};
    int rows = 0;
    for (auto _ : state) {
        // Each iteration starts a fresh worksheet and writes the title in row 0, the headers in
        // row 2, and the data from row 3 on.
        lxw_worksheet *sheet = workbook.start();
        worksheet_write_string(sheet, 0, 0, "餐饮服务许可受理登记表", nullptr);
        for (lxw_col_t c = 0; c < 10; ++c)
            worksheet_write_string(sheet, 2, c, headers[c], nullptr);
        rows = readBaseline(db, [&](sqlite3_stmt *s, int row) {
            // Baseline row 0 goes to sheet row 3 with 序号 1.
            const auto r = static_cast<lxw_row_t>(row + 3);
            const auto text = [s](int c) {
                const unsigned char *t = sqlite3_column_text(s, c);
                // A NULL column is written as an empty string.
                return t ? reinterpret_cast<const char *>(t) : "";
            };
            worksheet_write_number(sheet, r, 0, row + 1, nullptr);
            worksheet_write_string(sheet, r, 1, text(0), nullptr);
            worksheet_write_string(sheet, r, 2, text(1), nullptr);
            worksheet_write_string(sheet, r, 3, text(2), nullptr);
            // A NULL area leaves its cell blank rather than writing 0.
            if (sqlite3_column_type(s, 3) != SQLITE_NULL)
                worksheet_write_number(sheet, r, 4, sqlite3_column_double(s, 3), nullptr);
            worksheet_write_string(sheet, r, 5, text(4), nullptr);
            worksheet_write_string(sheet, r, 6, text(5), nullptr);
            worksheet_write_string(sheet, r, 7, text(6), nullptr);
            worksheet_write_string(sheet, r, 8, text(7), nullptr);
        });
        // A failed write ends the loop, and the rows check after it still runs.
        if (!workbook.close()) {
            state.SkipWithError("libxlsxwriter could not write the workbook");
            break;
        }
    }
    sqlite3_close(db);
    if (rows != kRegistrations)
        state.SkipWithError("the statement did not give the year's rows");
    state.counters["rows"] = rows;
}

// This initializer runs before main and registers each program benchmark together with its
// baseline. Each pair is passed to comparison::addPair with 1.5 as its last argument.
const bool registered = [] {
    benchmark::RegisterBenchmark("summary_query/program", queryProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("summary_query/sqlite3", queryBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    comparison::addPair("summary of 10,000 registrations: every row", "summary_query/program", "summary_query/sqlite3",
                        1.5);
    benchmark::RegisterBenchmark("summary_sheet/program", sheetProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("summary_sheet/libxlsxwriter", sheetBaseline)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    comparison::addPair("summary of 10,000 registrations into the sheet", "summary_sheet/program",
                        "summary_sheet/libxlsxwriter", 1.5);
    return true;
}();

} // namespace

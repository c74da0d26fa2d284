// The document machinery: producing the materials receipt from the shipped template, from the acceptance
// window's button and from the filler alone, and streaming the export of every licence into a workbook against
// libxlsxwriter alone writing the same strings.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

#include <array>
#include <string>
#include <vector>

#include "BaselineWorkbook.h"
#include "BenchClock.h"
#include "Comparison.h"
#include "SilentPrompter.h"
#include "context/AppContext.h"
#include "platform/DocumentConverter.h"
#include "platform/Office.h"
#include "platform/Shell.h"
#include "platform/WorkbookStream.h"
#include "platform/TemplateDocument.h"
#include "platform/ZipPackage.h"
#include "procedure/AcceptanceWindow.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 15;
// Row r of an export takes pool[r % 997]. 997 × 1003 = 999,991, so the million rows cycle the pool
// 1003 times and then nine more rows; row 999,995, for example, takes pool[4].
constexpr int kPoolRows = 997; // a prime, so rows and columns do not repeat together

// Counts the documents instead of opening them.
class CountingOffice : public Office
{
public:
    // Both programs are reported as present, and showDocument only counts the call and reports
    // success, so no document is ever opened.
    bool hasWordProcessor() const override { return true; }
    bool hasSpreadsheet() const override { return true; }
    bool showDocument(const QString &) override
    {
        ++shown;
        return true;
    }
    int shown = 0;
};

// The 38 texts of a materials receipt as the acceptance window builds them.
QStringList receiptValues()
{
    // The 19 fixed texts, the 16 numbered items below and the last three texts make the 38: 19 +
    // 16 + 3.
    QStringList values = {"（2026）第188号",
                          "县城关镇东街红星饭店",
                          "县城关镇东街18号",
                          "张建国",
                          "总经理",
                          "361000",
                          "13905921234",
                          "张建国",
                          "男",
                          "350203197805123314",
                          "县城关镇西街5号3单元",
                          "361000",
                          "无     ",
                          "无     ",
                          "□来人",
                          "█来函",
                          "□网络",
                          "□其他",
                          "餐饮服务许可（新办）"};
    // Both %1 take the same number, so item 3 gives "█3.申请材料第3项（复印件）；".
    for (int item = 1; item <= 16; ++item)
        values << QStringLiteral("█%1.申请材料第%1项（复印件）；").arg(item);
    values << QStringLiteral("█17.其他资料：卫生许可证复印件") << QStringLiteral("2026年3月2日")
           << QStringLiteral("2026年3月2日");
    return values;
}

// From the button to the file handed to the word processor: finding the template, filling it, writing the
// private file.
void materialsReceipt(benchmark::State &state)
{
    // Each run gets fresh data and output folders, and they are removed when the function returns.
    QTemporaryDir dataDir;
    QTemporaryDir outputDir;
    SilentPrompter prompter;
    BenchClock clock;
    CountingOffice office;
    OfficeConverter converter;
    const DocumentContext context{QCoreApplication::applicationDirPath(),
                                  dataDir.path(),
                                  outputDir.path(),
                                  prompter,
                                  office,
                                  clock,
                                  converter};
    const QStringList values = receiptValues();
    // Each iteration produces one document; DoNotOptimize keeps the returned path so the call is
    // not optimised away.
    for (auto _ : state) {
        const QString path = produceTemplateDocument(context, QStringLiteral("餐饮服务许可申请材料接收单"), values);
        benchmark::DoNotOptimize(path);
    }
    // Any message the program would have shown the user fails the benchmark, with the first
    // message as the reason.
    if (!prompter.shown.isEmpty())
        state.SkipWithError(qPrintable(prompter.shown.first()));
    // One count for each showDocument call, so a successful run shows one document per iteration.
    state.counters["documents"] = office.shown;
}

// The acceptance window as a clerk fills it: every box, 来函, eleven material items with 17's text.
AcceptanceForm receiptForm()
{
    // Every field the receipt draws on is set, so the button press goes through to the document
    // rather than stopping at the form.
    AcceptanceForm f;
    f.item = QStringLiteral("餐饮服务许可（新办）");
    f.applicant = QStringLiteral("县城关镇东街红星饭店");
    f.address = QStringLiteral("县城关镇东街18号");
    f.unitPostcode = QStringLiteral("361000");
    f.legalPerson = QStringLiteral("张建国");
    f.legalPersonPosition = QStringLiteral("总经理");
    f.legalPersonContact = QStringLiteral("13905921234");
    f.legalPersonPostcode = QStringLiteral("361000");
    f.legalPersonId = QStringLiteral("350203197805123314");
    f.legalPersonAddress = QStringLiteral("县城关镇西街5号3单元");
    f.receptionMode = ReceptionMode::Letter;
    f.applicationDate = QDate(2026, 3, 2);
    f.acceptanceDate = QDate(2026, 3, 2);
    f.timeLimit = QDate(2026, 3, 20);
    f.materials = materials::defaultSelection();
    f.materials.setChecked(16, true);
    f.materials.setChecked(17, true);
    f.materials.otherText = QStringLiteral("卫生许可证复印件");
    f.materialsPrefix = QStringLiteral("（2026）");
    f.materialsSequence = QStringLiteral("188");
    f.decisionPrefix = QStringLiteral("（2026）");
    f.decisionSequence = QStringLiteral("18");
    f.numberBox = QStringLiteral("（2026）第18号");
    return f;
}

// From "生成并打印收材料清单" to the file handed to the word processor: reading the window, checking the
// identity number, building the 38 texts, finding and filling the template, writing the private file.
void materialsReceiptWindow(benchmark::State &state)
{
    QTemporaryDir dataDir;
    QTemporaryDir cacheDir;
    // The old value is saved before the variable points at the temporary folder, so whatever the
    // program writes under the cache location lands there; a null result means the variable was
    // not set.
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheDir.path()));
    SilentPrompter prompter;
    BenchClock clock;
    DesktopShell shell;
    CountingOffice office;
    AppContext context(AppPaths{QCoreApplication::applicationDirPath(), dataDir.path()}, prompter, clock, shell,
                       office);
    {
        // The window lives only inside this block, so it is destroyed before the variable is
        // restored.
        AcceptanceWindow window(context);
        window.showForm(receiptForm());
        // The button is found by its object name, the same text as its label.
        QPushButton *button = window.findChild<QPushButton *>(QStringLiteral("生成并打印收材料清单"));
        for (auto _ : state)
            button->click();
    }
    // An unset variable is unset again rather than set to an empty value.
    if (cacheHome.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cacheHome);
    if (!prompter.shown.isEmpty())
        state.SkipWithError(qPrintable(prompter.shown.first()));
    else if (office.shown != static_cast<int>(state.iterations()))
        state.SkipWithError("not every click handed a document to the word processor");
    state.counters["documents"] = office.shown;
}

// Licence rows as the export reads them: unit name, licence number, legal person, address, category, scope note,
// telephone, dates as DateText, kind of issue, region, nature, area, acceptance number.
std::vector<std::array<std::string, kColumns>> licencePool()
{
    // Seven trades, six towns and five categories, taken with i % 7, i % 6 and i % 5.
    const char *trades[] = {"饭店", "小吃店", "面馆", "酒楼", "学校食堂", "快餐店", "茶餐厅"};
    const char *towns[] = {"城关镇", "东关镇", "西河乡", "南山镇", "北岭乡", "新城区"};
    const char *categories[] = {"小型餐馆", "中型餐馆", "快餐店", "小吃店", "单位食堂"};
    std::vector<std::array<std::string, kColumns>> pool(kPoolRows);
    for (int i = 0; i < kPoolRows; ++i) {
        const std::string n = std::to_string(i);
        const std::string town = towns[i % 6];
        // The fifteen values follow header()'s order. For i = 10 the name is "北岭乡红星酒楼10" and the
        // number is "某餐证字（2016）123456100010号". The telephone is "05920000010", the scope note is
        // "含凉菜" (10 % 3 is not zero), the issue is "新发", and the first date is "2020年11月11日".
        pool[i] = {town + "红星" + trades[i % 7] + n,
                   "某餐证字（20" + std::to_string(16 + i % 10) + "）123456" + std::to_string(100000 + i) + "号",
                   "张" + n,
                   town + "东街" + n + "号",
                   categories[i % 5],
                   i % 3 ? "含凉菜" : "",
                   "0" + std::to_string(5920000000LL + i),
                   "2020年" + std::to_string(1 + i % 12) + "月" + std::to_string(1 + i % 28) + "日",
                   i % 9 ? "新发" : "延续",
                   "2020年" + std::to_string(1 + i % 12) + "月" + std::to_string(1 + i % 28) + "日",
                   "2023年" + std::to_string(1 + i % 12) + "月" + std::to_string(i % 28) + "日",
                   town,
                   i % 4 ? "个体" : "私营",
                   std::to_string(20 + i % 300) + "." + std::to_string(i % 100),
                   "（2020）第" + n + "号"};
    }
    return pool;
}

// Built once on first use and shared by both export benchmarks; the reference stays valid for the
// whole process.
const std::array<std::string, kColumns> &header()
{
    static const std::array<std::string, kColumns> names
            = {"单位名称", "许可证号", "法定人",   "单位地址", "许可类别", "范围备注", "联系电话", "发证日期",
               "发证备注", "起始时间", "终止时间", "所属区域", "单位性质", "营业面积", "受理编号"};
    return names;
}

void streamProgram(benchmark::State &state)
{
    const auto pool = licencePool();
    // The views point into pool's strings without copying them, so pool must outlive rows; it is
    // declared first in the same scope.
    std::vector<std::vector<QByteArrayView>> rows;
    for (const auto &row : pool) {
        std::vector<QByteArrayView> cells;
        for (const std::string &cell : row)
            cells.emplace_back(cell.data(), static_cast<qsizetype>(cell.size()));
        rows.push_back(cells);
    }
    QStringList names;
    for (const std::string &name : header())
        names << QString::fromStdString(name);
    QTemporaryDir folder;
    int sheets = 0;
    for (auto _ : state) {
        // Each iteration opens a new writer, so each run writes a whole new workbook.
        WorkbookStream writer(folder.path(), QStringLiteral("发证数据"), BenchClock().now());
        bool ok = writer.writeHeader(names);
        // The loop stops at the first failed append, and the writer's errorString gives the
        // reason.
        for (int r = 0; r < kRows && ok; ++r)
            ok = writer.appendRow(rows[static_cast<size_t>(r % kPoolRows)]);
        if (!ok || !writer.finish()) {
            state.SkipWithError(qPrintable(writer.errorString()));
            return;
        }
        // The workbook is removed after its sheet count is read, so repeated runs do not fill the
        // disk.
        sheets = writer.sheetCount();
        QFile::remove(writer.path());
    }
    state.counters["rows"] = kRows;
    state.counters["sheets"] = sheets;
}

// The same strings in the same layout: the header on row 0 and data rows 1 to 1,000,000,
// libxlsxwriter counting rows from zero. A null format pointer writes with the default format.
void streamLibxlsxwriter(benchmark::State &state)
{
    const auto pool = licencePool();
    BaselineWorkbook workbook;
    for (auto _ : state) {
        lxw_worksheet *sheet = workbook.start();
        for (int c = 0; c < kColumns; ++c)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header()[c].c_str(), nullptr);
        for (int r = 0; r < kRows; ++r) {
            const auto &row = pool[static_cast<size_t>(r % kPoolRows)];
            for (int c = 0; c < kColumns; ++c)
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), row[c].c_str(),
                                       nullptr);
        }
        if (!workbook.close()) {
            state.SkipWithError("libxlsxwriter could not write the workbook");
            return;
        }
    }
    state.counters["rows"] = kRows;
}

// The real limit of a sheet: 1,048,575 licences under the header fill the first sheet, the next one starts the
// second under the header again.
void sheetOverflow(benchmark::State &state)
{
    // There are kMaxDataRowsPerSheet + 1 appends. Every one but the last writes row, and the final
    // one writes last. The first sheet is then full, and the final row alone must go to a second
    // sheet below a repeated header.
    QTemporaryDir folder;
    for (auto _ : state) {
        WorkbookStream writer(folder.path(), QStringLiteral("发证数据"), BenchClock().now());
        bool ok = writer.writeHeader({QStringLiteral("许可证号")});
        const QByteArrayView row[] = {"某餐证字（2026）123456000057号"};
        const QByteArrayView last[] = {"最后一行"};
        for (int r = 0; r <= WorkbookStream::kMaxDataRowsPerSheet && ok; ++r)
            ok = writer.appendRow(
                    std::span<const QByteArrayView>(r < WorkbookStream::kMaxDataRowsPerSheet ? row : last, 1));
        if (!ok || !writer.finish()) {
            state.SkipWithError(qPrintable(writer.errorString()));
            return;
        }
        QFile file(writer.path());
        file.open(QIODevice::ReadOnly);
        // A sheet of a million rows is larger than a template's part may be.
        const std::optional<ZipPackage> package = ZipPackage::fromBytes(file.readAll(), nullptr, qint64(1) << 31);
        // A package that does not open, or a missing sheet2.xml, leaves second empty, and the
        // check below then fails.
        const QByteArray second
                = package ? package->read(QStringLiteral("xl/worksheets/sheet2.xml")).value_or("") : QByteArray();
        // The header must be row 1 and the last licence row 2, with no row 3, so nothing else may
        // have spilled onto the second sheet.
        if (writer.sheetCount() != 2 || !second.contains("<row r=\"1\"><c t=\"inlineStr\"><is><t>许可证号</t>")
            || !second.contains("<row r=\"2\"><c t=\"inlineStr\"><is><t>最后一行</t>")
            || second.contains("<row r=\"3\"")) {
            state.SkipWithError("the second sheet does not hold the header and the last licence");
            return;
        }
        file.remove();
    }
}

// The lambda runs during static initialisation, so every benchmark and comparison is registered
// before the benchmark runner starts.
const bool registered = [] {
    benchmark::RegisterBenchmark("materials_receipt/program", materialsReceipt)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    comparison::addLimit("materials receipt from the template", "materials_receipt/program", 30.0);
    benchmark::RegisterBenchmark("materials_receipt/window", materialsReceiptWindow)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    comparison::addLimit("materials receipt from the button", "materials_receipt/window", 30.0);
    // A single iteration each, since one run writes a million-row workbook.
    benchmark::RegisterBenchmark("export_stream/program", streamProgram)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("export_stream/libxlsxwriter", streamLibxlsxwriter)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    comparison::addPair("1,000,000 x 15 strings, constant memory", "export_stream/program",
                        "export_stream/libxlsxwriter", 0.3);
    benchmark::RegisterBenchmark("sheet_overflow/program", sheetOverflow)->Unit(benchmark::kMillisecond)->Iterations(1);
    return true;
}();

} // namespace

/*
 * Prints certificates end to end on the register fixture and checks both the paper and the
 * database. The fixture's prompter answers each dialog in turn; a printer dialog accepted with
 * toPdf writes a PDF, and its words, fonts and page size are read back and compared with the items
 * the layout functions compute from the same scheme. Originals go through printCertificate on A3,
 * and duplicates go through printDuplicate on A4 after NameSplitWindow. After a print, the tests
 * check the 发证数据 row, the 受理信息 closing flag, 修改明细 and the log, which are kept together or not at
 * all.
 */
#include <algorithm>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "PdfReading.h"
#include "PrintingTestSupport.h"
#include "widgets/Grid.h"
#include "printing/CertificateLayout.h"
#include "printing/CertificatePrinting.h"
#include "printing/NameSplitWindow.h"
#include "register/QueryPanel.h"
#include "register/RegisterController.h"
#include "store/Recordset.h"
#include "support/PdfPages.h"
#include "support/RegisterFixture.h"

namespace {

// Everything a printed item is checked against: its position within 0.3 mm of the scheme's.
constexpr double kTolerance = 3.0;

// The fixture's context, window, controller and prompter are shared by every test; m_reloads
// counts the runs of the second callback that print passes.
class CertificatePrintTest : public RegisterFixture
{
protected:
    QString pdfPath(const QString &name) const { return m_dataDir.filePath(name + QStringLiteral(".pdf")); }

    // The prompter applies this function to the printer when it accepts the dialog, so output goes
    // to the given PDF file instead of a device; the path is captured by value because the lambda
    // runs after toPdf returns.
    static std::function<void(QPrinter &)> toPdf(const QString &path)
    {
        return [path](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
        };
    }

    // Sets both the scheme's name and its loaded row. An ASSERT here only leaves this helper, not
    // the calling test.
    void useScheme(const QString &name)
    {
        context->state.printSchemeName = name;
        ASSERT_TRUE(loadPrintSchemeRow(context->database, name, context->state.currentPrintScheme));
    }

    // Each row starts as 未办结, so a test can see which one a print closes.
    void insertAcceptance(const QString &number)
    {
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("insert into 受理信息(受理编号,办结标志) values (?,'未办结')"), {number}));
    }

    // The first callback refreshes the register through the controller and the second only counts,
    // so a test can tell whether the after-print work got as far as its reload.
    void print(const LicenceRecord &values, const QString &authority = sampleAuthority())
    {
        printCertificate(
                *context, values, authority, window.get(), [this] { controller->refreshRegister(); },
                [this] { ++m_reloads; });
    }

    // The duplicate with NameSplitWindow answered by "确定" after typing the second line.
    void printDuplicateWithLines(const LicenceRecord &values, const QString &firstLine, const QString &secondLine,
                                 const QString &pdf = QString())
    {
        // The handler is registered before printDuplicate runs, so the window is filled in and
        // confirmed as soon as it opens.
        prompter.expectDialog<NameSplitWindow>([&](NameSplitWindow &window) {
            window.findChild<QLineEdit *>(QStringLiteral("编辑框一行"))->setText(firstLine);
            window.findChild<QLineEdit *>(QStringLiteral("编辑框二行"))->setText(secondLine);
            QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("确定")), Qt::LeftButton);
        });
        // With no path the printer dialog is declined, which still runs everything before it, such
        // as reading the duplicate layout.
        prompter.expectPrinter(!pdf.isEmpty(), pdf.isEmpty() ? std::function<void(QPrinter &)>() : toPdf(pdf));
        printDuplicate(*context, values, sampleAuthority(), window.get());
    }

    void expectPrintedWhereItemsSay(const QString &pdf, const QList<PrintItem> &items)
    {
        ASSERT_TRUE(QFileInfo::exists(pdf));
        // itemsNotFound lists each item with no matching word in the PDF within kTolerance, and
        // the joined list names every miss in the failure message.
        const QStringList missing = itemsNotFound(items, pdfWords(pdf), kTolerance);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
        const QString fonts = pdfFonts(pdf);
        // UMing or a CJK font must appear among the fonts used for the Chinese texts.
        EXPECT_TRUE(fonts.contains(QStringLiteral("UMing")) || fonts.contains(QStringLiteral("CJK")))
                << fonts.toStdString();
        // The first two lines of the font listing are skipped; every other non-blank line must
        // contain " yes ", which this check takes to mean the font is embedded.
        for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2)) {
            if (!line.trimmed().isEmpty())
                EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << "not embedded: " << line.toStdString();
        }
    }

    QString issueKindOf(const QString &number)
    {
        Recordset rs(context->database);
        // The result reads like "补发 2026-03-05", the form of AfterPrintCase::expectedKind.
        rs.openQuery(QStringLiteral("select 发证备注, 发证日期 from 发证数据 where 许可证号=?"), {number});
        const QString result = rs.readText(QStringLiteral("发证备注")) + QLatin1Char(' ')
                               + rs.readDateTime(QStringLiteral("发证日期")).date().toString(Qt::ISODate);
        rs.closeQuery();
        return result;
    }

    int m_reloads = 0;
};

TEST_F(CertificatePrintTest, OriginalPrintsEveryItemAtItsSchemePositionOnA3)
{
    for (const QString &scheme : {QStringLiteral("方案一"), QStringLiteral("正本参数"), QStringLiteral("方案四")}) {
        SCOPED_TRACE(scheme.toStdString());
        useScheme(scheme);
        context->state.reminderNote = QStringLiteral("请悬挂于经营场所醒目位置；有效期届满前三十日申请延续");
        LicenceRecord values = sampleLicence();
        // 变更 is a kind that gets printed, and the long scope note spans several pieces, so more
        // items have to be found.
        values.issueKind = QStringLiteral("变更");
        values.scopeNote = QStringLiteral("热食类食品制售，含凉菜，不含裱花蛋糕，不含生食海产品，") + chineseText(30);
        const QString pdf = pdfPath(scheme);
        prompter.expectPrinter(true, toPdf(pdf));
        print(values);

        ASSERT_EQ(1, prompter.printerLayouts.size());
        // The prompter records one layout per printer dialog; clearing the list keeps the next
        // scheme's count check at one.
        EXPECT_EQ(QPageSize::A3, prompter.printerLayouts.first().pageSize().id());
        EXPECT_EQ(QPageLayout::Landscape, prompter.printerLayouts.first().orientation());
        prompter.printerLayouts.clear();
        // 1191 x 842 points is A3 in landscape.
        EXPECT_EQ(QStringLiteral("1191 x 842 pts (A3)"), pdfPageSize(pdf));
        // The items are recomputed from the same scheme, record and reminder, so every one of them
        // must be found where the layout puts it.
        expectPrintedWhereItemsSay(pdf, certificateItems(context->state.currentPrintScheme, values, sampleAuthority(),
                                                         context->state.reminderNote));
    }
}

TEST_F(CertificatePrintTest, DuplicatePrintsEveryItemOfItsOwnLayoutOnA4)
{
    // The current scheme's overlay switch decides the number, whatever "副本参数" holds.
    for (const QString &scheme : {QStringLiteral("方案一"), QStringLiteral("正本参数")}) {
        SCOPED_TRACE(scheme.toStdString());
        useScheme(scheme);
        LicenceRecord values = sampleLicence();
        // A longer address and a 40-character scope note put longer fields on the smaller page.
        values.address = chineseText(14) + QStringLiteral("88号");
        values.scopeNote = chineseText(40);
        values.issueDate = QDateTime(QDate(2020, 10, 31), QTime(0, 0));
        const QString pdf = pdfPath(QStringLiteral("副本") + scheme);
        printDuplicateWithLines(values, QStringLiteral("某县城关镇"), QStringLiteral("好味道餐馆"), pdf);

        ASSERT_EQ(1, prompter.printerLayouts.size());
        EXPECT_EQ(QPageSize::A4, prompter.printerLayouts.first().pageSize().id());
        EXPECT_EQ(QPageLayout::Landscape, prompter.printerLayouts.first().orientation());
        prompter.printerLayouts.clear();
        // 842 x 595 points is A4 in landscape.
        EXPECT_EQ(QStringLiteral("842 x 595 pts (A4)"), pdfPageSize(pdf));
        PrintScheme layout;
        ASSERT_TRUE(loadPrintSchemeRow(context->database, QStringLiteral("副本参数"), layout));
        // The layout comes from the 副本参数 row, while the overlay flag comes from the current scheme
        // and the two name lines from the answered window.
        const QList<PrintItem> items = duplicateItems(layout, context->state.currentPrintScheme.overlay, values,
                                                      {QStringLiteral("某县城关镇"), QStringLiteral("好味道餐馆")});
        // With the overlay on, the first item is the number's 123456 piece; with it off, the first
        // item is something else.
        EXPECT_EQ(context->state.currentPrintScheme.overlay, items.first().text == QStringLiteral("123456"));
        expectPrintedWhereItemsSay(pdf, items);
    }
    // One log line per duplicate printed, with the number given in full.
    EXPECT_EQ(QStringList(2, QStringLiteral("打印了“某餐证字（2015）123456000057号”许可证的副本证")), logTexts());
}

TEST_F(CertificatePrintTest, DuplicateReadsItsLayoutAfreshAtEveryPress)
{
    LicenceRecord values = sampleLicence();
    // Each press first changes 许可证号顶边 in the 副本参数 row; the printer is declined, yet the new value
    // must still be read.
    for (int top : {40, 55}) {
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("update 打印设置 set 许可证号顶边=? where 保存方案='副本参数'"), {top}));
        printDuplicateWithLines(values, values.unitName, QString());
        EXPECT_EQ(top, context->state.duplicateLayout.position(QStringLiteral("许可证号顶边")));
    }
    // Without its row the layout of the last press stays in use.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("delete from 打印设置 where 保存方案='副本参数'")));
    printDuplicateWithLines(values, values.unitName, QString());
    EXPECT_EQ(55, context->state.duplicateLayout.position(QStringLiteral("许可证号顶边")));
    // Reading the duplicate layout leaves the current scheme as it was.
    EXPECT_EQ(QStringLiteral("方案一"), context->state.currentPrintScheme.name);
}

TEST_F(CertificatePrintTest, NameSplitWindowDeclinedPrintsAndLogsNothing)
{
    // The two ways to decline are the 返回 button and closing the window.
    const std::pair<const char *, std::function<void(NameSplitWindow &)>> ways[] = {
            {"返回",
             [](NameSplitWindow &w) {
                 QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("返回")), Qt::LeftButton);
             }},
            {"close box",
             [](NameSplitWindow &w) {
                 w.close();
             }},
    };
    for (const auto &[name, decline] : ways) {
        SCOPED_TRACE(name);
        prompter.expectDialog<NameSplitWindow>([&](NameSplitWindow &window) {
            // The window opens with the whole unit name on the first line and an empty second
            // line.
            EXPECT_EQ(QStringLiteral("单位名称打印分行设计"), window.windowTitle());
            EXPECT_EQ(sampleLicence().unitName, window.findChild<QLineEdit *>(QStringLiteral("编辑框一行"))->text());
            EXPECT_TRUE(window.findChild<QLineEdit *>(QStringLiteral("编辑框二行"))->text().isEmpty());
            // An edited second line must still leave nothing behind once the window is declined.
            window.findChild<QLineEdit *>(QStringLiteral("编辑框二行"))->setText(QStringLiteral("改过"));
            decline(window);
        });
        printDuplicate(*context, sampleLicence(), sampleAuthority(), window.get());
        EXPECT_TRUE(context->state.nameSplitLines.isEmpty());
    }
    // Neither round opened a printer dialog or wrote to the log.
    EXPECT_TRUE(prompter.printerLayouts.isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
}

struct AfterPrintCase
{
    const char *name;
    const char *storedKind;  // 发证备注 of the licence in the register
    const char *printedKind; // the kind of issue the editor shows
    bool acceptPrinter;
    const char *expectedKind; // 发证备注 and 发证日期 after printing
};

class AfterPrint : public CertificatePrintTest, public ::testing::WithParamInterface<AfterPrintCase>
{
};

// The register row is updated only for a reissue; the acceptance record is closed and the log written also
// when the printer dialog is cancelled.
TEST_P(AfterPrint, UpdatesRecordsAndLogs)
{
    // The stored licence shares its number and unit name with the printed record but has its own
    // kind and an earlier date, so any change to 发证数据 shows.
    LicenceRecord licence = testLicence();
    licence.licenceNumber = sampleLicence().licenceNumber;
    licence.unitName = sampleLicence().unitName;
    licence.issueKind = QString::fromUtf8(GetParam().storedKind);
    licence.issueDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    insertLicence(licence);
    // Two open applications are inserted, and only 2015001 must be closed by the print.
    insertAcceptance(QStringLiteral("2015001"));
    insertAcceptance(QStringLiteral("2015002"));

    LicenceRecord values = sampleLicence();
    values.issueKind = QString::fromUtf8(GetParam().printedKind);
    values.issueDate = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    const QString pdf = pdfPath(QStringLiteral("after"));
    prompter.expectPrinter(GetParam().acceptPrinter, toPdf(pdf));
    // The authority passed here must end up in state.issuingAuthority.
    print(values, QStringLiteral("某县市场监督管理局"));

    EXPECT_EQ(GetParam().acceptPrinter, QFileInfo::exists(pdf));
    EXPECT_EQ(QString::fromUtf8(GetParam().expectedKind), issueKindOf(values.licenceNumber));
    EXPECT_EQ(1, countRows(QStringLiteral("受理信息"), QStringLiteral("受理编号='2015001' and 办结标志='已办结'")));
    EXPECT_EQ(1, countRows(QStringLiteral("受理信息"), QStringLiteral("受理编号='2015002' and 办结标志='未办结'")));
    EXPECT_EQ(1, m_reloads);
    EXPECT_EQ(QStringLiteral("某县市场监督管理局"), context->state.issuingAuthority);
    EXPECT_EQ(QStringList{QStringLiteral("打印了“某餐证字（2015）123456000057号”许可证")}, logTexts());
}

// The row takes the printed kind and date only for 补发, also when the dialog is cancelled; 变更 and
// 新发 keep the stored 2024-06-01.
INSTANTIATE_TEST_SUITE_P(Cases, AfterPrint,
                         ::testing::Values(AfterPrintCase{"Reissue", "新发", "补发", true, "补发 2026-03-05"},
                                           AfterPrintCase{"ReprintOfAReissue", "补发", "补发", true, "补发 2026-03-05"},
                                           AfterPrintCase{"ReprintOfAChange", "变更", "变更", true, "变更 2024-06-01"},
                                           AfterPrintCase{"NewLicence", "新发", "新发", true, "新发 2024-06-01"},
                                           AfterPrintCase{"ReissueWithDialogCancelled", "新发", "补发", false,
                                                          "补发 2026-03-05"}),
                         [](const auto &info) { return std::string(info.param.name); });

// What a print changes in the register and its log row are kept together or not at all; the clerk is told.
TEST_F(CertificatePrintTest, AfterPrintNothingIsKeptWithoutItsLogRow)
{
    LicenceRecord licence = testLicence(sampleLicence().unitName, sampleLicence().licenceNumber);
    licence.issueDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    insertLicence(licence);
    insertAcceptance(QStringLiteral("2015001"));
    // This trigger makes every insert into 历史记录 fail with "refused", so the log row cannot be
    // written.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral(
                         "create trigger refuse before insert on 历史记录 begin select raise(abort, 'refused'); end")));

    LicenceRecord values = sampleLicence();
    values.issueKind = QStringLiteral("补发");
    values.issueDate = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    prompter.expectPrinter(false);
    // The message gives the database's reason after the fixed text.
    prompter.expectMessage(QStringLiteral("打印后的数据没有保存\n原因：refused"), Prompter::Answer::Ok,
                           Prompter::tipTitle());
    print(values);

    // The update of 发证数据 and the closing of 2015001 are undone along with the failed log row, and
    // the reload never runs.
    EXPECT_EQ(QStringLiteral("新发 2024-06-01"), issueKindOf(values.licenceNumber));
    EXPECT_EQ(1, countRows(QStringLiteral("受理信息"), QStringLiteral("受理编号='2015001' and 办结标志='未办结'")));
    EXPECT_EQ(0, m_reloads);
    EXPECT_TRUE(logTexts().isEmpty());
}

// A reissue records its two changed columns under the licence's number, and the closing of the application under
// the application's; a print that changes nothing records nothing.
TEST_F(CertificatePrintTest, AReissueAndTheClosedApplicationRecordTheirChanges)
{
    LicenceRecord licence = testLicence(sampleLicence().unitName, sampleLicence().licenceNumber);
    licence.issueDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    insertLicence(licence);
    insertAcceptance(QStringLiteral("2015001"));
    LicenceRecord values = sampleLicence();
    values.issueKind = QStringLiteral("补发");
    values.issueDate = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    // Reads every row of 修改明细 in insertion order as 许可证号|受理编号|字段|修改前|修改后|操作员.
    const auto details = [this] {
        Recordset rs(context->database);
        rs.openQuery(QStringLiteral("select * from 修改明细 order by rowid"));
        QStringList rows;
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            rows << QStringList{rs.readText(QStringLiteral("许可证号")), rs.readText(QStringLiteral("受理编号")),
                                rs.readText(QStringLiteral("字段")),     rs.readText(QStringLiteral("修改前")),
                                rs.readText(QStringLiteral("修改后")),   rs.readText(QStringLiteral("操作员"))}
                            .join(QLatin1Char('|'));
        return rows;
    };
    prompter.expectPrinter(false);
    print(values);
    const QString number = values.licenceNumber;
    // Dates are recorded in the form 2024年6月1日, and 张三 is recorded as the operator; the licence's
    // rows leave 受理编号 empty, and the application's row leaves 许可证号 empty.
    const QStringList expected = {number + QStringLiteral("||发证日期|2024年6月1日|2026年3月5日|张三"),
                                  number + QStringLiteral("||发证备注|新发|补发|张三"),
                                  QStringLiteral("|2015001|办结标志|未办结|已办结|张三")};
    EXPECT_EQ(expected, details());

    // The second identical print finds the row already 补发 on 2026-03-05 and the application
    // already closed, so it adds no detail rows.
    prompter.expectPrinter(false);
    print(values);
    EXPECT_EQ(expected, details());
}

// Without its details the reissue is not kept, nor is the application closed or the print logged; the clerk is
// told.
TEST_F(CertificatePrintTest, AfterPrintNothingIsKeptWithoutItsDetails)
{
    LicenceRecord licence = testLicence(sampleLicence().unitName, sampleLicence().licenceNumber);
    licence.issueDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    insertLicence(licence);
    insertAcceptance(QStringLiteral("2015001"));
    // Renaming 修改明细 makes writing the details fail; the reason text comes from the database, so
    // only the start of the message is fixed.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("alter table 修改明细 rename to 明细暂存")));
    LicenceRecord values = sampleLicence();
    values.issueKind = QStringLiteral("补发");
    values.issueDate = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    prompter.expectPrinter(false);
    prompter.expectMessageContaining(QStringLiteral("打印后的数据没有保存\n原因："));
    print(values);
    EXPECT_EQ(QStringLiteral("新发 2024-06-01"), issueKindOf(values.licenceNumber));
    EXPECT_EQ(1, countRows(QStringLiteral("受理信息"), QStringLiteral("受理编号='2015001' and 办结标志='未办结'")));
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(CertificatePrintTest, OverlayNumberOfAnUnusualFormPrintsItsPieces)
{
    useScheme(QStringLiteral("正本参数"));
    LicenceRecord values = sampleLicence();
    values.licenceNumber = QStringLiteral("（2015）1号");
    const QString pdf = pdfPath(QStringLiteral("unusual"));
    prompter.expectPrinter(true, toPdf(pdf));
    print(values);
    // certificateItems on the same scheme yields whatever pieces this number cuts into, and every
    // one of them must be found in the PDF.
    expectPrintedWhereItemsSay(pdf, certificateItems(context->state.currentPrintScheme, values, sampleAuthority(), {}));
}

// The characters of the pool of chineseText that pdftotext reads in the band of 9 mm below top (millimetres), and
// whether any of them runs past the paper's right edge.
struct BandRead
{
    int characters = 0;
    bool pastTheEdge = false;
};

BandRead readBand(const QString &pdf, double topMillimetres)
{
    // A word counts only if every character in it belongs to this pool; a word with any other
    // character is ignored entirely.
    const QString pool = chineseText(48);
    // 72 points to the inch and 25.4 mm to the inch.
    constexpr double kPointsPerMillimetre = 72 / 25.4;
    BandRead read;
    const QList<pdfPages::Page> pages = pdfPages::read(pdf);
    // A PDF with no readable page gives zero characters, which fails the count checks.
    if (pages.isEmpty())
        return read;
    for (const pdfPages::Word &word : pages.first().words) {
        const double top = word.top / kPointsPerMillimetre;
        if (top < topMillimetres - 1 || top >= topMillimetres + 9)
            continue;
        if (std::all_of(word.text.cbegin(), word.text.cend(), [&](QChar c) { return pool.contains(c); })) {
            read.characters += static_cast<int>(word.text.size());
            // right and the page width are both in points, so a word beyond the width has run off
            // the paper.
            read.pastTheEdge = read.pastTheEdge || word.right > pages.first().width;
        }
    }
    return read;
}

// On 方案一 about 44 characters of a unit name fit on the A3 original at its 16 pt. A longer one is fitted before
// anyone is asked: a smaller font down to 9 pt, then a second line within the item's 9 mm. Only a name that even
// that cannot hold is named, and before the printer dialog, so that "否" prints nothing.
TEST_F(CertificatePrintTest, ALongItemIsFittedOnThePaperBeforeAnyQuestion)
{
    useScheme(QStringLiteral("方案一"));
    LicenceRecord values = sampleLicence();
    const QString question = QStringLiteral("单位名称太长，超出了纸张的边缘，超出的部分打印不出来。\n仍然打印吗？");
    const std::tuple<const char *, int, std::optional<bool>> cases[] = {
            {"FortyCharactersAsTheyAre", 40, std::nullopt},   {"SixtyCharactersInASmallerFont", 60, std::nullopt},
            {"NinetyCharactersOnTwoLines", 90, std::nullopt}, {"TwoHundredCharactersAnsweredNo", 200, false},
            {"TwoHundredCharactersAnsweredYes", 200, true},
    };
    // This position is in millimetres, the unit readBand expects.
    const int nameTop = context->state.currentPrintScheme.position(QStringLiteral("单位名称顶边"));
    for (const auto &[name, length, answer] : cases) {
        SCOPED_TRACE(name);
        values.unitName = chineseText(length);
        const QString pdf = pdfPath(QString::fromUtf8(name));
        // Only the 200-character names are asked about; names that can be fitted expect no
        // question.
        if (answer)
            prompter.expectQuestion(question, *answer, Prompter::tipTitle());
        // The printer is expected unless the answer is 否; the question comes first, so 否 means no
        // printer dialog at all.
        if (answer.value_or(true))
            prompter.expectPrinter(true, toPdf(pdf));
        print(values);
        // Checks that every dialog expected for this case was used before the next case adds more.
        prompter.verify();
        EXPECT_EQ(answer.value_or(true), QFileInfo::exists(pdf));
        // For the fitted names, every character must be read back inside the name's 9 mm band, and
        // none past the right edge.
        if (!answer) {
            const BandRead read = readBand(pdf, nameTop);
            EXPECT_EQ(length, read.characters);
            EXPECT_FALSE(read.pastTheEdge);
        }
    }
}

// Where the Noto CJK fonts are installed beside ours (LibreOffice brings them), the printed text still reads back as
// typed: searching or copying a certificate printed to PDF finds 老 and 食, never the Kangxi radicals ⽼ and ⻝ that
// Noto draws with the same glyphs.
TEST_F(CertificatePrintTest, PrintedTextReadsBackAsTyped)
{
    LicenceRecord values = sampleLicence();
    values.unitName = QStringLiteral("老街食堂");
    values.legalPerson = QStringLiteral("老张");
    values.address = QStringLiteral("城关镇食品街1号");
    const QString pdf = pdfPath(QStringLiteral("read-back"));
    prompter.expectPrinter(true, toPdf(pdf));
    print(values);
    QString text;
    for (const pdfPages::Page &page : pdfPages::read(pdf))
        text += page.joined();
    // Each typed field must appear whole in the joined page text.
    for (const QString &typed : {values.unitName, values.legalPerson, values.address})
        EXPECT_TRUE(text.contains(typed)) << typed.toStdString() << " in " << text.toStdString();
    // 0x2E80 to 0x2FDF spans the Unicode CJK Radicals Supplement and Kangxi Radicals blocks, so
    // any character in that range is a radical rather than the typed ideograph.
    for (const QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << "a radical in " << text.toStdString();
}

// The duplicate's two name lines are fitted each in its own 9 mm: lines of 100 characters print whole on A4.
TEST_F(CertificatePrintTest, LongDuplicateNameLinesAreFittedEachInItsLine)
{
    const QString pdf = pdfPath(QStringLiteral("long-duplicate"));
    // Both lines are 100 characters long, the second starting at a different point of chineseText.
    printDuplicateWithLines(sampleLicence(), chineseText(100), chineseText(100, 5), pdf);
    PrintScheme layout;
    ASSERT_TRUE(loadPrintSchemeRow(context->database, QStringLiteral("副本参数"), layout));
    const int top = layout.position(QStringLiteral("单位名称顶边"));
    for (int line : {0, 1}) {
        SCOPED_TRACE(line);
        const BandRead read = readBand(pdf, top + 9 * line);
        // All 100 characters in each band means no line was cut short or pushed into its
        // neighbour's band.
        EXPECT_EQ(100, read.characters);
        EXPECT_FALSE(read.pastTheEdge);
    }
}

} // namespace

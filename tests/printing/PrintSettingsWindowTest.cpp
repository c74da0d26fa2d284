/*
 * Drives the print settings window through the test prompter and checks what it shows and stores.
 * It covers switching schemes, the overlay checkbox, and saving, which must write the scheme row,
 * the saved-scheme setting and a log row together or not at all. Saves with a box that is not a
 * whole number must be refused. A calibration print is sent to PDF and read back with
 * `PdfReading`. The fixture queues the window and any prompts it raises before opening it, then
 * closes it with "返回".
 */
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "PdfReading.h"
#include "PrintingTestSupport.h"
#include "printing/CertificateLayout.h"
#include "printing/PrintSchemes.h"
#include "printing/PrintSettingsWindow.h"
#include "store/Recordset.h"
#include "support/VeskaroTest.h"

namespace {

class PrintSettingsWindowTest : public VeskaroTest
{
protected:
    // Opens the window as the menu does and hands it to drive; drive leaves it open, the helper closes it.
    // The prompts the window will show are expected by prompts, after the window itself.
    void withWindow(const std::function<void(PrintSettingsWindow &)> &drive, const std::function<void()> &prompts = {})
    {
        // The dialog expectation is queued before `openPrintSettings` runs, and the prompts after
        // it, so they are met in the order the window raises them.
        prompter.expectDialog<PrintSettingsWindow>([&](PrintSettingsWindow &window) {
            drive(window);
            click<QPushButton>(window, QStringLiteral("返回"));
        });
        if (prompts)
            prompts();
        openPrintSettings(*context, nullptr);
    }

    template<class T>
    static void click(QWidget &window, const QString &name)
    {
        T *control = window.findChild<T *>(name);
        // A failed ASSERT here returns only from this helper; the test itself carries on.
        ASSERT_NE(nullptr, control) << name.toStdString();
        // Clicks 5 px in from the left at half height, a point inside the control whatever its
        // width.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, control->height() / 2));
    }

    static QString labelText(QWidget &window, const QString &name)
    {
        QLabel *label = window.findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    PrintScheme storedScheme(const QString &name)
    {
        PrintScheme scheme;
        // A missing row is reported but still returns a default scheme, so later checks run.
        EXPECT_TRUE(loadPrintSchemeRow(context->database, name, scheme));
        return scheme;
    }
};

TEST_F(PrintSettingsWindowTest, ShowsTheCurrentSchemeAndSwitchesSchemes)
{
    withWindow([&](PrintSettingsWindow &w) {
        EXPECT_EQ(QStringLiteral("许可证打印参数设置"), w.windowTitle());
        EXPECT_TRUE(w.findChild<QRadioButton *>(QStringLiteral("方案一"))->isChecked());
        EXPECT_EQ(QStringLiteral("62"), w.box(QStringLiteral("许可证号顶边"))->text());
        EXPECT_EQ(QStringLiteral("272"), w.box(QStringLiteral("终止日左边"))->text());
        EXPECT_EQ(QStringLiteral("黑体,16"), labelText(w, QStringLiteral("编号部分字体")));
        EXPECT_EQ(QStringLiteral("宋体,16"), labelText(w, QStringLiteral("正文部分字体")));
        auto *overlay = w.findChild<QCheckBox *>(QStringLiteral("编号是否套打"));
        EXPECT_FALSE(overlay->isChecked());
        EXPECT_EQ(QStringLiteral("整体打印模式"), overlay->text());
        EXPECT_FALSE(w.box(QStringLiteral("许可证号左边1"))->isEnabled());
        EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("提示"))
                            ->text()
                            .contains(QStringLiteral("请在退出前选择正本参数")));

        // Choosing a scheme updates both the state's scheme name and the current scheme at once,
        // and relabels the boxes for that scheme.
        click<QRadioButton>(w, QStringLiteral("副本参数"));
        EXPECT_EQ(QStringLiteral("副本参数"), context->state.printSchemeName);
        EXPECT_EQ(QStringLiteral("副本参数"), context->state.currentPrintScheme.name);
        EXPECT_EQ(QStringLiteral("40"), w.box(QStringLiteral("许可证号顶边"))->text());
        EXPECT_EQ(QStringLiteral("上边距2"), labelText(w, QStringLiteral("起止时间顶边标签")));
        EXPECT_EQ(QStringLiteral("上边距1"), labelText(w, QStringLiteral("发证备注左边标签")));
        EXPECT_EQ(QStringLiteral("地区代码左边距"), labelText(w, QStringLiteral("许可证号左边标签")));
        EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("备注"))->isHidden());

        click<QRadioButton>(w, QStringLiteral("正本参数"));
        EXPECT_EQ(QStringLiteral("正本参数"), context->state.printSchemeName);
        // "正本参数" is stored with overlay on, which enables the second and third number boxes and
        // shows "备注".
        EXPECT_TRUE(overlay->isChecked());
        EXPECT_EQ(QStringLiteral("套打模式"), overlay->text());
        EXPECT_TRUE(w.box(QStringLiteral("许可证号左边2"))->isEnabled());
        EXPECT_EQ(QStringLiteral("上边距"), labelText(w, QStringLiteral("起止时间顶边标签")));
        EXPECT_EQ(QStringLiteral("地区简称左边距"), labelText(w, QStringLiteral("许可证号左边标签")));
        EXPECT_FALSE(w.findChild<QLabel *>(QStringLiteral("备注"))->isHidden());

        click<QRadioButton>(w, QStringLiteral("方案四"));
        EXPECT_EQ(QStringLiteral("楷体_GB2312,16"), labelText(w, QStringLiteral("正文部分字体")));
    });
    // Choosing is enough to make the scheme current; the settings learn it at exit or on save.
    EXPECT_EQ(QStringLiteral("方案四"), context->state.currentPrintScheme.name);
    // Nothing was saved, so no log text is expected.
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(PrintSettingsWindowTest, OverlaySwitchChangesOnlyTheWindowUntilSaved)
{
    withWindow([&](PrintSettingsWindow &w) {
        // Toggling overlay relabels the box and enables the extra number columns, but leaves the
        // current scheme and the stored row unchanged until a save.
        click<QCheckBox>(w, QStringLiteral("编号是否套打"));
        EXPECT_EQ(QStringLiteral("套打模式"), w.findChild<QCheckBox *>(QStringLiteral("编号是否套打"))->text());
        EXPECT_TRUE(w.box(QStringLiteral("许可证号左边1"))->isEnabled());
        EXPECT_FALSE(context->state.currentPrintScheme.overlay);
    });
    EXPECT_FALSE(storedScheme(QStringLiteral("方案一")).overlay);
}

TEST_F(PrintSettingsWindowTest, SaveWritesTheRowTheSettingsAndTheLog)
{
    withWindow(
            [&](PrintSettingsWindow &w) {
                click<QRadioButton>(w, QStringLiteral("正本参数"));
                // The three "设置..." buttons are expected in the order number, body, date; index 1
                // is the body font and index 2 the date font.
                const QList<QPushButton *> fontButtons = w.findChildren<QPushButton *>(QStringLiteral("设置..."));
                ASSERT_EQ(3, fontButtons.size());
                QTest::mouseClick(fontButtons.at(1), Qt::LeftButton);
                EXPECT_EQ(QStringLiteral("AR PL UKai CN,20"), labelText(w, QStringLiteral("正文部分字体")));
                EXPECT_EQ(QStringLiteral("AR PL UKai CN"), context->state.currentPrintScheme.bodyFont);
                QTest::mouseClick(fontButtons.at(2), Qt::LeftButton); // cancelled: the date font stays
                EXPECT_EQ(QStringLiteral("宋体,16"), labelText(w, QStringLiteral("时间部分字体")));

                click<QCheckBox>(w, QStringLiteral("编号是否套打"));
                w.box(QStringLiteral("单位名称顶边"))->setText(QStringLiteral("95"));
                // The surrounding spaces must be tolerated; the stored value is 275.
                w.box(QStringLiteral("终止日左边"))->setText(QStringLiteral(" 275 "));
                click<QPushButton>(w, QStringLiteral("保存"));
            },
            [&] {
                // These answer the two font dialogs in click order: the first returns a font, the
                // second (nullopt) is cancelled.
                prompter.expectFont(QFont(QStringLiteral("AR PL UKai CN"), 20));
                prompter.expectFont(std::nullopt);
                prompter.expectMessage(QStringLiteral("参数保存成功"), Prompter::Answer::Ok, Prompter::tipTitle());
            });
    const PrintScheme stored = storedScheme(QStringLiteral("正本参数"));
    // The scheme starts with overlay on, so one click stores it off.
    EXPECT_FALSE(stored.overlay);
    EXPECT_EQ(QStringLiteral("AR PL UKai CN"), stored.bodyFont);
    EXPECT_EQ(20, stored.bodySize);
    EXPECT_EQ(QStringLiteral("宋体"), stored.dateFont);
    EXPECT_EQ(95, stored.position(QStringLiteral("单位名称顶边")));
    EXPECT_EQ(275, stored.position(QStringLiteral("终止日左边")));
    // A box left alone keeps its stored value.
    EXPECT_EQ(288, stored.position(QStringLiteral("许可证号左边2")));
    EXPECT_EQ(95, context->state.currentPrintScheme.position(QStringLiteral("单位名称顶边")));
    EXPECT_FALSE(context->state.currentPrintScheme.overlay);
    // Other schemes keep their rows.
    EXPECT_EQ(92, storedScheme(QStringLiteral("方案一")).position(QStringLiteral("单位名称顶边")));
    EXPECT_EQ(QStringLiteral("正本参数"),
              context->settings.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")));
    // Exactly one log entry is written per save.
    EXPECT_EQ(QStringList{QStringLiteral("将打印参加保存并更新为正本参数")}, logTexts());
}

TEST_F(PrintSettingsWindowTest, SaveWithABoxNotAWholeNumberChangesNothing)
{
    // Letters, an empty box, a decimal and quote-laden text must each be refused before anything
    // is written.
    const QString bad[]
            = {QStringLiteral("12a"), QString(), QStringLiteral("9.5"), QStringLiteral("1'; drop table 打印设置; --")};
    withWindow(
            [&](PrintSettingsWindow &w) {
                w.box(QStringLiteral("单位名称左边"))->setText(QStringLiteral("99"));
                for (const QString &text : bad) {
                    w.box(QStringLiteral("发证年左边"))->setText(text);
                    click<QPushButton>(w, QStringLiteral("保存"));
                }
            },
            [&] {
                // One failure message is expected per save attempt.
                for (qsizetype i = 0; i < std::size(bad); ++i)
                    prompter.expectMessage(QStringLiteral("参数保存失败"), Prompter::Answer::Ok, Prompter::tipTitle());
            });
    // The 99 typed into another box is not stored either, so a refused save writes none of the
    // boxes.
    EXPECT_EQ(170, storedScheme(QStringLiteral("方案一")).position(QStringLiteral("单位名称左边")));
    // No stray row is inserted into 打印设置 by a refused save.
    EXPECT_EQ(4, countRows(QStringLiteral("打印设置")));
    EXPECT_TRUE(context->settings.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")).isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
}

// The scheme's row and its log row are kept together or not at all.
TEST_F(PrintSettingsWindowTest, ASaveWhoseLogRowIsRefusedChangesNothing)
{
    // A trigger that aborts every insert into 历史记录 makes the log write fail partway through the
    // save.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral(
                         "create trigger refuse before insert on 历史记录 begin select raise(abort, 'refused'); end")));
    withWindow(
            [&](PrintSettingsWindow &w) {
                w.box(QStringLiteral("单位名称左边"))->setText(QStringLiteral("99"));
                click<QPushButton>(w, QStringLiteral("保存"));
            },
            [&] {
                prompter.expectMessage(QStringLiteral("参数保存失败"), Prompter::Answer::Ok, Prompter::tipTitle());
            });
    // The scheme row and the saved-scheme setting must show no trace of the refused save.
    EXPECT_EQ(170, storedScheme(QStringLiteral("方案一")).position(QStringLiteral("单位名称左边")));
    EXPECT_TRUE(context->settings.read(QStringLiteral("打印方案"), QStringLiteral("已保存方案")).isEmpty());
    EXPECT_TRUE(logTexts().isEmpty());
}

TEST_F(PrintSettingsWindowTest, CalibrationPrintsEachNameAtItsPosition)
{
    const QString pdf = m_dataDir.filePath(QStringLiteral("calibration.pdf"));
    withWindow(
            [&](PrintSettingsWindow &w) {
                click<QRadioButton>(w, QStringLiteral("副本参数"));
                w.box(QStringLiteral("法定人顶边"))->setText(QStringLiteral("83")); // tried before saving
                click<QPushButton>(w, QStringLiteral("测试打印"));
            },
            [&] {
                // The print dialog is accepted and its printer sent to a PDF file in the test's
                // data directory.
                prompter.expectPrinter(true, [&](QPrinter &printer) {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(pdf);
                });
            });
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(QStringLiteral("842 x 595 pts (A4)"), pdfPageSize(pdf));
    PrintScheme layout = storedScheme(QStringLiteral("副本参数"));
    // The expected marks apply the unsaved 83, so the test print must use the window's boxes
    // rather than the stored row.
    layout.setPosition(QStringLiteral("法定人顶边"), 83);
    QList<PrintItem> names;
    for (const PrintMark &mark : calibrationMarks(layout, true))
        names.append({mark.x, mark.y, QString(), 0, mark.label});
    const QStringList missing = itemsNotFound(names, pdfWords(pdf), 3.0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    // A test print does not save; the stored position stays 80.
    EXPECT_EQ(80, storedScheme(QStringLiteral("副本参数")).position(QStringLiteral("法定人顶边")));
}

} // namespace

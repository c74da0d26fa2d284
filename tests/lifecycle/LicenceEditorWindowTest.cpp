/*
 * Drives LicenceEditorWindow through the EditorTest fixture. It covers how each editor mode
 * arranges buttons, issue kind, dates and fields; how a stored issue kind loads; how changing a
 * date recomputes the others; and when leaving a form with typed changes asks first. It also
 * covers the acceptance-number drop list and lookup, and the PickerWindow lists behind the 选择
 * buttons. The category, scope-note and legal-person pickers open as children of the editor and
 * are found with findChild. The nature and region pickers are modal and are met through
 * prompter.expectDialog. Pickers open at their buttons, except the legal-person one, which opens
 * at the height of the address box.
 */
#include <optional>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "support/EditorFixture.h"
#include "lifecycle/PickerWindow.h"
#include "store/Settings.h"

namespace {

// One row per mode: the expected save-button text, which controls are enabled or shown, the issue
// kind shown, and the three dates.
struct ModeCase
{
    const char *name;
    EditorMode mode;
    const char *saveText;
    bool saveEnabled;
    bool printEnabled;
    const char *kind;
    bool kindEnabled;
    bool datesEnabled;
    bool unitNameEnabled;
    bool acceptanceShown;
    QDate issue;
    QDate start;
    QDate end;
};

class ModeTest : public EditorTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ModeTest, ArrangesTheWindow)
{
    const ModeCase &c = GetParam();
    showOneLicence();
    auto w = editorIn(c.mode);
    EXPECT_EQ(QString::fromUtf8(c.saveText), button(*w, QStringLiteral("保存"))->text());
    EXPECT_EQ(c.saveEnabled, button(*w, QStringLiteral("保存"))->isEnabled());
    EXPECT_EQ(c.printEnabled, button(*w, QStringLiteral("打印许可证"))->isEnabled());
    EXPECT_EQ(c.printEnabled, button(*w, QStringLiteral("打印副本"))->isEnabled());
    // 继续录入 is disabled in every mode when the editor opens.
    EXPECT_FALSE(button(*w, QStringLiteral("继续录入"))->isEnabled());
    EXPECT_EQ(QString::fromUtf8(c.kind), issueKind(*w)->currentText());
    EXPECT_EQ(c.kindEnabled, issueKind(*w)->isEnabled());
    // datesEnabled is checked on 起始时间 only.
    EXPECT_EQ(c.datesEnabled, date(*w, QStringLiteral("起始时间"))->isEnabled());
    EXPECT_EQ(c.unitNameEnabled, edit(*w, QStringLiteral("单位名称"))->isEnabled());
    EXPECT_EQ(c.acceptanceShown, !edit(*w, QStringLiteral("受理号"))->isHidden());
    // The 查询 button is shown only in New mode.
    EXPECT_EQ(c.mode == EditorMode::New, !button(*w, QStringLiteral("查询"))->isHidden());
    EXPECT_EQ(c.issue, date(*w, QStringLiteral("发证日期"))->date());
    EXPECT_EQ(c.start, date(*w, QStringLiteral("起始时间"))->date());
    EXPECT_EQ(c.end, date(*w, QStringLiteral("终止时间"))->date());
    EXPECT_EQ(QStringLiteral("某县食品药品监督管理局"), edit(*w, QStringLiteral("发证机关"))->text());
    // New mode shows a number other than the stored one and * as the region. The other modes load
    // the stored licence's fields.
    if (c.mode == EditorMode::New) {
        EXPECT_EQ(QStringLiteral("某餐证字（2026）123456000002号"), edit(*w, QStringLiteral("许可证号"))->text());
        EXPECT_EQ(QStringLiteral("*"), edit(*w, QStringLiteral("所属区域"))->text());
    } else {
        EXPECT_EQ(QStringLiteral("某餐证字（2025）123456000001号"), edit(*w, QStringLiteral("许可证号"))->text());
        EXPECT_EQ(QStringLiteral("含凉菜"), scopeNote(*w)->toPlainText());
        EXPECT_EQ(QStringLiteral("城关镇"), edit(*w, QStringLiteral("所属区域"))->text());
        EXPECT_EQ(QStringLiteral("个体"), edit(*w, QStringLiteral("经济性质"))->text());
        EXPECT_EQ(QStringLiteral("12.5"), edit(*w, QStringLiteral("营业面积"))->text());
        EXPECT_EQ(QStringLiteral("2025001"), edit(*w, QStringLiteral("受理号"))->text());
    }
}

// kToday is the issue date shown by the New, Renew, Change and Reissue modes; 2029-03-04 is
// validityEnd(kToday, 3).
const QDate kToday(2026, 3, 5);
const QDate kIssued(2025, 3, 5);
// The stored licence's issue and end dates, kept by the modes that reuse the stored term.
const QDate kEnds(2028, 3, 4);

// Change keeps the stored start and end while showing kToday as the issue date, and Reissue does
// the same. Reissue and Reprint allow printing but not saving.
INSTANTIATE_TEST_SUITE_P(Modes, ModeTest,
                         ::testing::Values(ModeCase{"Issue", EditorMode::New, "新证保存", true, false, "新发", false,
                                                    true, true, true, kToday, kToday, QDate(2029, 3, 4)},
                                           ModeCase{"Modify", EditorMode::Modify, "修改保存", true, false, "新发", true,
                                                    true, true, true, kIssued, kIssued, kEnds},
                                           ModeCase{"Renew", EditorMode::Renew, "延续保存", true, false, "延续", false,
                                                    true, false, true, kToday, kToday, QDate(2029, 3, 4)},
                                           ModeCase{"Change", EditorMode::Change, "变更保存", true, false, "变更",
                                                    false, false, true, true, kToday, kIssued, kEnds},
                                           ModeCase{"Cancel", EditorMode::Cancel, "注销登记", true, false, "注销",
                                                    false, true, true, false, kIssued, kIssued, kEnds},
                                           ModeCase{"Reissue", EditorMode::Reissue, "保存", false, true, "补发", false,
                                                    false, false, true, kToday, kIssued, kEnds},
                                           ModeCase{"Reprint", EditorMode::Reprint, "保存", false, true, "新发", false,
                                                    false, false, false, kIssued, kIssued, kEnds}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorTest, UnknownOrCancelledKindLoadsAsNewIssue)
{
    showOneLicence();
    // Writes kind into 发证备注 of every stored row, here the one licence, before each editor opens.
    const auto storeKind = [this](const QString &kind) {
        ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("update 发证数据 set 发证备注=?"), {kind}));
    };
    // 注销, an unknown kind and an empty value all select the combo's first entry; 补发 below loads as
    // itself.
    for (const QString &kind : {QStringLiteral("注销"), QStringLiteral("其他"), QString()}) {
        storeKind(kind);
        auto w = editorIn(EditorMode::Modify);
        EXPECT_EQ(0, issueKind(*w)->currentIndex()) << kind.toStdString();
    }
    storeKind(QStringLiteral("补发"));
    EXPECT_EQ(QStringLiteral("补发"), issueKind(*editorIn(EditorMode::Modify))->currentText());
}

TEST_F(EditorTest, ChangingStartOrIssueDateRecomputesTheOthers)
{
    context->state.validityYears = 4;
    auto w = editorIn(EditorMode::New);
    const struct
    {
        const char *box;
        QDate chosen;
        int years;
        QDate end;
    } cases[] = {{"起始时间", QDate(2016, 1, 1), 4, QDate(2019, 12, 31)},
                 {"起始时间", QDate(2015, 3, 5), 4, QDate(2019, 3, 4)},
                 {"发证日期", QDate(2016, 2, 29), 1, QDate(2017, 2, 27)}};
    for (const auto &c : cases) {
        // The years are read when a date changes, not only when the editor opens, so each case
        // sets its own value first.
        context->state.validityYears = c.years;
        // Setting either the start or the issue date sets both to the chosen day and recomputes
        // the end; for example, 2016-01-01 with 4 years ends on 2019-12-31.
        date(*w, QString::fromUtf8(c.box))->setDate(c.chosen);
        EXPECT_EQ(c.chosen, date(*w, QStringLiteral("发证日期"))->date()) << c.box;
        EXPECT_EQ(c.chosen, date(*w, QStringLiteral("起始时间"))->date()) << c.box;
        EXPECT_EQ(c.end, date(*w, QStringLiteral("终止时间"))->date()) << c.box;
    }
}

// Esc and the close box never throw away a half-typed licence without asking; "返回" closes as it always did.
TEST_F(EditorTest, LeavingAFormWithChangesAsksFirst)
{
    enum class Leave { Escape, CloseBox, Back };
    const QString question = QStringLiteral("录入的内容还没有保存，确定要关闭吗？");
    const struct
    {
        const char *name;
        bool typed;
        Leave leave;
        std::optional<bool> answer; // the question's answer, when it is asked
        bool staysOpen;
    } cases[] = {
            {"UntouchedEscape", false, Leave::Escape, std::nullopt, false},
            {"UntouchedCloseBox", false, Leave::CloseBox, std::nullopt, false},
            {"TypedEscapeNo", true, Leave::Escape, false, true},
            {"TypedEscapeYes", true, Leave::Escape, true, false},
            {"TypedCloseBoxNo", true, Leave::CloseBox, false, true},
            {"TypedBack", true, Leave::Back, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = editorIn(EditorMode::New);
        // Shown so that isVisible tells whether leaving closed it.
        w->show();
        if (c.typed)
            edit(*w, QStringLiteral("单位名称"))->insert(QStringLiteral("西街面馆"));
        // With no answer set, no question is expected, so the untouched and 返回 cases must close
        // without asking.
        if (c.answer)
            prompter.expectQuestion(question, *c.answer, Prompter::tipTitle());
        switch (c.leave) {
        case Leave::Escape:
            // Escape is sent to the unit-name box that holds the typed text.
            QTest::keyClick(edit(*w, QStringLiteral("单位名称")), Qt::Key_Escape);
            break;
        case Leave::CloseBox:
            w->close();
            break;
        case Leave::Back:
            button(*w, QStringLiteral("返回"))->click();
            break;
        }
        EXPECT_EQ(c.staysOpen, w->isVisible());
        // Checks this round's prompter expectations before the next case opens a fresh editor.
        prompter.verify();
    }
}

TEST_F(EditorTest, AcceptanceDropListAndLookUpTakeTheApplicantOver)
{
    // Two applications are 未办结 and one is 已办结; only the first two reach the drop list.
    for (const auto &[number, applicant, state] : {std::tuple{"2026001", "东街饭店", "未办结"},
                                                   {"2026002", "西街饭店", "已办结"},
                                                   {"2026003", "南街饭店", "未办结"}}) {
        ASSERT_EQ(1, context->database.executeStatement(
                             QStringLiteral("insert into 受理信息(受理编号,申请人,地址,法定人,法定人联系,办结标志) "
                                            "values (?,?,'城关镇南街3号','王五','0123-1111111',?)"),
                             {QString::fromUtf8(number), QString::fromUtf8(applicant), QString::fromUtf8(state)}));
    }
    auto w = editorIn(EditorMode::New);
    w->show();
    QLineEdit *box = edit(*w, QStringLiteral("受理号"));
    auto *list = w->findChild<QListWidget *>(QStringLiteral("列表框受理号"));
    ASSERT_TRUE(list->isHidden());

    // Double-clicking the acceptance box shows the list.
    QTest::mouseDClick(box, Qt::LeftButton);
    ASSERT_FALSE(list->isHidden());
    // 2026002 is left out, so the list holds 2026001 and 2026003.
    ASSERT_EQ(2, list->count());
    EXPECT_EQ(QStringLiteral("2026001"), list->item(0)->text());
    // Double-clicking an item copies its number into the box and hides the list.
    emit list->itemDoubleClicked(list->item(1));
    EXPECT_EQ(QStringLiteral("2026003"), box->text());
    EXPECT_TRUE(list->isHidden());

    // 查询 copies the applicant's name, address, legal person and phone from the matching acceptance
    // row.
    button(*w, QStringLiteral("查询"))->click();
    EXPECT_EQ(QStringLiteral("南街饭店"), edit(*w, QStringLiteral("单位名称"))->text());
    EXPECT_EQ(QStringLiteral("城关镇南街3号"), edit(*w, QStringLiteral("单位地址"))->text());
    EXPECT_EQ(QStringLiteral("王五"), edit(*w, QStringLiteral("法定人"))->text());
    EXPECT_EQ(QStringLiteral("0123-1111111"), edit(*w, QStringLiteral("联系电话"))->text());

    // An unknown number leaves the form as it was.
    box->setText(QStringLiteral("无此编号"));
    button(*w, QStringLiteral("查询"))->click();
    EXPECT_EQ(QStringLiteral("南街饭店"), edit(*w, QStringLiteral("单位名称"))->text());

    QTest::mouseDClick(box, Qt::LeftButton);
    // A press on the box while the list is open hides the list.
    QTest::mousePress(box, Qt::LeftButton);
    EXPECT_TRUE(list->isHidden());
}

class PickerTest : public EditorTest
{
protected:
    // Clicks 选择 plus the picker's name. findChild then returns the PickerWindow child of the
    // editor, or null if none opened.
    PickerWindow *openNonModal(LicenceEditorWindow &w, const QString &name)
    {
        button(w, QStringLiteral("选择") + name)->click();
        return w.findChild<PickerWindow *>();
    }
    static QStringList entries(PickerWindow &p)
    {
        QStringList texts;
        for (int i = 0; i < p.list()->count(); ++i)
            texts << p.list()->item(i)->text();
        return texts;
    }
    // Finds the item by its exact text and emits itemDoubleClicked for it.
    static void choose(PickerWindow &p, const QString &text)
    {
        const QList<QListWidgetItem *> items = p.list()->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << text.toStdString();
        emit p.list()->itemDoubleClicked(items.first());
    }
};

TEST_F(PickerTest, ScopeNoteComposesAndStaysOpenUntilAnotherWindowIsActive)
{
    auto w = editorIn(EditorMode::New);
    w->show();
    QPointer<PickerWindow> picker = openNonModal(*w, QStringLiteral("范围备注"));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(scopeNote(*w)->toPlainText().isEmpty()) << "the note is composed afresh";
    EXPECT_FALSE(entries(*picker).contains(QString())) << "empty 备注 values are skipped";
    choose(*picker, QStringLiteral("含凉菜"));
    choose(*picker, QStringLiteral("现榨饮料"));
    // Choices are joined with 、 in the order picked, and the picker stays open between them.
    EXPECT_EQ(QStringLiteral("含凉菜、现榨饮料"), scopeNote(*w)->toPlainText());
    ASSERT_TRUE(picker && picker->isVisible());

    // Making another window active closes the picker. Flushing events and deferred deletes lets
    // that take effect, and the QPointer turns null if the picker was deleted.
    QApplication::setActiveWindow(picker);
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(picker && picker->isVisible());
}

TEST_F(PickerTest, LegalPersonAddsTheRoleAndListsEmptyValues)
{
    // Adds an empty 负责人 row, which this picker lists, unlike the category and scope-note pickers.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral("insert into 负责人(负责人) values ('')")));
    auto w = editorIn(EditorMode::New);
    w->show();
    edit(*w, QStringLiteral("法定人"))->setText(QStringLiteral("李四"));
    QPointer<PickerWindow> picker = openNonModal(*w, QStringLiteral("法定人"));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(entries(*picker).contains(QString()));
    // At the "..." button's left, at the height of the address box, wherever the editor stands.
    EXPECT_EQ(QPoint(button(*w, QStringLiteral("选择法定人"))->mapToGlobal(QPoint()).x(),
                     edit(*w, QStringLiteral("单位地址"))->mapToGlobal(QPoint()).y()),
              picker->pos());
    choose(*picker, QStringLiteral("负责人"));
    // The chosen role is appended in full-width brackets to the name already typed, 李四.
    EXPECT_EQ(QStringLiteral("李四（负责人）"), edit(*w, QStringLiteral("法定人"))->text());
    EXPECT_FALSE(picker && picker->isVisible());
}

TEST_F(PickerTest, CategorySkipsEmptyValuesAndCloses)
{
    auto w = editorIn(EditorMode::New);
    w->show();
    QPointer<PickerWindow> picker = openNonModal(*w, QStringLiteral("许可类别"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(11, entries(*picker).size());
    // Choosing replaces the category text and closes the picker.
    choose(*picker, QStringLiteral("快餐店"));
    EXPECT_EQ(QStringLiteral("快餐店"), edit(*w, QStringLiteral("许可类别"))->text());
    EXPECT_FALSE(picker && picker->isVisible());
}

TEST_F(PickerTest, NatureAndRegionPickersAreModal)
{
    // The four inserted rows give two entries: the empty row and the repeated 城关镇 are dropped.
    ASSERT_EQ(1, context->database.executeStatement(QStringLiteral(
                         "insert into 所属区域(所属区域) values ('城关镇'),(''),('城关镇'),('新城乡')")));
    auto w = editorIn(EditorMode::New);
    // Registered before the click, because the modal picker runs inside it.
    prompter.expectDialog<PickerWindow>([](PickerWindow &p) {
        EXPECT_EQ(QStringList({QStringLiteral("城关镇"), QStringLiteral("新城乡")}), entries(p));
        choose(p, QStringLiteral("新城乡"));
    });
    button(*w, QStringLiteral("选择所属区域"))->click();
    EXPECT_EQ(QStringLiteral("新城乡"), edit(*w, QStringLiteral("所属区域"))->text());

    prompter.expectDialog<PickerWindow>([](PickerWindow &p) { choose(p, QStringLiteral("股份制")); });
    button(*w, QStringLiteral("选择经济性质"))->click();
    EXPECT_EQ(QStringLiteral("股份制"), edit(*w, QStringLiteral("经济性质"))->text());
}

// The editor stands centred on a wide screen, not at the screen's corner: each picker still opens at its button.
TEST_F(PickerTest, PickersOpenAtTheirButtonsWhereverTheEditorStands)
{
    auto w = editorIn(EditorMode::New);
    // Moves the editor away from the screen corner, so the position checks depend on the buttons'
    // global positions.
    w->move(283, 134);
    w->show();
    for (const QString &name : {QStringLiteral("经济性质"), QStringLiteral("所属区域")}) {
        SCOPED_TRACE(name.toStdString());
        QPushButton *dots = button(*w, QStringLiteral("选择") + name);
        prompter.expectDialog<PickerWindow>([dots](PickerWindow &p) {
            EXPECT_EQ(dots->mapToGlobal(QPoint()), p.pos());
            // reject closes the modal picker without a choice.
            p.reject();
        });
        dots->click();
    }
    // These two pickers are not modal and are found as children of the editor.
    for (const QString &name : {QStringLiteral("许可类别"), QStringLiteral("范围备注")}) {
        SCOPED_TRACE(name.toStdString());
        QPointer<PickerWindow> picker = openNonModal(*w, name);
        ASSERT_TRUE(picker);
        EXPECT_EQ(button(*w, QStringLiteral("选择") + name)->mapToGlobal(QPoint()), picker->pos());
        picker->close();
        // Deferred deletes are flushed so that a closed picker which deletes itself is gone before
        // the next openNonModal looks for one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A new database has no regions to offer; the regions of the register are offered until the list is kept.
TEST_F(PickerTest, RegionPickerOffersTheRegionsOfTheRegister)
{
    const QStringList regions = {QStringLiteral("新城乡"), QStringLiteral("城关镇"), QStringLiteral("新城乡")};
    for (int i = 0; i < regions.size(); ++i) {
        LicenceRecord l = testLicence(QStringLiteral("单位%1").arg(i),
                                      QStringLiteral("某餐证字（2025）12345600000%1号").arg(i));
        l.region = regions.at(i);
        insertLicence(l);
    }
    // The 所属区域 lookup table starts empty, so the picker must draw on the licences' regions.
    ASSERT_EQ(0, countRows(QStringLiteral("所属区域")));
    auto w = editorIn(EditorMode::New);
    prompter.expectDialog<PickerWindow>([](PickerWindow &p) {
        // The three stored regions give two entries, with 新城乡 listed once.
        EXPECT_EQ(QStringList({QStringLiteral("城关镇"), QStringLiteral("新城乡")}), entries(p));
        choose(p, QStringLiteral("城关镇"));
    });
    button(*w, QStringLiteral("选择所属区域"))->click();
    EXPECT_EQ(QStringLiteral("城关镇"), edit(*w, QStringLiteral("所属区域"))->text());

    // Values kept in the lookup list come first; the register adds what the list lacks.
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("insert into 所属区域(所属区域) values ('西关镇'),('新城乡')")));
    prompter.expectDialog<PickerWindow>([](PickerWindow &p) {
        // The lookup values 西关镇 and 新城乡 come first in their stored order. The register adds only
        // 城关镇, and 新城乡 is not repeated.
        EXPECT_EQ(QStringList({QStringLiteral("西关镇"), QStringLiteral("新城乡"), QStringLiteral("城关镇")}),
                  entries(p));
        p.reject();
    });
    button(*w, QStringLiteral("选择所属区域"))->click();
}

} // namespace

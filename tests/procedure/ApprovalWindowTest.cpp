#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "ApprovalTestSupport.h"
#include "ProcedureWindowTest.h"
#include "app/MainWindow.h"
#include "procedure/ApprovalWindow.h"
#include "support/OfficeReading.h"

namespace {

using D = ApprovalFixtureData;

const QString kNoApplication = QStringLiteral("请输入或选择受理号，查询后再继续...");
const QString kGrantQuestion = QStringLiteral("准备许可决定打印前，需将准备许可的受理信息在发证窗口导入并保存，在本窗口"
                                              "需选择已经发证查询并导入数据方可继续，继续吗？");
const QString kAuthority = QStringLiteral("某县食品药品监督管理局");

const std::pair<const char *, const char *> kCounters[]
        = {{"编辑框审批字", "许可审批字"}, {"编辑框审批号", "许可审批号"}, {"编辑框许可字", "准予许可字"},
           {"编辑框许可号", "准予许可号"}, {"编辑框不许字", "不予许可字"}, {"编辑框不许号", "不予许可号"},
           {"编辑框回执字", "回执字"},     {"编辑框回执号", "回执号"}};
const std::pair<const char *, const char *> kAuthorities[]
        = {{"编辑框复议一", "复议机关一"}, {"编辑框复议二", "复议机关二"}, {"编辑框诉讼", "诉讼机关"}};

class ApprovalWindowTest : public ProcedureWindowTest
{
protected:
    void SetUp() override
    {
        ProcedureWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(
                storeApplications(context->database, [this](const LicenceRecord &l) { insertLicence(l); }));
    }

    void writeCounters()
    {
        const char *values[] = {"（2026）审", "5", "（2026）", "31", "（2026）不", "3", "（2013）", "172"};
        int i = 0;
        for (const auto &[box, key] : kCounters)
            ASSERT_TRUE(context->settings.write(QStringLiteral("审批管理"), QString::fromUtf8(key),
                                                QString::fromUtf8(values[i++])));
    }

    static QPlainTextEdit *textBox(QWidget &w, const char *name)
    {
        return control<QPlainTextEdit>(w, QString::fromUtf8(name));
    }
    // Key by key, as a clerk types (QTest::keyClicks knows only ASCII).
    static void type(QWidget *widget, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Types the number and looks it up with Enter, under the state given.
    static void lookUp(ApprovalWindow &w, const QString &number, const char *state = "已发证")
    {
        click(w, QString::fromUtf8(state));
        QLineEdit *box = control(w, QStringLiteral("编辑框受理号"));
        type(box, number);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void doubleClickListItem(ApprovalWindow &w, const QString &number)
    {
        QListWidget *list = w.numberList();
        QCoreApplication::processEvents(); // the list lays its items out once shown
        const QList<QListWidgetItem *> items = list->findItems(number, Qt::MatchExactly);
        ASSERT_EQ(1, items.size());
        const QPoint at = list->visualItemRect(items.first()).center();
        doubleClick(list->viewport(), at);
    }
    // A double click as the window system delivers it: a click, then the second press as a double click.
    static void doubleClick(QWidget *widget, QPoint at = QPoint())
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    }
};

TEST_F(ApprovalWindowTest, OpensFromTheMenuWithItsSettingsAndTheOpenApplications)
{
    ASSERT_NO_FATAL_FAILURE(writeCounters());
    for (const auto &[box, key] : kAuthorities)
        ASSERT_TRUE(context->settings.write(QStringLiteral("复议诉讼"), QString::fromUtf8(key),
                                            QString::fromUtf8(key) + QStringLiteral("名")));
    auto main = startMainWindow();
    ASSERT_TRUE(main);
    prompter.expectDialog<ApprovalWindow>([&](ApprovalWindow &w) {
        EXPECT_EQ(QStringLiteral("审批窗口"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("（2026）审"), text(w, QStringLiteral("编辑框审批字")));
        EXPECT_EQ(QStringLiteral("172"), text(w, QStringLiteral("编辑框回执号")));
        for (const auto &[box, key] : kAuthorities)
            EXPECT_EQ(QString::fromUtf8(key) + QStringLiteral("名"), text(w, QString::fromUtf8(box)));
        EXPECT_EQ(QStringLiteral("（2026）第31号"), text(w, QStringLiteral("编辑框文书号")));
        EXPECT_EQ(kAuthority + QStringLiteral("许可室"), text(w, QStringLiteral("编辑框地点")));
        EXPECT_EQ(QStringLiteral("《准予许可决定》"), text(w, QStringLiteral("编辑框送达文件")));
        EXPECT_EQ(QStringLiteral("直接送达"), text(w, QStringLiteral("编辑框送达方式")));
        EXPECT_TRUE(control<QRadioButton>(w, QStringLiteral("未发证"))->isChecked());
        EXPECT_TRUE(control<QRadioButton>(w, QStringLiteral("准予许可并发证"))->isChecked());
        EXPECT_FALSE(control<QGroupBox>(w, QStringLiteral("不予许可事项"))->isEnabled());
        EXPECT_FALSE(w.numberList()->isVisible());
        ASSERT_EQ(1, w.numberList()->count());
        EXPECT_EQ(D::openNumber(), w.numberList()->item(0)->text());

        // The hint is the box's placeholder, never its text, in its own colour.
        QLineEdit *number = control(w, QStringLiteral("编辑框受理号"));
        EXPECT_EQ(QString(), number->text());
        EXPECT_EQ(QStringLiteral("输入编号，按回车键！"), number->placeholderText());
        EXPECT_EQ(QColor(128, 128, 255), number->palette().color(QPalette::PlaceholderText));
        for (const char *name :
             {"查询", "已发证", "不予行政许可", "日期框核查", "日期框审批决定", "日期框送达", "编辑框原由",
              "编辑框事项", "编辑框依据", "编辑框送达人", "编辑框送达备注", "保存文书编号", "保存复议诉讼",
              "许可审批表", "不予许可决定", "准予许可决定", "送达回执", "编辑框许可号加", "编辑框不许号减"})
            EXPECT_NE(nullptr, w.findChild<QWidget *>(QString::fromUtf8(name))) << name;

        click(w, QStringLiteral("不予行政许可"));
        EXPECT_EQ(QStringLiteral("（2026）不第3号"), text(w, QStringLiteral("编辑框文书号")));
        EXPECT_TRUE(control<QGroupBox>(w, QStringLiteral("不予许可事项"))->isEnabled());
        click(w, QStringLiteral("返回"));
    });
    main->action(QStringLiteral("许可审批"))->trigger();
}

// Each decision's spinner rebuilds "文书编号：" only while its decision is selected; "保存" keeps the eight counters
// and rebuilds it from what they say, and the other "保存" keeps the three bodies.
TEST_F(ApprovalWindowTest, CountersStepAndAreKept)
{
    ASSERT_NO_FATAL_FAILURE(writeCounters());
    ApprovalWindow w(*context);
    w.show();
    click(w, QStringLiteral("编辑框不许号加"));
    EXPECT_EQ(QStringLiteral("4"), text(w, QStringLiteral("编辑框不许号")));
    EXPECT_EQ(QStringLiteral("（2026）第31号"), text(w, QStringLiteral("编辑框文书号")));
    click(w, QStringLiteral("编辑框许可号减"));
    EXPECT_EQ(QStringLiteral("（2026）第30号"), text(w, QStringLiteral("编辑框文书号")));

    click(w, QStringLiteral("不予行政许可"));
    EXPECT_EQ(QStringLiteral("（2026）不第4号"), text(w, QStringLiteral("编辑框文书号")));
    click(w, QStringLiteral("编辑框许可号加"));
    EXPECT_EQ(QStringLiteral("（2026）不第4号"), text(w, QStringLiteral("编辑框文书号")));
    click(w, QStringLiteral("编辑框不许号加"));
    EXPECT_EQ(QStringLiteral("（2026）不第5号"), text(w, QStringLiteral("编辑框文书号")));

    setText(w, QStringLiteral("编辑框不许字"), QStringLiteral("（2027）"));
    setText(w, QStringLiteral("编辑框回执字"), QString());
    EXPECT_EQ(QStringLiteral("（2026）不第5号"), text(w, QStringLiteral("编辑框文书号"))) << "typing rebuilds nothing";
    click(w, QStringLiteral("保存文书编号"));
    EXPECT_EQ(QStringLiteral("（2027）第5号"), text(w, QStringLiteral("编辑框文书号")));
    for (const auto &[box, key] : kAuthorities)
        setText(w, QString::fromUtf8(box), QString::fromUtf8(key) + QStringLiteral("'新"));
    click(w, QStringLiteral("保存复议诉讼"));

    const auto setting = [this](const char *section, const char *key) {
        return context->settings.read(QString::fromUtf8(section), QString::fromUtf8(key));
    };
    EXPECT_EQ(QStringLiteral("31"), setting("审批管理", "准予许可号"));
    EXPECT_EQ(QStringLiteral("5"), setting("审批管理", "不予许可号"));
    EXPECT_EQ(QStringLiteral("（2027）"), setting("审批管理", "不予许可字"));
    EXPECT_FALSE(settingsText().contains(QStringLiteral("回执字"))) << "an empty box removes its key";
    EXPECT_EQ(QStringLiteral("复议机关二'新"), setting("复议诉讼", "复议机关二"));

    ApprovalWindow again(*context);
    for (const auto &[box, key] : kCounters)
        EXPECT_EQ(text(w, QString::fromUtf8(box)), text(again, QString::fromUtf8(box))) << box;
    for (const auto &[box, key] : kAuthorities)
        EXPECT_EQ(text(w, QString::fromUtf8(box)), text(again, QString::fromUtf8(box))) << box;
}

// The list shows on a double click in the number box and only fills the box; Enter, the keypad's Enter and "查询"
// load. The state buttons clear the boxes and list the other applications.
TEST_F(ApprovalWindowTest, NumbersAreChosenFromTheListAndLoadedOnEnter)
{
    ApprovalWindow w(*context);
    w.show();
    QLineEdit *number = control(w, QStringLiteral("编辑框受理号"));
    doubleClick(number);
    EXPECT_TRUE(w.numberList()->isVisible());
    ASSERT_NO_FATAL_FAILURE(doubleClickListItem(w, D::openNumber()));
    EXPECT_FALSE(w.numberList()->isVisible());
    EXPECT_EQ(D::openNumber(), number->text());
    EXPECT_EQ(QString(), text(w, QStringLiteral("编辑框申请人"))) << "chosen, not loaded";

    QTest::keyClick(number, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QStringLiteral("东街红星饭店"), text(w, QStringLiteral("编辑框申请人")));
    EXPECT_EQ(QStringLiteral("餐饮服务许可（新办）"), text(w, QStringLiteral("编辑框项目")));
    EXPECT_EQ(QDate(2026, 3, 2), date(w, QStringLiteral("日期框申请")));
    EXPECT_EQ(QDate(2026, 3, 3), date(w, QStringLiteral("日期框受理")));
    ASSERT_EQ(1, w.loadedValues().size());
    EXPECT_EQ(QString(), w.loadedValues().first().licenceNumber);

    click(w, QStringLiteral("已发证"));
    EXPECT_EQ(QString(), number->text());
    EXPECT_EQ(QString(), text(w, QStringLiteral("编辑框申请人")));
    EXPECT_EQ(QString(), text(w, QStringLiteral("编辑框项目")));
    ASSERT_EQ(2, w.numberList()->count());
    EXPECT_EQ(D::twiceIssuedNumber(), w.numberList()->item(1)->text());

    // Two licences on one number: the boxes show the last row, the list of values holds both.
    type(number, D::twiceIssuedNumber());
    click(w, QStringLiteral("查询"));
    ASSERT_EQ(2, w.loadedValues().size());
    EXPECT_EQ(QStringLiteral("某餐证字（2026）123456000058号"), w.loadedValues().first().licenceNumber);
    EXPECT_EQ(QStringLiteral("南街小吃"), text(w, QStringLiteral("编辑框申请人")));

    // A number that finds nothing changes no box, and nothing stays loaded.
    number->clear();
    type(number, QStringLiteral("（2026）第99号"));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("南街小吃"), text(w, QStringLiteral("编辑框申请人")));
    EXPECT_TRUE(w.loadedValues().isEmpty());
}

struct GuardCase
{
    const char *name;
    std::function<void(ApprovalWindow &)> after; // what happens after the look-up of the issued number
};

// A decision is produced only for the application the window loaded: the number box must still hold the number
// that was looked up and found. Otherwise both decisions say why and produce nothing.
TEST_F(ApprovalWindowTest, DecisionsNeedTheLoadedApplication)
{
    const GuardCase cases[] = {
            {"nothing looked up",
             [](ApprovalWindow &w) {
                 setText(w, QStringLiteral("编辑框受理号"), D::issuedNumber());
             }},
            {"the look-up found nothing",
             [](ApprovalWindow &w) {
                 lookUp(w, D::issuedNumber());
                 setText(w, QStringLiteral("编辑框受理号"), QString());
                 lookUp(w, QStringLiteral("（2026）第99号"));
             }},
            {"the number edited",
             [](ApprovalWindow &w) {
                 lookUp(w, D::issuedNumber());
                 QTest::keyClick(control(w, QStringLiteral("编辑框受理号")), Qt::Key_Backspace);
             }},
            {"another number chosen from the list",
             [](ApprovalWindow &w) {
                 lookUp(w, D::issuedNumber());
                 doubleClick(control(w, QStringLiteral("编辑框受理号")));
                 doubleClickListItem(w, D::twiceIssuedNumber());
             }},
            {"the state buttons cleared the boxes",
             [](ApprovalWindow &w) {
                 lookUp(w, D::issuedNumber());
                 click(w, QStringLiteral("已发证"));
             }},
            {"the same number typed again after the boxes were cleared",
             [](ApprovalWindow &w) {
                 lookUp(w, D::issuedNumber());
                 click(w, QStringLiteral("未发证"));
                 click(w, QStringLiteral("已发证"));
                 type(control(w, QStringLiteral("编辑框受理号")), D::issuedNumber());
             }},
            {"only spaces",
             [](ApprovalWindow &w) {
                 setText(w, QStringLiteral("编辑框受理号"), QStringLiteral("  "));
             }},
    };
    for (const GuardCase &c : cases) {
        SCOPED_TRACE(c.name);
        ApprovalWindow w(*context);
        w.show();
        c.after(w);
        prompter.expectQuestion(kGrantQuestion, true, Prompter::defaultTitle());
        prompter.expectMessage(kNoApplication, Prompter::Answer::Ok, Prompter::defaultTitle());
        click(w, QStringLiteral("准予许可决定"));
        click(w, QStringLiteral("不予行政许可"));
        prompter.expectMessage(kNoApplication, Prompter::Answer::Ok, Prompter::defaultTitle());
        click(w, QStringLiteral("不予许可决定"));
        EXPECT_FALSE(prompter.pending());
    }
    EXPECT_TRUE(office.shown.isEmpty());
    EXPECT_TRUE(produced().isEmpty());
}

// With the application loaded, each decision refuses the other's selection, and No to the grant's question stops it.
TEST_F(ApprovalWindowTest, EachDecisionNeedsItsSelection)
{
    ApprovalWindow w(*context);
    w.show();
    lookUp(w, D::issuedNumber());
    prompter.expectMessage(QStringLiteral("现在选择的是准予许可，不能使用这款文书"), Prompter::Answer::Ok,
                           Prompter::tipTitle());
    click(w, QStringLiteral("不予许可决定"));
    prompter.expectQuestion(kGrantQuestion, false);
    click(w, QStringLiteral("准予许可决定"));
    click(w, QStringLiteral("不予行政许可"));
    prompter.expectQuestion(kGrantQuestion, true);
    prompter.expectMessage(QStringLiteral("现在选择的是不准予许可，不能使用这款文书"), Prompter::Answer::Ok,
                           Prompter::tipTitle());
    click(w, QStringLiteral("准予许可决定"));
    EXPECT_TRUE(office.shown.isEmpty());
}

// The receipt names the decision chosen: 送达文件 follows the choice, unless the clerk has written another
// document there.
TEST_F(ApprovalWindowTest, TheDeliveredDocumentFollowsTheDecision)
{
    ApprovalWindow w(*context);
    w.show();
    click(w, QStringLiteral("不予行政许可"));
    EXPECT_EQ(QStringLiteral("《不予许可决定》"), text(w, QStringLiteral("编辑框送达文件")));
    click(w, QStringLiteral("准予许可并发证"));
    EXPECT_EQ(QStringLiteral("《准予许可决定》"), text(w, QStringLiteral("编辑框送达文件")));
    setText(w, QStringLiteral("编辑框送达文件"), QStringLiteral("《补正材料通知书》"));
    click(w, QStringLiteral("不予行政许可"));
    EXPECT_EQ(QStringLiteral("《补正材料通知书》"), text(w, QStringLiteral("编辑框送达文件")));
}

// The four documents of one issued application, and a grant decision made under "未发证", read by LibreOffice.
TEST_F(ApprovalWindowTest, TheDocumentsOpenInLibreOfficeWithTheirValues)
{
    ASSERT_NO_FATAL_FAILURE(writeCounters());
    ASSERT_TRUE(context->settings.write(QStringLiteral("复议诉讼"), QStringLiteral("复议机关一"),
                                        QStringLiteral("某县人民政府")));
    ApprovalWindow w(*context);
    w.show();
    lookUp(w, D::issuedNumber());
    setDate(w, QStringLiteral("日期框核查"), QDate(2026, 3, 9));
    setDate(w, QStringLiteral("日期框审批决定"), QDate(2026, 3, 12));
    click(w, QStringLiteral("许可审批表"));
    prompter.expectQuestion(kGrantQuestion, true);
    click(w, QStringLiteral("准予许可决定"));

    click(w, QStringLiteral("不予行政许可"));
    textBox(w, "编辑框原由")->setPlainText(QStringLiteral("经营场所与污染源距离不符合要求"));
    textBox(w, "编辑框事项")->setPlainText(QStringLiteral("《餐饮服务许可管理办法》第十一条"));
    textBox(w, "编辑框依据")->setPlainText(QStringLiteral("《中华人民共和国行政许可法》第三十八条第二款"));
    setText(w, QStringLiteral("编辑框复议二"), QStringLiteral("某市食品药品监督管理局"));
    setText(w, QStringLiteral("编辑框诉讼"), QStringLiteral("某县人民法院"));
    click(w, QStringLiteral("不予许可决定"));

    setText(w, QStringLiteral("编辑框送达文件"), QStringLiteral("《不予餐饮服务许可决定书》"));
    setText(w, QStringLiteral("编辑框送达人"), QStringLiteral("王五、赵六"));
    setDate(w, QStringLiteral("日期框送达"), QDate(2026, 3, 13));
    textBox(w, "编辑框送达备注")->setPlainText(QStringLiteral("申请人当场签收"));
    click(w, QStringLiteral("送达回执"));

    ApprovalWindow open(*context);
    open.show();
    lookUp(open, D::openNumber(), "未发证");
    prompter.expectQuestion(kGrantQuestion, true);
    click(open, QStringLiteral("准予许可决定"));

    ASSERT_EQ(5, office.shown.size());
    const std::optional<QStringList> texts = officeReading::documentTexts(office.shown);
    ASSERT_TRUE(texts);
    const auto expectIn = [](const QString &text, std::initializer_list<const char *> values, const char *document) {
        for (const char *value : values)
            EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << document << " lacks " << value;
        EXPECT_FALSE(text.contains(QStringLiteral("[p"))) << document;
    };
    expectIn(texts->at(0),
             {"编号：（2026）审第5号", "西街面馆", "餐饮服务许可（新办）", "2026年3月3日", "2026年3月4日",
              "2026年3月9日"},
             "approval form");
    expectIn(texts->at(1),
             {"（2026）第31号", "申请人：西街面馆", "西街面馆的法人", "西街面馆的地址", "13905921203", "361003",
              "你单位于2026年3月3日提出的餐饮服务许可（新办）申请（受理编号：（2026）第19号），本机关于2026年3月4日受"
              "理，并于2026年3月9日对你单位",
              "许可类别：小型餐馆", "许可证编号：某餐证字（2026）123456000057号", "某县食品药品监督管理局",
              "2026年3月12日"},
             "grant decision");
    expectIn(texts->at(2),
             {"（2026）不第3号", "西街面馆：", "因经营场所与污染源距离不", "符合要求，",
              "违反了《餐饮服务许可管理办法》第十一条的规定", "依据《中华人民共和国行政许可法》第三十八条第二款的规定",
              "向某县人民政府或者某市食品药品监督管理局申请行政复议", "向某县人民法院提起行政诉讼", "2026年3月12日"},
             "refusal decision");
    expectIn(texts->at(3),
             {"（2013）172号", "西街面馆", "《不予餐饮服务许可决定书》 （2026）不第3号", "某县食品药品监督管理局",
              "直接送达", "某县食品药品监督管理局许可室", "王五、赵六", "2026年3月13日", "申请人当场签收"},
             "delivery receipt");
    EXPECT_FALSE(texts->at(3).contains(QStringLiteral("（2013）第172号")));

    // Looked up under "未发证": the decision has no category and no licence number yet.
    const QString openGrant = texts->at(4);
    expectIn(openGrant, {"东街红星饭店", "（受理编号：（2026）第18号）"}, "grant decision under 未发证");
    QStringList lines = openGrant.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    EXPECT_TRUE(lines.contains(QStringLiteral("许可类别："))) << openGrant.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("许可证编号："))) << openGrant.toStdString();

    EXPECT_EQ(5, produced().size());
    EXPECT_TRUE(logTexts().isEmpty());
}

} // namespace

#include "support/VeskaroTest.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "app/LoginWindow.h"
#include "app/Startup.h"
#include "platform/Gbk.h"
#include "store/Operators.h"
#include "store/Schema.h"

QString VeskaroTest::programDir()
{
    return QStringLiteral(VESKARO_PROGRAM_DIR);
}

QString VeskaroTest::fixturePath(const QString &relative)
{
    return QStringLiteral(VESKARO_FIXTURES_DIR "/") + relative;
}

std::unique_ptr<AppContext> VeskaroTest::makeContext()
{
    AppPaths paths;
    paths.programDir = programDir();
    paths.dataDir = m_dataDir.path();
    return std::make_unique<AppContext>(paths, prompter, clock, shell, office);
}

void VeskaroTest::SetUp()
{
    ASSERT_TRUE(m_dataDir.isValid());
    context = makeContext();
    ASSERT_TRUE(openOfficeDatabase(*context));
    ASSERT_EQ(1, context->database.executeStatement(
                         QStringLiteral("insert into [基础信息](地区简称,行政区域代码,发证机关) values (?,?,?)"),
                         {QStringLiteral("某"), QStringLiteral("123456"), QStringLiteral("某县食品药品监督管理局")}));
    ASSERT_EQ(1, addOperator(context->database, QStringLiteral("张三"), QStringLiteral("123456")));
    AppState &state = context->state;
    state.operatorName = QStringLiteral("张三");
    state.operatorPasswordDigest = passwordDigest(QStringLiteral("123456"));
    loadBasicInfo(*context);
    loadTermSettings(*context);
    state.printSchemeName = QStringLiteral("方案一");
    loadPrintSchemeRow(context->mainRecordset, state.printSchemeName, state.currentPrintScheme);
}

void VeskaroTest::TearDown()
{
    prompter.verify();
}

void VeskaroTest::insertLicence(const TestLicence &l, const QString &table)
{
    const QString sql = QStringLiteral("insert into %1(%2) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                .arg(table, licenceColumns().join(QLatin1Char(',')));
    ASSERT_EQ(1, context->database.executeStatement(sql, {l.单位名称, l.许可证号, l.法定人, l.单位地址, l.许可类别,
                                                          l.范围备注, l.联系电话, l.发证日期, l.发证备注, l.起始时间,
                                                          l.终止时间, l.所属区域, l.单位性质, l.营业面积, l.受理编号}))
            << context->database.lastError().toStdString();
}

void VeskaroTest::insertLicences(int count, int first)
{
    context->database.beginTransaction();
    for (int i = first; i < first + count; ++i) {
        TestLicence l;
        l.单位名称 = QStringLiteral("单位%1").arg(i);
        l.许可证号 = QStringLiteral("某餐证字（2025）123456%1号").arg(i, 6, 10, QLatin1Char('0'));
        l.受理编号 = QStringLiteral("2025%1").arg(i, 4, 10, QLatin1Char('0'));
        insertLicence(l);
    }
    context->database.commitTransaction();
}

int VeskaroTest::countRows(const QString &table, const QString &where, const QVariantList &values)
{
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select count(*) as n from ") + table
                         + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                 values);
    const int n = static_cast<int>(rs.readInteger(QStringLiteral("n")));
    rs.closeQuery();
    return n;
}

QStringList VeskaroTest::logTexts()
{
    QStringList texts;
    Recordset rs(context->database);
    rs.openQuery(QStringLiteral("select 行为记录 from 历史记录 order by rowid"));
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        texts << rs.readText(QStringLiteral("行为记录"));
    rs.closeQuery();
    return texts;
}

QString VeskaroTest::settingsText() const
{
    QFile file(context->paths.settingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return gbk::decode(file.readAll());
}

std::unique_ptr<MainWindow> VeskaroTest::startMainWindow()
{
    auto window = std::make_unique<MainWindow>(*context);
    prompter.expectDialog<LoginWindow>([](LoginWindow &login) {
        login.passwordBox()->setText(QStringLiteral("123456"));
        login.loginButton()->click();
    });
    const bool started = window->start();
    EXPECT_TRUE(started);
    return started ? std::move(window) : nullptr;
}

std::unique_ptr<MainWindow> VeskaroTest::startRegister()
{
    auto window = startMainWindow();
    if (window)
        window->action(QStringLiteral("数据查询"))->trigger();
    return window;
}

#pragma once

#include <memory>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/AppContext.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDoubles.h"

// A licence row for tests; dates are whole days unless a time is given.
struct TestLicence
{
    QString 单位名称;
    QString 许可证号;
    QString 法定人 = QStringLiteral("张三");
    QString 单位地址 = QStringLiteral("城关镇东街1号");
    QString 许可类别 = QStringLiteral("小型餐馆");
    QString 范围备注 = QStringLiteral("含凉菜");
    QString 联系电话 = QStringLiteral("0123-4567890");
    QDateTime 发证日期 = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    QString 发证备注 = QStringLiteral("新发");
    QDateTime 起始时间 = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    QDateTime 终止时间 = QDateTime(QDate(2028, 3, 4), QTime(0, 0));
    QString 所属区域 = QStringLiteral("城关镇");
    QString 单位性质 = QStringLiteral("个体");
    QVariant 营业面积 = 80.0;
    QString 受理编号 = QStringLiteral("2025001");
};

// Every test gets a fresh data folder with a new database, the office's basic information and a logged-in
// operator ("张三", password "123456"), a fixed clock and recording doubles for the desktop.
class VeskaroTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh context on the same folders, as a restarted program would have; the database is not opened.
    std::unique_ptr<AppContext> makeContext();

    void insertLicence(const TestLicence &licence, const QString &table = QStringLiteral("发证数据"));
    // Licences named 单位N with numbers 某餐证字（2025）123456NNNNNN号, N from first to first + count − 1.
    void insertLicences(int count, int first = 1);
    int countRows(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QStringList logTexts();
    QString settingsText() const;

    static QString programDir();
    static QString fixturePath(const QString &relative);

    QTemporaryDir m_dataDir;
    ScriptedPrompter prompter;
    FixedClock clock;
    RecordingShell shell;
    RecordingOffice office;
    std::unique_ptr<AppContext> context;
};

// Readable test failures for Qt texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

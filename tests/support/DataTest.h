#pragma once

#include <memory>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "context/AppContext.h"
#include "store/LicenceRecord.h"
#include "support/QtPrinters.h"
#include "support/ScriptedMessages.h"
#include "support/TestDoubles.h"
#include "support/TestLicence.h"

// Every test gets a fresh data folder with a new database, the office's basic information and a logged-in
// operator ("张三", password "123456"), a fixed clock and recording doubles for the desktop. Builds without Qt
// Widgets, for the tests of the data layer; VeskaroTest adds the windows.
class DataTest : public ::testing::Test
{
public:
    static QString programDir();
    static QString fixturePath(const QString &relative);
    // Turns a database file of the program into one a newer version wrote: a column more, and the schema version
    // after this program's.
    static void makeNewerSchema(const QString &path);

protected:
    explicit DataTest(std::unique_ptr<ScriptedMessages> prompter = std::make_unique<ScriptedMessages>());

    ~DataTest() override;
    void SetUp() override;
    void TearDown() override;

    // A fresh context on the same folders, as a restarted program would have; the database is not opened.
    std::unique_ptr<AppContext> makeContext();

    void insertLicence(const LicenceRecord &licence, const QString &table = QStringLiteral("发证数据"));
    // Licences named 单位N with numbers 某餐证字（2025）123456NNNNNN号, N from first to first + count − 1.
    void insertLicences(int count, int first = 1);
    int countRows(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QStringList logTexts();
    QString settingsText() const;

    QTemporaryDir m_dataDir;

    // The server database the test works on when the tests run against the office's server; empty otherwise.
    QString m_serverDatabase;

private:
    std::unique_ptr<ScriptedMessages> m_prompter;

protected:
    ScriptedMessages &prompter;
    FixedClock clock;
    RecordingShell shell;
    RecordingOffice office;
    std::unique_ptr<AppContext> context;
};

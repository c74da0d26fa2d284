/*
 * Tests runSelfCheck in two ways: by pointing PATH at a directory that holds only stub scripts
 * named like the openers, and by downgrading a fresh database to schema version 1 before the check
 * runs. The first test loops over a table of cases and compares the exit code and the out and err
 * text of each. The second checks that after the run the file reports kSchemaVersion and the two
 * dropped tables exist again. Each run uses its own QTemporaryDir, so the data directory starts
 * empty.
 */
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "context/AppContext.h"
#include "store/Schema.h"

namespace {

// One case: a trace label, the program names to fake on PATH, and the exit code runSelfCheck must
// return.
struct Opener
{
    const char *name;
    QStringList programs; // on the PATH
    int exitCode;
};

// veskaro --check passes only where produced documents, lists and the manual can be opened the way the package
// means them to be: with xdg-open. LibreOffice alone still opens the documents, but the check names what is missing.
TEST(SelfCheck, NamesAMissingOpener)
{
    const Opener cases[] = {
            {"xdg-utils", {QStringLiteral("xdg-open"), QStringLiteral("soffice")}, 0},
            {"LibreOffice without xdg-utils", {QStringLiteral("soffice")}, 1},
            {"nothing to open files with", {}, 1},
    };
    // PATH is saved once and put back right after each runSelfCheck, before any expectation, so
    // the rest of the test process sees the real PATH again.
    const QByteArray savedPath = qgetenv("PATH");
    for (const Opener &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root per case keeps stubs of an earlier case off this case's PATH.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString bin = root.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        for (const QString &program : c.programs) {
            QFile script(QDir(bin).filePath(program));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // Each stub only exits 0; whether it exists and is executable on PATH is all that
            // differs between cases.
            script.write("#!/bin/sh\nexit 0\n");
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // PATH holds only the stub directory, so no installed program can stand in for a missing
        // one; the second case finds soffice but not xdg-open and must get 1.
        qputenv("PATH", QFile::encodeName(bin));
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        const int code = runSelfCheck(
                AppPaths{QStringLiteral(VESKARO_PROGRAM_DIR), root.filePath(QStringLiteral("data"))}, out, err);
        qputenv("PATH", savedPath);
        EXPECT_EQ(c.exitCode, code) << errText.toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(outText.contains(QStringLiteral("检查通过"))) << outText.toStdString();
        } else {
            // On failure err must name both the missing program and the package that provides it,
            // besides the failure text.
            EXPECT_TRUE(errText.contains(QStringLiteral("xdg-open"))) << errText.toStdString();
            EXPECT_TRUE(errText.contains(QStringLiteral("xdg-utils"))) << errText.toStdString();
            EXPECT_TRUE(errText.contains(QStringLiteral("检查未通过"))) << errText.toStdString();
        }
    }
}

// "veskaro --check" opens the database as the program does: a database of the version before gains the calendar
// and the change details, and its version says so.
TEST(SelfCheck, UpgradesADatabaseOfTheVersionBefore)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const AppPaths paths{QStringLiteral(VESKARO_PROGRAM_DIR), root.filePath(QStringLiteral("data"))};
    ASSERT_TRUE(createDatabase(paths.databaseFile(), QDate(2026, 3, 5)));
    // The QSqlDatabase handle goes out of scope before removeDatabase, since Qt warns when a
    // connection still in use is removed.
    const auto tablesOf = [&paths] {
        QStringList tables;
        const QString connection = QStringLiteral("self-check");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(paths.databaseFile());
            EXPECT_TRUE(db.open());
            tables = db.tables();
        }
        QSqlDatabase::removeDatabase(connection);
        return tables;
    };
    {
        // Downgrades the database by hand: drops both tables and sets user_version back to 1,
        // which schemaVersionOf reports below.
        const QString connection = QStringLiteral("version-one");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(paths.databaseFile());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("drop table 节假日")));
            ASSERT_TRUE(q.exec(QStringLiteral("drop table 修改明细")));
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version=1")));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    // These preconditions make sure the downgrade took, so the expectations after the run measure
    // the check's upgrade.
    ASSERT_EQ(1, schemaVersionOf(paths.databaseFile()));
    ASSERT_FALSE(tablesOf().contains(QStringLiteral("节假日")));

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    // The return code is not checked here; only the upgrade-failure text in err, the schema
    // version and the restored tables are.
    runSelfCheck(paths, out, err);
    EXPECT_FALSE(errText.contains(QStringLiteral("没能升级"))) << errText.toStdString();
    EXPECT_EQ(kSchemaVersion, schemaVersionOf(paths.databaseFile()));
    const QStringList tables = tablesOf();
    EXPECT_TRUE(tables.contains(QStringLiteral("节假日")));
    EXPECT_TRUE(tables.contains(QStringLiteral("修改明细")));
}

} // namespace

/*
 * Runs a legacy import from the user's side. It refuses when the live register is on a server,
 * asks for the old database file and looks for an old settings file beside it. It plans the
 * settings import, builds the new database behind a progress window, writes a report and shows its
 * summary. Only if the office agrees is the import committed, replacing the current database after
 * a backup; every stop before that leaves the current data unchanged.
 */
#include "legacy/LegacyImportFlow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "context/AppContext.h"
#include "legacy/DatabaseSwap.h"
#include "legacy/ImportProgressWindow.h"
#include "legacy/ImportReport.h"
#include "legacy/LegacyImport.h"
#include "legacy/SettingsImport.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"

LegacyImportFlow::LegacyImportFlow(Prompter &prompter, Clock &clock, QString dataDir, LicenceDatabase *live)
    : m_prompter(prompter)
    , m_clock(clock)
    , m_dataDir(std::move(dataDir))
    , m_live(live)
{}

bool LegacyImportFlow::run(QWidget *parent)
{
    // The import builds a database file; a register on the office's server takes one through --copy-to-server.
    if (m_live && m_live->onServer()) {
        m_prompter.inform(QStringLiteral("数据保存在数据库服务器上，不能在这里导入旧版数据。请在一台电脑上导入后，"
                                         "用“veskaro --copy-to-server”复制到服务器。"),
                          Prompter::tipTitle(), parent, Prompter::Icon::Warning);
        return false;
    }
    const QString file = m_prompter.openFileName(parent, QStringLiteral("选择旧版数据库"), QDir::homePath(),
                                                 QStringLiteral("旧版数据库 (*.mdb *.MDB);;所有文件 (*)"));
    if (file.isEmpty())
        return false;
    // The settings file found may be empty; importFile then imports the database alone.
    return importFile(file, findOldSettingsFile(file), parent);
}

bool LegacyImportFlow::importFile(const QString &database, const QString &settings, QWidget *parent)
{
    const QString unchanged = QStringLiteral("\n当前数据没有任何改动。");
    const auto failed = [&](const QString &text) {
        m_prompter.inform(QStringLiteral("导入失败：") + text + unchanged, title(), parent, Prompter::Icon::Critical);
        return false;
    };
    const QDateTime now = m_clock.now();
    const QString settingsFile = AppPaths{QString(), m_dataDir}.settingsFile();

    SettingsPlan plan;
    QString error;
    // The settings are planned first, so a bad settings file stops the import before any database
    // is built.
    if (!settings.isEmpty() && !planSettingsImport(settings, settingsFile, plan, &error))
        return failed(error);

    // Lives until the function returns, so its destructor removes any built file that was not
    // taken by the commit.
    LegacyImport importer(database, m_dataDir, now);
    {
        // Kept in its own scope, so the progress window closes before the report and the question
        // appear.
        ImportProgressWindow progress(parent);
        progress.show();
        importer.build([&](int done, int total, const QString &table) {
            const bool goOn = progress.step(done, total, table);
            if (m_observer)
                m_observer(progress, table);
            // The build stops if either step reports a stop or the window was cancelled.
            return goOn && !progress.wasCanceled();
        });
    }
    const ImportOutcome &outcome = importer.outcome();
    if (outcome.status == ImportOutcome::Status::Cancelled) {
        m_prompter.inform(QStringLiteral("导入已取消。") + unchanged, title(), parent);
        return false;
    }
    if (outcome.status != ImportOutcome::Status::Ready)
        return failed(outcome.error);

    const QString report = writeImportReport(outcome, plan, m_dataDir, now, &error);
    if (report.isEmpty())
        return failed(error);
    const QString question
            = importSummary(outcome, plan, report)
              + QStringLiteral("\n\n是否用导入的数据替换当前的数据？当前的数据库会先备份到backup文件夹。");
    // Declining removes the report as well, so the data folder is as it was before.
    if (!m_prompter.ask(question, title(), parent)) {
        // The data folder stays as it was, the report included.
        QFile::remove(report);
        return false;
    }

    // The backup path is kept for the caller; an empty one means there was no earlier database to
    // back up.
    const CommitResult commit = commitImport(importer, plan, m_dataDir, report, now, m_live);
    if (!commit.ok)
        return failed(commit.error);
    m_backup = commit.backup;

    QString done = QStringLiteral("导入完成。");
    if (!commit.backup.isEmpty())
        done += QStringLiteral("\n原来的数据库已备份为“%1”。").arg(QDir::toNativeSeparators(commit.backup));
    if (!commit.settingsError.isEmpty())
        done += QStringLiteral("\n但设置文件没有导入：%1").arg(commit.settingsError);
    done += QStringLiteral("\n导入报告：%1").arg(QDir::toNativeSeparators(report));
    if (!m_closingNote.isEmpty())
        done += QLatin1Char('\n') + m_closingNote;
    m_prompter.inform(done, title(), parent);
    return true;
}

#pragma once

#include <functional>

#include <QString>

class Clock;
class ImportProgressWindow;
class LicenceDatabase;
class Prompter;
class QWidget;

// The import as the office goes through it: choose the old database, watch the progress, read the summary and
// decide. Only a Yes backs up the live database and puts the new one in its place; No, a cancel or any failure
// leaves the data folder as it was.
class LegacyImportFlow
{
public:
    // live is the open connection on the live database, closed for the swap and reopened on the new file; it may
    // be null when nothing is open.
    LegacyImportFlow(Prompter &prompter, Clock &clock, QString dataDir, LicenceDatabase *live);

    // Asks for the old file (and takes the cyfw.ini beside it); true when the new database is in place.
    bool run(QWidget *parent);
    bool importFile(const QString &database, const QString &settings, QWidget *parent);

    // Tests see each step of the progress window.
    void setProgressObserver(std::function<void(ImportProgressWindow &, const QString &table)> observer)
    {
        m_observer = std::move(observer);
    }

    // A last line for the message that tells the import is done (what happens next).
    void setClosingNote(const QString &note) { m_closingNote = note; }

    const QString &backupPath() const { return m_backup; }

    static QString title() { return QStringLiteral("导入旧版数据"); }

private:
    Prompter &m_prompter;
    Clock &m_clock;
    QString m_dataDir;
    LicenceDatabase *m_live;
    QString m_backup;
    QString m_closingNote;
    std::function<void(ImportProgressWindow &, const QString &)> m_observer;
};

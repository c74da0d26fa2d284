/*
 * Platform doubles whose behaviour the tests set directly. FixedClock's time moves only when the
 * test sets or advances it. RecordingShell and RecordingOffice add each request to a public list
 * and answer with public flags, which a test can change to act out failures or missing
 * applications.
 */
#pragma once

#include <QStringList>

#include "platform/Clock.h"
#include "platform/Office.h"
#include "platform/Shell.h"

class FixedClock : public Clock
{
public:
    /* By default the clock stands at one fixed moment, so results that depend on the time repeat
       exactly. */
    explicit FixedClock(QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0)))
        : m_now(std::move(now))
    {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advanceSeconds(int seconds) { m_now = m_now.addSecs(seconds); }
    void advanceDays(int days) { m_now = m_now.addDays(days); }

private:
    QDateTime m_now;
};

class RecordingShell : public Shell
{
public:
    bool openFile(const QString &path) override
    {
        opened << path;
        /* Setting openResult to false makes every open request fail while still recording the
           path. */
        return openResult;
    }
    bool restartProgram() override
    {
        ++restarts;
        return true;
    }
    bool createDesktopShortcut(const QString &description) override
    {
        shortcuts << description;
        return true;
    }

    QStringList opened;
    QStringList shortcuts;
    int restarts = 0;
    bool openResult = true;
};

class RecordingOffice : public Office
{
public:
    /* Clearing wordProcessor or spreadsheet acts as if that application were not installed. */
    bool hasWordProcessor() const override { return wordProcessor; }
    bool hasSpreadsheet() const override { return spreadsheet; }
    bool showDocument(const QString &path) override
    {
        shown << path;
        return true;
    }

    bool wordProcessor = true;
    bool spreadsheet = true;
    QStringList shown;
};

#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

#include "store/DatabaseFiles.h"

class QLabel;
class QProgressBar;
class QWidget;

// Long work (copying or checking a database of hundreds of megabytes) on the user interface thread, with
// feedback while it runs: a busy cursor, the controls that could start more work disabled, and a progress bar that
// moves. Between the steps of the work the windows keep painting; what the user types or clicks meanwhile waits.
// Everything is put back when the object goes.
class LongWork
{
public:
    LongWork(QList<QWidget *> blocked, QProgressBar *bar = nullptr, QLabel *label = nullptr, const QString &text = {});
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // The report the work calls between its steps.
    Progress progress();

private:
    void report(qint64 done, qint64 total);

    QList<QPointer<QWidget>> m_blocked;
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_label;
    QElapsedTimer m_sincePaint;
};

#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "platform/Progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The window shown while long work runs on the user interface thread (an export, a backup, a compaction): what is
// being done, a bar of how far it has come, and "取消". It is modal, so the other windows take no input meanwhile,
// and the work's reports let it paint and take the click on "取消" (or Esc, or closing it); the next report then
// answers to stop, and the work leaves nothing half written.
//
//     WorkProgressWindow window(QStringLiteral("正在导出…"), parent);
//     const Outcome outcome = doTheWork(window.progress());
//     if (window.cancelled()) …
class WorkProgressWindow : public QDialog
{
    Q_OBJECT
public:
    // Shown at once.
    explicit WorkProgressWindow(const QString &text, QWidget *parent = nullptr);

    // The report for the work: updates the bar, lets the windows paint and take the click now and then; false once
    // the user cancelled.
    Progress progress();

    bool cancelled() const { return m_cancelled; }
    void setText(const QString &text);

    // Esc and closing the window cancel the work rather than hide the window.
    void reject() override;

private:
    bool report(qint64 done, qint64 total);
    void cancel();

    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QElapsedTimer m_sinceEvents;
    int m_shownValue = -1;
    bool m_cancelled = false;
};

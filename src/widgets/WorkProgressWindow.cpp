/*
 * A modal progress window driven by work on the interface thread through its Progress callback.
 * Each report sets a bar of 1000 steps, or a busy bar when the total is unknown, and lets events
 * run when the bar has moved a percent or 50 ms have passed, so clicks on 取消 are seen during the
 * work. Cancelling, whether by button, Esc or closing, sets a flag that every later report returns
 * as false.
 */
#include "widgets/WorkProgressWindow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The windows are served at least this often while the work runs, and whenever the bar has moved a step.
constexpr int kEventsEveryMs = 50;
constexpr int kBarSteps = 1000;
// Ten steps, one percent of the bar.
constexpr int kRepaintSteps = kBarSteps / 100;

} // namespace

WorkProgressWindow::WorkProgressWindow(const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_label(new QLabel(text, this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("进度"));
    setWindowTitle(QStringLiteral("请稍候"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(360);
    m_label->setObjectName(QStringLiteral("进度说明"));
    m_bar->setObjectName(QStringLiteral("进度条"));
    // A range of 0 … 0 shows a busy bar until a report brings a total.
    m_bar->setRange(0, 0);
    m_cancel->setObjectName(QStringLiteral("取消"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &WorkProgressWindow::cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    show();
    // Events run once so the window is painted before the work starts holding the thread.
    QCoreApplication::processEvents();
}

void WorkProgressWindow::setText(const QString &text)
{
    m_label->setText(text);
}

Progress WorkProgressWindow::progress()
{
    return [this](qint64 done, qint64 total) {
        return report(done, total);
    };
}

bool WorkProgressWindow::report(qint64 done, qint64 total)
{
    if (m_cancelled)
        return false;
    int value = -1;
    if (total > 0) {
        // 3 done of 7 gives 3 × 1000 / 7 = 428; a done above the total is clamped to the full 1000
        // steps.
        value = static_cast<int>(std::clamp<qint64>(done, 0, total) * kBarSteps / total);
        if (m_bar->maximum() != kBarSteps)
            m_bar->setRange(0, kBarSteps);
        m_bar->setValue(value);
    } else if (m_bar->maximum() != 0) {
        m_bar->setRange(0, 0);
    }
    // The bar counts as moved on the first value, after ten or more steps since the last one
    // shown, or on reaching the end.
    const bool moved = value >= 0 && (m_shownValue < 0 || value - m_shownValue >= kRepaintSteps || value == kBarSteps);
    if (moved || !m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventsEveryMs) {
        if (moved)
            m_shownValue = value;
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
    // A click on 取消 handled during processEvents above is reported by this very call.
    return !m_cancelled;
}

void WorkProgressWindow::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancel->setEnabled(false);
    m_label->setText(QStringLiteral("正在取消…"));
}

void WorkProgressWindow::reject()
{
    // Closing would only hide the window while the work went on, so it cancels instead.
    cancel();
}

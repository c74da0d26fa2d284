/*
 * Holds the user interface in a busy state for the lifetime of a LongWork and undoes it in the
 * destructor. Work reports through the function from progress(). report moves the bar and lets
 * windows repaint, ignoring user input, at most every kPaintEveryMs.
 */
#include "admin/LongWork.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace {

// Often enough for a moving bar, seldom enough not to cost the work anything.
constexpr int kPaintEveryMs = 50;

} // namespace

LongWork::LongWork(QList<QWidget *> blocked, QProgressBar *bar, QLabel *label, const QString &text)
    : m_bar(bar)
    , m_label(label)
{
    // Only widgets enabled now are disabled and remembered, so the destructor never enables one
    // that was already off.
    for (QWidget *widget : blocked) {
        if (widget && widget->isEnabled()) {
            widget->setEnabled(false);
            m_blocked << widget;
        }
    }
    if (m_bar) {
        m_bar->setRange(0, 0);
        m_bar->show();
    }
    if (m_label) {
        m_label->setText(text);
        m_label->show();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sincePaint.start();
}

LongWork::~LongWork()
{
    QApplication::restoreOverrideCursor();
    if (m_bar)
        m_bar->hide();
    if (m_label)
        m_label->hide();
    for (const QPointer<QWidget> &widget : std::as_const(m_blocked)) {
        if (widget)
            widget->setEnabled(true);
    }
}

Progress LongWork::progress()
{
    return [this](qint64 done, qint64 total) {
        // The function captures this, so it must not be called after the LongWork is gone.
        report(done, total);
    };
}

void LongWork::report(qint64 done, qint64 total)
{
    if (m_bar) {
        if (total > 0) {
            m_bar->setRange(0, 1000);
            // done 250 of total 1000 gives 250 out of 1000; a total of 0 or less turns the bar
            // back to busy.
            m_bar->setValue(static_cast<int>(done * 1000 / total));
        } else {
            m_bar->setRange(0, 0);
        }
    }
    if (m_sincePaint.elapsed() >= kPaintEveryMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sincePaint.restart();
    }
}

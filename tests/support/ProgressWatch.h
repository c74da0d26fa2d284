#pragma once

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <utility>

// Watches the progress window of long work while it runs: what its bar showed each time the window took events,
// and, when cancelFrom is set, a click on "取消" once the bar shows a total and has come that far (of 1000).
class ProgressWatch
{
public:
    explicit ProgressWatch(QWidget *owner, int cancelFrom = -1)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, owner, cancelFrom] {
            auto *window = owner->findChild<QDialog *>(QStringLiteral("进度"));
            if (!window || !window->isVisible())
                return;
            auto *bar = window->findChild<QProgressBar *>(QStringLiteral("进度条"));
            shown << std::pair{bar->value(), bar->maximum()};
            texts << window->findChild<QLabel *>(QStringLiteral("进度说明"))->text();
            auto *cancel = window->findChild<QPushButton *>(QStringLiteral("取消"));
            if (cancelFrom >= 0 && bar->maximum() > 0 && bar->value() >= cancelFrom && cancel->isEnabled()) {
                QTest::mouseClick(cancel, Qt::LeftButton);
                clicked = true;
            }
        });
        m_timer.start();
    }

    QList<std::pair<int, int>> shown;
    QStringList texts;
    bool clicked = false;

private:
    QTimer m_timer;
};

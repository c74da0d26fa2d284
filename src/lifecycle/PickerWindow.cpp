#include "lifecycle/PickerWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include "lifecycle/LicenceChecks.h"

QString composeScopeNote(const QString &current, const QString &entry)
{
    return withoutSpaces(current).isEmpty() ? entry : current + QStringLiteral("、") + entry;
}

QString composeLegalPerson(const QString &current, const QString &entry)
{
    return current + QStringLiteral("（") + entry + QStringLiteral("）");
}

PickerWindow::PickerWindow(const QStringList &entries, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PickerWindow"));
    setFixedSize(220, 260);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *label = new QLabel(QStringLiteral("请双击选择项目"), this);
    label->setObjectName(QStringLiteral("请双击选择项目"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("列表框1"));
    m_list->addItems(entries);
    layout->addWidget(label);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { emit chosen(item->text()); });
}

QPoint PickerWindow::screenPosition(const QPoint &anchor, const QSize &screen)
{
    return QPoint(static_cast<int>(qint64(anchor.x()) * screen.width() / 1024),
                  static_cast<int>(qint64(anchor.y()) * screen.height() / 768));
}

void PickerWindow::placeFor(const QPoint &anchor)
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    move(screenPosition(anchor, screen ? screen->geometry().size() : QSize(1024, 768)));
}

bool PickerWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        reject();
    return QDialog::event(event);
}

#include "lifecycle/PickerWindow.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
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

void PickerWindow::placeFor(const QPoint &anchor)
{
    // The editor keeps its designed size, so its own coordinates need no scaling; it is seldom at the screen's
    // corner (a dialog is centred over the main window), so the point is mapped from the editor to the screen.
    move(parentWidget() ? parentWidget()->mapToGlobal(anchor) : anchor);
}

bool PickerWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        reject();
    return QDialog::event(event);
}

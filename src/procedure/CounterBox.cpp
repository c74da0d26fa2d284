/*
 * A number box made of a line edit and two stacked arrow buttons. The buttons and the Up and Down
 * keys all go through step, which rewrites the edit's text with stepCounter and then emits
 * stepped, so typing alone never emits it.
 */
#include "procedure/CounterBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "procedure/AcceptanceForm.h"

CounterBox::CounterBox(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    m_edit->setObjectName(name);
    m_up->setObjectName(name + QStringLiteral("加"));
    m_down->setObjectName(name + QStringLiteral("减"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(m_edit);
    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    // Both buttons auto-repeat while held and take no focus, so clicking one leaves the cursor in
    // the edit. At 18 by 12 with no spacing, the pair stacks to 24 pixels.
    for (auto [button, arrow] : {std::pair{m_up, Qt::UpArrow}, std::pair{m_down, Qt::DownArrow}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(18, 12);
        arrows->addWidget(button);
    }
    row->addLayout(arrows);
    // Focus given to the box goes to the edit, whose key presses this widget filters.
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

QString CounterBox::text() const
{
    return m_edit->text();
}

void CounterBox::setText(const QString &text)
{
    m_edit->setText(text);
}

void CounterBox::step(int step)
{
    m_edit->setText(stepCounter(m_edit->text(), step));
    emit stepped();
}

bool CounterBox::eventFilter(QObject *watched, QEvent *event)
{
    // Up and Down are consumed here after stepping, so the edit never sees them; every other event
    // goes on as usual.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

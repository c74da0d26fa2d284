#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A sequence box of a document number: a line edit that takes any text, with up and down buttons beside it (and
// the arrow keys inside it) that add or subtract 1. Empty or unreadable text counts as 0.
class CounterBox : public QWidget
{
    Q_OBJECT
public:
    // name is the line edit's; the buttons are name + "加" and name + "减".
    CounterBox(const QString &name, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }
    QString text() const;
    void setText(const QString &text);

    void step(int step);

signals:
    // After an up or down step, not after typing.
    void stepped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

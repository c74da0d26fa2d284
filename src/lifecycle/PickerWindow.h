#pragma once

#include <QDialog>

class QListWidget;

// What a double click in a picker makes of the box: 范围备注 collects entries joined by "、", 法定人 adds the
// chosen role in full-width brackets.
QString composeScopeNote(const QString &current, const QString &entry);
QString composeLegalPerson(const QString &current, const QString &entry);

// The small captionless pop-up of a "..." button of the licence editor: "请双击选择项目" above a list of lookup
// values. A double click reports the entry; the window closes itself when it loses activation.
class PickerWindow : public QDialog
{
    Q_OBJECT
public:
    PickerWindow(const QStringList &entries, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }

    // Opens at the anchor, a point given in the coordinates of the editor that owns the picker, wherever the editor
    // stands on the screen.
    void placeFor(const QPoint &anchor);

signals:
    void chosen(const QString &entry);

protected:
    bool event(QEvent *event) override;

private:
    QListWidget *m_list = nullptr;
};

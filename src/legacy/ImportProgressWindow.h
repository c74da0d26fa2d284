#pragma once

#include <QProgressDialog>

class QPushButton;

// Shows which table the import is reading; its cancel button stops the import before the next table.
class ImportProgressWindow : public QProgressDialog
{
    Q_OBJECT
public:
    explicit ImportProgressWindow(QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }

    // Shows the step and lets the window take the clerk's click; false once the import is to stop.
    bool step(int done, int total, const QString &table);

private:
    QPushButton *m_cancel;
};

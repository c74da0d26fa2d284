/*
 * A window-modal progress dialog for the import with its own cancel button. step sets the range,
 * value and label for each table and processes events so a cancel click is seen.
 */
#include "legacy/ImportProgressWindow.h"

#include <QCoreApplication>
#include <QPushButton>

ImportProgressWindow::ImportProgressWindow(QWidget *parent)
    : QProgressDialog(parent)
    , m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("导入进度"));
    setWindowTitle(QStringLiteral("导入旧版数据"));
    setWindowModality(Qt::WindowModal);
    m_cancel->setObjectName(QStringLiteral("取消"));
    setCancelButton(m_cancel);
    setMinimumDuration(0);
    // Auto close and reset are off, so reaching the maximum neither hides the dialog nor clears
    // it.
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(360);
    setLabelText(QStringLiteral("正在打开旧版数据库…"));
}

bool ImportProgressWindow::step(int done, int total, const QString &table)
{
    setMaximum(total);
    setValue(done);
    setLabelText(QStringLiteral("正在导入“%1”（%2/%3）…").arg(table).arg(done + 1).arg(total));
    QCoreApplication::processEvents();
    return !wasCanceled();
}

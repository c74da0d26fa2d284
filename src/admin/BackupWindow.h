#pragma once

#include <QDialog>

#include "store/DatabaseFiles.h"

class AppContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

// "备份恢复与压缩": backs the database up into backup/, restores a chosen backup in its place, compacts it, and
// checks it through and through. Long work shows its progress under the tabs.
class BackupWindow : public QDialog
{
    Q_OBJECT
public:
    // rename puts a finished file in the database's place; tests hand in one that fails.
    BackupWindow(AppContext &context, QWidget *parent = nullptr, RenameFile rename = renameFileOver);

    QTabWidget *tabs() const { return m_tabs; }
    // A restore succeeded: the program must end and start again on the restored data.
    bool restored() const { return m_restored; }

    void backup();
    void chooseFile();
    void restore();
    void compact();
    void checkIntegrity();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs work(progress) with the window's controls blocked, its progress shown and closing refused; gives what
    // the work gives.
    template<class Work>
    auto whileWorking(const QString &text, Work work);
    // The same in a modal progress window with "取消", for work that can stop and leave nothing behind.
    template<class Work>
    auto cancellable(const QString &text, Work work);
    QWidget *buildBackupTab();
    QWidget *buildRestoreTab();
    QWidget *buildCompactionTab();
    bool roomFor(const QString &folder, const QString &title, const QString &what);
    // The backups in backup/, newest first; choosing one names it in 编辑框2.
    void listBackups();

    AppContext &m_context;
    RenameFile m_rename;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_file = nullptr;
    QListWidget *m_backups = nullptr;
    QPushButton *m_exit = nullptr;
    QLabel *m_workLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_working = false;
    bool m_restored = false;
};

// Opens BackupWindow modally from the main window; after a restore the program starts again.
void openBackupWindow(AppContext &context, QWidget *mainWindow);

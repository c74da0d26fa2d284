#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include "support/VeskaroTest.h"

// The tests of the administration: the data folder of VeskaroTest, and what they look at in it.
class AdminTest : public VeskaroTest
{
protected:
    QString databaseFile() const { return context->paths.databaseFile(); }
    QString backupDir() const { return context->paths.backupDir(); }

    static QByteArray fileHash(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result();
    }

    // The backups in backup/, by name.
    QStringList backupNames() const { return QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Every file of the folder, hidden ones too: what a piece of work left behind.
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // A button with this text on the tab page, or in the whole window.
    static void click(QWidget *within, const QString &text)
    {
        auto *button = within->findChild<QPushButton *>(text);
        ASSERT_NE(nullptr, button) << text.toStdString();
        button->click();
    }
    static QWidget *tab(QTabWidget *tabs, const QString &title)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == title)
                return tabs->widget(i);
        }
        return nullptr;
    }
};

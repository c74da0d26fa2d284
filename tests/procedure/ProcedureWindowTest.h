/*
 * Fixture for procedure-window tests. For each test it points HOME at a temporary folder, so
 * produced documents land where produced() lists them, and TearDown restores the saved
 * environment. Static helpers find a window's child controls by object name, type into line edits,
 * click buttons, and read or set date edits.
 */
#pragma once

#include <QAbstractButton>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "support/VeskaroTest.h"

// The windows of the procedure: their controls found by name, and the documents they produce kept in a private
// folder of the test's own.
class ProcedureWindowTest : public VeskaroTest
{
protected:
    void SetUp() override
    {
        VeskaroTest::SetUp();
        // Produced documents go to Veskaro in the documents folder of the home; here, the test's own.
        m_savedHome = qgetenv("HOME");
        // XDG_CONFIG_HOME is saved, then cleared below, so the config location under the XDG
        // convention falls back to the new HOME; a null value records that it was unset.
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(m_cache.path()));
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        qputenv("HOME", m_savedHome);
        // It is restored only if it was set before, so an unset variable stays unset.
        if (!m_savedConfig.isNull())
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
        VeskaroTest::TearDown();
    }

    QStringList produced() const
    {
        // Plain files only, as bare names; if the folder was never created the list is empty.
        return QDir(m_cache.path() + QStringLiteral("/Documents/Veskaro")).entryList(QDir::Files);
    }

    template<class T = QLineEdit>
    static T *control(QWidget &window, const QString &name)
    {
        T *found = window.findChild<T *>(name);
        // EXPECT rather than ASSERT: a missing control is reported with its name while the test
        // goes on, and the caller gets nullptr.
        EXPECT_NE(nullptr, found) << name.toStdString();
        return found;
    }
    static void click(QWidget &window, const QString &name)
    {
        QAbstractButton *button = control<QAbstractButton>(window, name);
        ASSERT_NE(nullptr, button);
        // The press lands 4 pixels from the left edge at half the height, e.g. (4, 12) on a
        // 24-pixel-high button.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    static void setText(QWidget &window, const QString &name, const QString &text)
    {
        QLineEdit *edit = control(window, name);
        ASSERT_NE(nullptr, edit);
        edit->setText(text);
    }
    static QString text(QWidget &window, const QString &name)
    {
        QLineEdit *edit = control(window, name);
        return edit ? edit->text() : QStringLiteral("<none>");
    }
    static QDate date(QWidget &window, const QString &name) { return control<QDateEdit>(window, name)->date(); }
    static void setDate(QWidget &window, const QString &name, const QDate &date)
    {
        control<QDateEdit>(window, name)->setDate(date);
    }

    QTemporaryDir m_cache;
    QByteArray m_savedHome;
    QByteArray m_savedConfig;
};

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "platform/Office.h"
#include "platform/Shell.h"
#include "support/QtPrinters.h"

namespace {

// A PATH that holds only the desktop programs a case gives; each of them notes its name and arguments in a log
// instead of opening anything.
class DesktopProgramsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(bin()));
        m_savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin()));
    }
    void TearDown() override { qputenv("PATH", m_savedPath); }

    QString bin() const { return m_root.filePath(QStringLiteral("bin")); }
    QString logFile() const { return m_root.filePath(QStringLiteral("started.log")); }

    void addProgram(const QString &name, const QByteArray &answer = {})
    {
        QFile script(QDir(bin()).filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        if (answer.isNull())
            script.write("echo \"" + name.toUtf8() + " $*\" >> '" + QFile::encodeName(logFile()) + "'\n");
        else
            script.write("echo '" + answer + "'\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // What was started, once it has written its line; empty when nothing was started within a few seconds.
    QString started(const QString &expected)
    {
        const QDeadlineTimer deadline(expected.isEmpty() ? 300 : 5000);
        QString text;
        do {
            QFile log(logFile());
            if (log.open(QIODevice::ReadOnly))
                text = QString::fromUtf8(log.readAll()).trimmed();
            if (!text.isEmpty())
                break;
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        QFile::remove(logFile());
        return text;
    }

    QString document(const QString &name)
    {
        const QString path = m_root.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir m_root;
    QByteArray m_savedPath;
};

struct Desktop
{
    const char *name;
    bool xdgOpen;
    const char *registered; // what xdg-mime names for the type; nullptr without xdg-mime
    bool office;
    bool hasWordProcessor;
    const char *showsDocumentWith; // nullptr: showDocument fails
    const char *opensFileWith;     // nullptr: openFile fails
};

// Whether a document can be shown is decided by the very programs that then show it: LibreOffice without
// xdg-utils opens the documents itself, and a desktop with neither says so instead of pretending.
TEST_F(DesktopProgramsTest, TheProgramsThatAreCountedAreTheProgramsThatOpen)
{
    const Desktop desktops[] = {
            {"LibreOffice without xdg-utils", false, nullptr, true, true, "soffice", "soffice"},
            {"an application registered for the type", true, "libreoffice-writer.desktop", true, true, "xdg-open",
             "xdg-open"},
            {"xdg-utils with nothing registered", true, "", true, true, "soffice", "xdg-open"},
            {"xdg-utils alone", true, "", false, false, nullptr, "xdg-open"},
            {"neither", false, nullptr, false, false, nullptr, nullptr},
    };
    for (const Desktop &d : desktops) {
        SCOPED_TRACE(d.name);
        QDir(bin()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(bin()));
        if (d.xdgOpen)
            addProgram(QStringLiteral("xdg-open"));
        if (d.registered)
            addProgram(QStringLiteral("xdg-mime"), QByteArray(d.registered));
        if (d.office)
            addProgram(QStringLiteral("soffice"));

        DesktopOffice office;
        DesktopShell shell;
        EXPECT_EQ(d.hasWordProcessor, office.hasWordProcessor());
        EXPECT_EQ(d.hasWordProcessor, office.hasSpreadsheet());

        const QString docx = document(QStringLiteral("审批表-1.docx"));
        EXPECT_EQ(d.showsDocumentWith != nullptr, office.showDocument(docx));
        const QString wanted
                = d.showsDocumentWith ? QString::fromUtf8(d.showsDocumentWith) + QLatin1Char(' ') + docx : QString();
        EXPECT_EQ(wanted, started(wanted));

        const QString pdf = document(QStringLiteral("Veskaro2014.pdf"));
        EXPECT_EQ(d.opensFileWith != nullptr, shell.openFile(pdf));
        const QString opened
                = d.opensFileWith ? QString::fromUtf8(d.opensFileWith) + QLatin1Char(' ') + pdf : QString();
        EXPECT_EQ(opened, started(opened));
    }
}

} // namespace

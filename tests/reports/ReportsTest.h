#pragma once

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include "support/VeskaroTest.h"

// The tests of the reports: the data folder of VeskaroTest, and a private output folder of their own for the
// workbooks (HOME points into the test's folder, so its Documents/Veskaro holds them).
class ReportsTest : public VeskaroTest
{
protected:
    void SetUp() override
    {
        VeskaroTest::SetUp();
        ASSERT_TRUE(m_cache.isValid());
        m_savedHome = qgetenv("HOME");
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(m_cache.path()));
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        qputenv("HOME", m_savedHome);
        if (!m_savedConfig.isNull())
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
        VeskaroTest::TearDown();
    }

    QString outputDir() const { return m_cache.path() + QStringLiteral("/Documents/Veskaro"); }
    QStringList workbooks() const
    {
        QStringList paths;
        for (const QString &name : QDir(outputDir()).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name))
            paths << outputDir() + QLatin1Char('/') + name;
        return paths;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A licence of the tests with the columns that matter here.
    LicenceRecord licence(const QString &number, const QString &kind, const QDateTime &issued,
                          const QString &region = QStringLiteral("城关镇"))
    {
        LicenceRecord l = testLicence(QStringLiteral("单位") + number.right(3), number);
        l.issueKind = kind;
        l.issueDate = issued;
        l.region = region;
        return l;
    }

    // Prints from the preview into a PDF, as the user's "print" would, and closes it as printed.
    void expectPreviewPrintingTo(const QString &pdf)
    {
        prompter.expectDialog<QPrintPreviewDialog>([pdf](QPrintPreviewDialog &dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(pdf);
            auto *preview = dialog.findChild<QPrintPreviewWidget *>();
            ASSERT_NE(nullptr, preview);
            preview->print();
            dialog.accept();
        });
    }

    QTemporaryDir m_cache;
    QByteArray m_savedHome;
    QByteArray m_savedConfig;
};

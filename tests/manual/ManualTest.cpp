#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kManual = QStringLiteral(VESKARO_PROGRAM_DIR "/Veskaro2014.pdf");

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList chapterTitles()
{
    QFile source(QStringLiteral(VESKARO_SOURCE_DIR "/docs/manual/manual.md"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QStringList titles;
    static const QRegularExpression heading(QStringLiteral("^# +(.+?)\\s*$"), QRegularExpression::MultilineOption);
    for (auto it = heading.globalMatch(QString::fromUtf8(source.readAll())); it.hasNext();)
        titles << it.next().captured(1);
    return titles;
}

// Text extraction breaks lines and may space out characters; the titles are compared without white space.
QString withoutSpace(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The manual that "软件说明" opens, as the build leaves it in the program folder.
TEST(ManualTest, EveryChapterIsInThePdfOnAPageOfItsOwn)
{
    ASSERT_TRUE(QFile::exists(kManual));
    const QStringList titles = chapterTitles();
    ASSERT_GE(titles.size(), 10) << "the chapters are the first-level headings of docs/manual/manual.md";

    const QString info = run(QStringLiteral("pdfinfo"), {kManual});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_GE(pages.captured(1).toInt(), titles.size());

    // Each chapter begins a page: its title is the first text of some page.
    const QStringList pageTexts = run(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), kManual, QStringLiteral("-")})
                                          .split(QLatin1Char('\f'));
    for (const QString &title : titles) {
        const bool opensAPage = std::any_of(pageTexts.begin(), pageTexts.end(), [&](const QString &page) {
            return withoutSpace(page).startsWith(withoutSpace(title));
        });
        EXPECT_TRUE(opensAPage) << title.toStdString();
    }
}

// Searching or copying the manual finds what was written: no Kangxi radical stands for an ideograph in its text,
// as the Noto CJK fonts' shared glyphs would make it (⽂ for 文), in code as in prose.
TEST(ManualTest, TheTextReadsBackAsWritten)
{
    const QString text = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-enc"), QStringLiteral("UTF-8"), kManual, QStringLiteral("-")});
    ASSERT_TRUE(text.contains(QStringLiteral("数据文件夹")));
    QString radicals;
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            radicals += c;
    }
    EXPECT_TRUE(radicals.isEmpty()) << radicals.toStdString();
}

TEST(ManualTest, FontsAreEmbedded)
{
    const QStringList lines = run(QStringLiteral("pdffonts"), {kManual}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << "pdffonts lists a header of two lines, then the fonts";
    for (const QString &line : lines.mid(2)) {
        // name type encoding emb sub uni object ID
        const QStringList columns = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        EXPECT_EQ(QStringLiteral("yes"), columns.at(columns.size() - 5)) << line.toStdString();
    }
}

} // namespace

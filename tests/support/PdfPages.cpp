/*
 * Runs pdftotext -bbox to standard output and scans the result with a single pattern that matches
 * either a page element or a word element. Each word is attached to the page seen most recently,
 * with its box in the units pdftotext writes.
 */
#include "support/PdfPages.h"

#include <QProcess>
#include <QRegularExpression>

namespace pdfPages {

QStringList Page::texts() const
{
    QStringList list;
    for (const Word &word : words)
        list << word.text;
    return list;
}

QString Page::joined() const
{
    // The words are joined with no separator at all.
    return texts().join(QString());
}

QList<Page> read(const QString &pdfFile)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    // Waits at most 120 seconds and reads whatever output there is. A failed or missing pdftotext
    // therefore gives an empty list, not an error.
    process.waitForFinished(120000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression element(
            QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
                           R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Page> pages;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only the page alternative captures group 1, so a non-empty group 1 marks a page.
        if (!m.captured(1).isEmpty()) {
            pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
            continue;
        }
        // Words that come before any page have nowhere to go and are skipped.
        if (pages.isEmpty())
            continue;
        QString text = m.captured(7);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        pages.last().words.append({text, m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                                   m.captured(6).toDouble()});
    }
    return pages;
}

} // namespace pdfPages

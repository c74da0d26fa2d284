/*
 * Reads a printed PDF back through the poppler command-line tools so tests can check what was
 * printed. `pdfWords` parses the word boxes from `pdftotext -bbox`, converting points to the
 * tenths of a millimetre that print items use. `pdfFonts` and `pdfPageSize` return `pdffonts`
 * output and pdfinfo's page-size line. `itemsNotFound` matches expected items against those words.
 */
#include "PdfReading.h"

#include <cmath>

#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60 s and then takes whatever stdout holds; a program that does not start gives
    // empty output, so callers see no words or an empty string.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // `&amp;` is replaced last, so a literal "&amp;lt;" becomes "&lt;" and is not unescaped twice
    // into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

QList<PdfWord> pdfWords(const QString &pdfFile)
{
    // Only xMin, yMin and the text are captured; the right and bottom edges are matched but
    // ignored.
    static const QRegularExpression word(
            QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    // A point is 1/72 inch and an inch is 254 tenths of a millimetre, so 72 pt converts to 254.
    constexpr double tenthsPerPoint = 254.0 / 72.0;
    QList<PdfWord> words;
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({unescape(m.captured(3)), m.captured(1).toDouble() * tenthsPerPoint,
                      m.captured(2).toDouble() * tenthsPerPoint});
    }
    return words;
}

QString pdfFonts(const QString &pdfFile)
{
    return run(QStringLiteral("pdffonts"), {pdfFile});
}

QString pdfPageSize(const QString &pdfFile)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdfFile});
    static const QRegularExpression size(QStringLiteral("Page size:\\s*(.*)"));
    // No "Page size" line leaves the capture empty, so the result is an empty string.
    return size.match(info).captured(1).trimmed();
}

QStringList itemsNotFound(const QList<PrintItem> &items, const QList<PdfWord> &words, double tolerance)
{
    QStringList missing;
    for (const PrintItem &item : items) {
        if (item.text.isEmpty())
            continue;
        const PdfWord *nearest = nullptr;
        double nearestDistance = 1e9;
        bool found = false;
        for (const PdfWord &w : words) {
            // A word counts when the item's text starts with it, so an item that pdftotext breaks
            // into several words is matched by its first word.
            if (w.text.isEmpty() || !item.text.startsWith(w.text))
                continue;
            // The distance is the larger of the horizontal and vertical offsets, so tolerance
            // bounds each axis separately.
            const double distance = std::max(std::abs(w.left - item.x), std::abs(w.top - item.y));
            if (distance <= tolerance)
                found = true;
            // The nearest candidate is tracked even outside the tolerance, only so that the
            // message can show where the text actually landed.
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &w;
            }
        }
        if (!found) {
            missing << QStringLiteral("%1 at (%2, %3), nearest %4")
                               .arg(item.text)
                               .arg(item.x)
                               .arg(item.y)
                               .arg(nearest ? QStringLiteral("(%1, %2)")
                                                      .arg(nearest->left, 0, 'f', 1)
                                                      .arg(nearest->top, 0, 'f', 1)
                                            : QStringLiteral("none"));
        }
    }
    return missing;
}

/*
 * Reads a fixture's text dump into tables of expected values and turns values into comparable
 * text. readLegacyDump splits each "## " header line into column names and types. It then cuts
 * each later row line at " | " and converts each field with value(), which restores escaped code
 * points and line breaks in texts. describeValue gives one string form both to these values and to
 * values read from an imported database, so the two sides compare as text.
 */
#include "LegacyDump.h"

#include <QFile>
#include <QRegularExpression>

namespace {

QString unescape(QString text)
{
    // A code point is written as <U+hex digits>, with an optional note after a space, e.g.
    // "<U+20BB7 𠮷>"; only the hex digits are used.
    static const QRegularExpression codePoint(QStringLiteral("<U\\+([0-9A-F]+)(?: [^>]*)?>"));
    QString out;
    qsizetype last = 0;
    auto it = codePoint.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const char32_t cp = m.captured(1).toUInt(nullptr, 16);
        out += QString::fromUcs4(&cp, 1);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    // This runs after the code points are restored, and turns the two-character escapes \r and \n
    // into CR and LF.
    out.replace(QStringLiteral("\\r"), QStringLiteral("\r")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return out;
}

QVariant value(const QString &token, const QString &type)
{
    if (token == QStringLiteral("NULL"))
        return {};
    if (token.startsWith(QLatin1Char('"')))
        return unescape(token.mid(1, token.size() - 2));
    if (type.startsWith(QStringLiteral("SHORT_DATE_TIME"))) {
        QString stored = token;
        stored.replace(QLatin1Char('T'), QLatin1Char(' '));
        // A 16-character stamp has no seconds, so "2009-07-27T14:30" becomes "2009-07-27
        // 14:30:00".
        if (stored.size() == 16)
            stored += QStringLiteral(":00");
        return stored;
    }
    if (type == QStringLiteral("BOOLEAN"))
        return qint64(token == QStringLiteral("true") ? 1 : 0);
    if (type == QStringLiteral("DOUBLE"))
        return token.toDouble();
    return token.toLongLong();
}

} // namespace

const DumpTable *LegacyDump::table(const QString &name) const
{
    for (const DumpTable &t : tables) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

LegacyDump readLegacyDump(const QString &path)
{
    LegacyDump dump;
    QFile file(path);
    // A file that cannot be opened gives an empty dump.
    if (!file.open(QIODevice::ReadOnly))
        return dump;
    QStringList types;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QStringLiteral("## "))) {
            DumpTable t;
            t.name = line.section(QLatin1Char(' '), 1, 1);
            types.clear();
            for (const QString &column : line.section(QStringLiteral("columns: "), 1).split(QLatin1Char(' '))) {
                t.columns << column.section(QLatin1Char(':'), 0, 0);
                // Each column is written as name:type.
                types << column.section(QLatin1Char(':'), 1);
            }
            dump.tables << t;
            continue;
        }
        // Comments, blank lines and lines before the first header are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || dump.tables.isEmpty())
            continue;
        // "N | v1 | v2 …": a text runs from its opening quote to a quote followed by " | " or the line's end.
        QVariantList row;
        qsizetype at = line.indexOf(QStringLiteral(" | ")) + 3;
        // With no " | " in the line, at is 2 and no value is read. Reading stops at the line's end
        // or once every column has a value; e.g. in 3 | "a | b" | 7, the quoted text runs to the
        // quote before the second separator.
        while (at > 2 && at <= line.size() && row.size() < types.size()) {
            qsizetype end;
            if (line.at(at) == QLatin1Char('"')) {
                end = line.indexOf(QStringLiteral("\" | "), at + 1);
                // end + 1 keeps the closing quote in the token, and value() strips it.
                end = end < 0 ? line.size() : end + 1;
            } else {
                end = line.indexOf(QStringLiteral(" | "), at);
                if (end < 0)
                    end = line.size();
            }
            row << value(line.mid(at, end - at), types.at(row.size()));
            at = end + 3;
        }
        dump.tables.last().rows << row;
    }
    return dump;
}

QString describeValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QString:
        return QStringLiteral("T:") + v.toString();
    case QMetaType::Double:
        // 17 significant digits give back the same double, so areas compare exactly; e.g. 66.75
        // reads as R:66.75.
        return QStringLiteral("R:") + QString::number(v.toDouble(), 'g', 17);
    default:
        return QStringLiteral("I:") + QString::number(v.toLongLong());
    }
}

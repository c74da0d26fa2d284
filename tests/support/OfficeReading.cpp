/*
 * Converts produced files with LibreOffice into plain text or CSV, and reads the XML parts of
 * office packages directly. convert is the single entry to soffice. documentTexts and sheetCells
 * convert into a temporary directory and read each output back by the input's base name.
 * sheetCells then splits the CSV itself. part opens a package through ZipPackage, and
 * worksheetCells parses sheet and shared-string XML with pugixml into cells by address.
 */
#include "support/OfficeReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <pugixml.hpp>

#include "platform/ZipPackage.h"

namespace officeReading {

bool convert(const QStringList &files, const QString &format, const QString &outDir, QString *log)
{
    // findExecutable searches PATH; an empty result means there is nothing to run, so the call
    // fails with a hint in the log.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *log = QStringLiteral("soffice is not installed (scripts/install-deps installs LibreOffice)");
        return false;
    }
    // Every run gets its own throw-away user profile, passed as a file URL, so no shared
    // LibreOffice profile is used or changed.
    QTemporaryDir profile;
    QProcess process;
    // Merged channels put soffice's error output into the same log as its normal output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice,
                  QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                              QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir}
                          + files);
    // Waits at most 240 seconds. A run that is still going counts as a failure, and so does any
    // non-zero exit code.
    const bool finished = process.waitForFinished(240000);
    *log = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitCode() == 0;
}

std::optional<QStringList> documentTexts(const QStringList &paths)
{
    QTemporaryDir out;
    QString log;
    if (!convert(paths, QStringLiteral("txt:Text (encoded):UTF8"), out.path(), &log)) {
        qWarning("%s", qPrintable(log));
        return std::nullopt;
    }
    QStringList texts;
    for (const QString &path : paths) {
        // The output is named by completeBaseName, so "a.b.docx" is read back as "a.b.txt". Any
        // missing output fails the whole call, not only that document.
        QFile file(out.path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("%s", qPrintable(log));
            return std::nullopt;
        }
        texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}

std::optional<QString> documentText(const QString &path)
{
    const std::optional<QStringList> texts = documentTexts({path});
    // documentTexts gives one entry per path, so a single path yields a one-element list.
    return texts ? std::optional<QString>(texts->first()) : std::nullopt;
}

std::optional<QList<QStringList>> sheetCells(const QString &path)
{
    QTemporaryDir out;
    QString log;
    // Separator comma, quote ", UTF-8, from the first line.
    if (!convert({path}, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), out.path(), &log)) {
        qWarning("%s", qPrintable(log));
        return std::nullopt;
    }
    QFile file(out.path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".csv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("%s", qPrintable(log));
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // A small CSV state machine. Inside quotes, a doubled quote adds one quote and newlines stay
    // in the cell; outside, a comma ends the cell, a newline ends the row and a bare \r is
    // dropped. Example: a,"b ""c""", gives the cells a, b "c" and an empty one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                cell += text.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << cell;
            cell.clear();
        } else if (c == u'\n') {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    // A last line without a newline is still kept, while a file ending in a newline adds no empty
    // row.
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

QByteArray part(const QByteArray &package, const QString &name)
{
    // A package that cannot be read, a missing name and a failed read all give the same empty
    // result as an empty part.
    const std::optional<ZipPackage> zip = ZipPackage::fromBytes(package);
    if (!zip || !zip->contains(name))
        return {};
    return zip->read(name).value_or(QByteArray());
}

std::map<QString, Cell> worksheetCells(const QByteArray &sheetXml, const QByteArray &sharedStringsXml)
{
    // Shared strings are kept by index, each one joining the text of every t below its si, so
    // rich-text runs come out as one string. When the XML does not parse, the list stays empty.
    QStringList shared;
    pugi::xml_document strings;
    if (strings.load_buffer(sharedStringsXml.constData(), static_cast<size_t>(sharedStringsXml.size()))) {
        for (const pugi::xml_node &item : strings.document_element().children("si")) {
            QString text;
            for (const pugi::xpath_node &t : item.select_nodes(".//t"))
                text += QString::fromUtf8(t.node().text().get());
            shared << text;
        }
    }
    std::map<QString, Cell> cells;
    pugi::xml_document sheet;
    // parse_ws_pcdata keeps text that is only whitespace, so a cell holding blanks keeps its
    // value.
    if (!sheet.load_buffer(sheetXml.constData(), static_cast<size_t>(sheetXml.size()),
                           pugi::parse_default | pugi::parse_ws_pcdata))
        return cells;
    // A row or cell without its address follows the one before it, as spreadsheet applications read it.
    int rowNumber = 0;
    for (const pugi::xpath_node &foundRow : sheet.select_nodes("//row")) {
        const pugi::xml_node row = foundRow.node();
        // A row without r follows the previous number; starting from 0, the first unnumbered row
        // becomes 1.
        rowNumber = row.attribute("r") ? row.attribute("r").as_int() : rowNumber + 1;
        int column = 0;
        for (const pugi::xml_node &c : row.children("c")) {
            QString address = QString::fromUtf8(c.attribute("r").value());
            if (address.isEmpty()) {
                ++column;
                // Column numbers become letters in bijective base 26: 28 gives (27 % 26 = 1 → B),
                // then n = 27 / 26 = 1 gives A, so "AB".
                QString letters;
                for (int n = column; n > 0; n = (n - 1) / 26)
                    letters.prepend(QChar(u'A' + (n - 1) % 26));
                address = letters + QString::number(rowNumber);
            } else {
                // An explicit address resets the column counter from its letters, with digits
                // ignored: "AB12" gives 1·26 + 2 = 28, so a following cell without an address
                // becomes "AC".
                column = 0;
                for (const QChar ch : address) {
                    if (ch.isLetter())
                        column = column * 26 + (ch.unicode() - u'A' + 1);
                }
            }
            Cell cell;
            cell.type = QString::fromUtf8(c.attribute("t").value());
            cell.style = QString::fromUtf8(c.attribute("s").value());
            if (cell.type == QLatin1String("inlineStr")) {
                for (const pugi::xpath_node &t : c.select_nodes(".//t"))
                    cell.text += QString::fromUtf8(t.node().text().get());
            } else if (cell.type == QLatin1String("s")) {
                // A missing v reads as -1 and an index out of range also reads as -1; QList::value
                // returns empty text for both.
                cell.text = shared.value(c.child("v").text().as_int(-1));
            } else {
                cell.text = QString::fromUtf8(c.child("v").text().get());
            }
            // When two cells share an address, the later one replaces the earlier.
            cells[address] = cell;
        }
    }
    return cells;
}

} // namespace officeReading

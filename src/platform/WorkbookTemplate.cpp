/*
 * Fills the first worksheet of a template workbook with rows of text and returns the package as
 * new bytes. fillTemplate finds the parts, drops cached formula values in every sheet, and hands
 * the first sheet's DOM to SheetFiller. Rows the template already has are filled cell by cell in
 * the DOM. Rows it lacks are built as text, grouped by the template row they precede, and spliced
 * into the saved sheet where processing-instruction markers stand. Finally the workbook is marked
 * as a workbook in the content types and its calculation chain is dropped; markAsTemplate changes
 * only the content type.
 */
#include "platform/WorkbookTemplate.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QLocale>

#include "platform/WorkbookParts.h"
#include "platform/XmlPart.h"
#include "platform/XmlText.h"
#include "platform/ZipPackage.h"

namespace xlsx {

namespace {

struct CellAddress
{
    // -1 marks an address that could not be parsed.
    int column = -1; // 0 is A
    int row = 0;     // from 1
};

// Accepts upper-case letters followed by digits and nothing else: "C12" gives column 2, row 12,
// while "c12", "C" or "12" give column -1. The bounds stop each loop before its sum can overflow
// an int, and a run too long to finish is then rejected by the end-of-text test.
CellAddress parseAddress(const char *text)
{
    CellAddress address;
    int column = 0;
    const char *p = text;
    while (*p >= 'A' && *p <= 'Z' && column <= 16384)
        column = column * 26 + (*p++ - 'A' + 1);
    int row = 0;
    while (*p >= '0' && *p <= '9' && row <= 1048576)
        row = row * 10 + (*p++ - '0');
    if (*p == '\0' && column > 0 && row > 0)
        address = {column - 1, row};
    return address;
}

// Writes the rows into the sheet's cells.
class SheetFiller
{
public:
    // data is held by reference and must outlive the filler. The prefix is read once from the
    // root, so every element the filler creates uses the sheet's own prefix.
    SheetFiller(pugi::xml_node root, const TemplateRows &data)
        : m_root(root)
        , m_prefix(xmlpart::rootPrefix(root))
        , m_data(data)
    {}

    // indexRows runs first because it gives every row and cell an address, which cellElement and
    // updateDimension rely on. The row at data.firstRow, if the template has one, is the model:
    // its cell styles by column serve every cell that has none. Data row i goes to row firstRow +
    // i, either in the DOM or as text through writeNewRow. Markers are placed after all rows are
    // written, since they go next to the template rows that the text blocks precede.
    bool fill(QString *error)
    {
        m_sheetData = m_root.child(name("sheetData"));
        if (!m_sheetData) {
            if (error)
                *error = QStringLiteral("the worksheet has no sheetData");
            return false;
        }
        indexRows();
        readColumnStyles();
        const auto model = m_rows.find(m_data.firstRow);
        const pugi::xml_node modelRow = model != m_rows.end() ? model->second : pugi::xml_node();
        std::map<int, QByteArray> modelStyles;
        // modelRow may be a null node, whose children are an empty range, so modelStyles then
        // stays empty.
        for (const pugi::xml_node &cell : modelRow.children(name("c"))) {
            if (cell.attribute("s"))
                modelStyles[parseAddress(cell.attribute("r").value()).column] = cell.attribute("s").value();
        }
        for (qsizetype i = 0; i < m_data.rows.size(); ++i) {
            const int rowNumber = m_data.firstRow + static_cast<int>(i);
            const QStringList &cells = m_data.rows.at(i);
            if (!m_rows.contains(rowNumber)) {
                writeNewRow(rowNumber, cells, modelRow, modelStyles);
                continue;
            }
            pugi::xml_node row = m_rows.at(rowNumber);
            for (int column = 0; column < cells.size(); ++column) {
                pugi::xml_node cell = cellElement(row, rowNumber, column);
                // A cell's own style is kept; only an unstyled cell gets one from styleFor.
                if (!cell.attribute("s")) {
                    const QByteArray style = styleFor(row, column, modelStyles);
                    if (!style.isEmpty())
                        cell.append_attribute("s").set_value(style.constData());
                }
                // numberColumns holds 0-based column indices whose texts are written as numbers
                // when they parse.
                writeValue(cell, cells.at(column), m_data.numberColumns.contains(column));
            }
        }
        placeMarkers();
        updateDimension();
        return true;
    }

    // The saved sheet with the new rows in place of their markers.
    QByteArray withNewRows(const QByteArray &saved) const
    {
        // Markers are searched in ascending order of the row they precede, each search starting
        // where the previous one ended. A block whose marker is not found is left out.
        if (m_newRows.empty())
            return saved;
        // The total is summed first so result is allocated once.
        std::size_t added = 0;
        for (const auto &[before, text] : m_newRows)
            added += text.size();
        QByteArray result;
        result.reserve(saved.size() + static_cast<qsizetype>(added));
        qsizetype from = 0;
        for (const auto &[before, text] : m_newRows) {
            // This is the form in which a processing instruction that has a name but no value is
            // saved.
            const QByteArray marker = "<?" + markerName(before) + "?>";
            const qsizetype at = saved.indexOf(marker, from);
            if (at < 0)
                continue;
            result.append(saved.constData() + from, at - from);
            result.append(text.data(), static_cast<qsizetype>(text.size()));
            from = at + marker.size();
        }
        result.append(saved.constData() + from, saved.size() - from);
        return result;
    }

private:
    // Rows the template lacks are written as text, in a block for each gap between the template's rows, and
    // put in the saved sheet where a marker stands; a DOM node for each of tens of thousands of cells would cost
    // far more than the text.
    static QByteArray markerName(int before) { return "veskaro-rows-" + QByteArray::number(before); }

    // Each block's marker goes right before the template row named by its key. The INT_MAX block
    // has no such row and goes at the end of sheetData.
    void placeMarkers()
    {
        for (const auto &[before, text] : m_newRows) {
            const auto found = m_rows.find(before);
            pugi::xml_node marker = found != m_rows.end()
                                            ? m_sheetData.insert_child_before(pugi::node_pi, found->second)
                                            : m_sheetData.append_child(pugi::node_pi);
            marker.set_name(markerName(before).constData());
        }
    }

    // The key is the first template row numbered above this one, so missing rows between two
    // template rows share one block and stay in order. With template rows 1, 2 and 10 and data
    // from row 2, rows 3 to 9 go into the block before row 10, and rows from 11 on go into the
    // INT_MAX block.
    void writeNewRow(int number, const QStringList &cells, const pugi::xml_node &model,
                     const std::map<int, QByteArray> &modelStyles)
    {
        const auto next = m_rows.lower_bound(number);
        std::string &out = m_newRows[next != m_rows.end() ? next->first : INT_MAX];
        if (out.empty()) {
            // Room for the rows still to come, about as long as a row of short texts; what is never written to
            // costs nothing.
            const qsizetype remaining = m_data.firstRow + m_data.rows.size() - number;
            // For example, with firstRow 2, 100 rows and 5 cells, the block opened at row 3
            // reserves 99 × (64 + 480) bytes.
            out.reserve(static_cast<std::size_t>(remaining) * (64 + 96 * static_cast<std::size_t>(cells.size())));
        }
        // The tags depend only on the model row and the prefix, so they are built once, for the
        // column count of the first new row. Wider rows fall back to styleFor for the extra
        // columns.
        if (!m_newRowTags)
            prepareNewRowTags(model, modelStyles, static_cast<int>(cells.size()));
        char numberText[16];
        const char *numberEnd = std::to_chars(numberText, numberText + sizeof numberText, number).ptr;
        const std::string_view rowNumber(numberText, static_cast<std::size_t>(numberEnd - numberText));
        out += m_newRowTags->rowOpen;
        out += rowNumber;
        out += '"';
        out += m_newRowTags->rowAttributes;
        // An empty data row still gets a self-closed row element, but it does not count toward the
        // dimension.
        if (cells.isEmpty()) {
            out += "/>";
            return;
        }
        out += '>';
        for (int column = 0; column < cells.size(); ++column) {
            out += m_newRowTags->cellOpen;
            out += columnLetters(column);
            out += rowNumber;
            out += '"';
            if (column < static_cast<int>(m_newRowTags->cellStyles.size()))
                out += m_newRowTags->cellStyles[static_cast<std::size_t>(column)];
            else
                appendStyle(out, styleFor(model, column, modelStyles));
            appendValue(out, cells.at(column), m_data.numberColumns.contains(column));
        }
        out += m_newRowTags->rowClose;
        // These bounds feed updateDimension, because new rows never enter the DOM that it walks.
        m_newFirstRow = std::min(m_newFirstRow, number);
        m_newLastRow = std::max(m_newLastRow, number);
        m_newLastColumn = std::max(m_newLastColumn, static_cast<int>(cells.size()) - 1);
    }

    // What every new row is written with: the element names in the sheet's own prefix, the model row's
    // attributes, and each column's style.
    struct NewRowTags
    {
        // rowOpen and cellOpen end inside the r attribute's quotes, which writeNewRow closes after
        // the address. numberOpen and textOpen then close the c start tag after any s attribute.
        std::string rowOpen;
        std::string rowAttributes;
        std::string rowClose;
        std::string cellOpen;
        std::vector<std::string> cellStyles;
        std::string numberOpen;
        std::string numberClose;
        std::string textOpen;
        std::string preservedTextOpen;
        std::string textClose;
    };

    void prepareNewRowTags(const pugi::xml_node &model, const std::map<int, QByteArray> &modelStyles, int columns)
    {
        NewRowTags tags;
        const std::string row = name("row");
        const std::string cell = name("c");
        const std::string value = name("v");
        const std::string inlineString = name("is");
        const std::string text = name("t");
        tags.rowOpen = "<" + row + " r=\"";
        // A new row looks like the template's first data row.
        for (const char *attribute : {"s", "customFormat", "ht", "customHeight"}) {
            // Only the style and height attributes of the model row are copied.
            if (model.attribute(attribute))
                appendAttribute(tags.rowAttributes, attribute, model.attribute(attribute).value());
        }
        tags.rowClose = "</" + row + ">";
        tags.cellOpen = "<" + cell + " r=\"";
        // Styles are computed ahead for the first new row's column count.
        for (int column = 0; column < columns; ++column) {
            tags.cellStyles.emplace_back();
            appendStyle(tags.cellStyles.back(), styleFor(model, column, modelStyles));
        }
        tags.numberOpen = "><" + value + ">";
        tags.numberClose = "</" + value + "></" + cell + ">";
        tags.textOpen = " t=\"inlineStr\"><" + inlineString + "><" + text + ">";
        tags.preservedTextOpen = " t=\"inlineStr\"><" + inlineString + "><" + text + " xml:space=\"preserve\">";
        tags.textClose = "</" + text + "></" + inlineString + "></" + cell + ">";
        m_newRowTags = std::move(tags);
    }

    // An empty style writes no attribute, so the cell takes the default format.
    static void appendStyle(std::string &out, const QByteArray &style)
    {
        if (!style.isEmpty())
            appendAttribute(out, "s", style.constData());
    }

    // Caches columnName's letters as std::string, growing the cache up to the column asked for.
    const std::string &columnLetters(int column)
    {
        while (static_cast<int>(m_columnLetters.size()) <= column)
            m_columnLetters.push_back(columnName(static_cast<int>(m_columnLetters.size())).toStdString());
        return m_columnLetters[static_cast<std::size_t>(column)];
    }

    // The quote is escaped because the value sits in double quotes. Tab and line breaks become
    // character references so that attribute-value normalisation does not turn them into spaces.
    static void appendAttribute(std::string &out, const char *attribute, const char *value)
    {
        out += ' ';
        out += attribute;
        out += "=\"";
        for (const char *p = value; *p; ++p) {
            switch (*p) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += *p;
            }
        }
        out += '"';
    }

    // A number as the office types it (序号, an area of 120.46): an optional minus, an integer part without
    // leading zeros, an optional fraction, at most fifteen digits in all. Such a text is already its value's
    // exact decimal form.
    static bool isPlainDecimal(const QString &text)
    {
        // Walks the UTF-16 units directly. "120.46" passes with 5 digits, while "007", "1.", ".5",
        // "+3" and "1e5" fail, as does any text of 16 digits or more.
        const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
        const qsizetype size = text.size();
        qsizetype i = size > 0 && p[0] == u'-' ? 1 : 0;
        const qsizetype integerStart = i;
        while (i < size && p[i] >= u'0' && p[i] <= u'9')
            ++i;
        const qsizetype integerDigits = i - integerStart;
        if (integerDigits == 0 || (integerDigits > 1 && p[integerStart] == u'0'))
            return false;
        qsizetype fractionDigits = 0;
        if (i < size && p[i] == u'.') {
            ++i;
            while (i < size && p[i] >= u'0' && p[i] <= u'9') {
                ++i;
                ++fractionDigits;
            }
            if (fractionDigits == 0)
                return false;
        }
        return i == size && integerDigits + fractionDigits <= 15;
    }

    // The rest of a cell after its attributes, as writeValue leaves it.
    void appendValue(std::string &out, const QString &text, bool numeric)
    {
        // A plain decimal is copied as it is; all its units are ASCII, so casting each one to char
        // is exact.
        if (numeric && isPlainDecimal(text)) {
            out += m_newRowTags->numberOpen;
            for (const QChar c : text)
                out += static_cast<char>(c.unicode());
            out += m_newRowTags->numberClose;
            return;
        }
        // Other numeric texts go through the same parse as writeValue, so "1e3" or " 12 " become
        // "1000" and "12" in shortest form. A text that does not parse stays text.
        if (numeric) {
            const QString clean = xmltext::withoutForbiddenCharacters(text);
            bool ok = false;
            const double value = QLocale::c().toDouble(clean.trimmed(), &ok);
            if (ok && std::isfinite(value)) {
                out += m_newRowTags->numberOpen;
                out += QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
                out += m_newRowTags->numberClose;
                return;
            }
        }
        // m_text is a reused buffer, so its capacity carries over from cell to cell.
        m_text.clear();
        appendEscapedText(m_text, text);
        // A text made only of characters XML cannot hold ends the cell as an empty element, which
        // keeps its style.
        if (m_text.empty()) {
            out += "/>";
            return;
        }
        out += needsPreserving(m_text) ? m_newRowTags->preservedTextOpen : m_newRowTags->textOpen;
        out += m_text;
        out += m_newRowTags->textClose;
    }

    // Spaces at either end of a text are kept only when the text says so.
    static bool needsPreserving(std::string_view text)
    {
        const auto isSpace = [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        };
        return !text.empty() && (isSpace(text.front()) || isSpace(text.back()));
    }

    // The text in UTF-8 and escaped as element content, without the characters XML cannot carry.
    static void appendEscapedText(std::string &out, const QString &text)
    {
        // Encodes UTF-16 to UTF-8 by hand into space sized up front. A surrogate pair becomes four
        // bytes. Lone surrogates, U+FFFE, U+FFFF and control characters other than tab, newline
        // and carriage return are dropped.
        const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
        const qsizetype size = text.size();
        // At most five bytes for each UTF-16 unit ("&amp;"); a character of three UTF-8 bytes is one unit.
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(size) * 5);
        char *q = out.data() + start;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = p[i];
            if (QChar::isHighSurrogate(c)) {
                if (i + 1 < size && QChar::isLowSurrogate(p[i + 1])) {
                    // For example, D83D DE00 gives U+1F600, written as F0 9F 98 80.
                    const char32_t code = QChar::surrogateToUcs4(c, p[++i]);
                    *q++ = static_cast<char>(0xF0 | (code >> 18));
                    *q++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                    *q++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    *q++ = static_cast<char>(0x80 | (code & 0x3F));
                }
                // A high surrogate with no low one after it is skipped on its own.
                continue;
            }
            if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
                continue;
            if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
                continue;
            if (c < 0x80) {
                const char *escaped = c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : c == u'>' ? "&gt;" : nullptr;
                if (escaped) {
                    while (*escaped)
                        *q++ = *escaped++;
                } else {
                    *q++ = static_cast<char>(c);
                }
            } else if (c < 0x800) {
                *q++ = static_cast<char>(0xC0 | (c >> 6));
                *q++ = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                *q++ = static_cast<char>(0xE0 | (c >> 12));
                *q++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *q++ = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        // Cuts the string back to what was actually written.
        out.resize(static_cast<std::size_t>(q - out.data()));
    }

    // The returned pointer stays valid for the filler's life, because std::map nodes do not move
    // and each string is built only once.
    const char *name(const char *local)
    {
        auto &stored = m_names[local];
        if (stored.empty())
            stored = m_prefix + local;
        return stored.c_str();
    }

    // Rows and cells may leave out their addresses, which then follow the previous ones; they are written
    // out so that rows can be inserted between them.
    void indexRows()
    {
        int previous = 0;
        for (pugi::xml_node row : m_sheetData.children(name("row"))) {
            // A row without a positive r takes the number after the previous row: r="5" followed
            // by a row without r gives 5 and 6.
            int number = row.attribute("r").as_int();
            if (number <= 0) {
                number = previous + 1;
                row.append_attribute("r").set_value(number);
            }
            previous = number;
            m_rows[number] = row;
            int column = -1;
            for (pugi::xml_node cell : row.children(name("c"))) {
                const CellAddress address = parseAddress(cell.attribute("r").value());
                // A cell without a parseable address takes the column after the previous cell, so
                // the first such cell in a row is A. An existing but unparseable r is overwritten,
                // not doubled.
                column = address.column >= 0 ? address.column : column + 1;
                if (address.column < 0) {
                    pugi::xml_attribute r = cell.attribute("r");
                    if (!r)
                        r = cell.prepend_attribute("r");
                    r.set_value((columnName(column) + QString::number(number)).toUtf8().constData());
                }
            }
        }
    }

    // col ranges are 1-based and inclusive, so min 2 and max 4 give columns 1 to 3 here. A min
    // below 1 applies to nothing, and a later col overrides an earlier one for the same column.
    void readColumnStyles()
    {
        for (const pugi::xml_node &cols : m_root.children(name("cols"))) {
            for (const pugi::xml_node &col : cols.children(name("col"))) {
                if (!col.attribute("style"))
                    continue;
                const int last = std::min(col.attribute("max").as_int(), 16384);
                for (int c = col.attribute("min").as_int(); c >= 1 && c <= last; ++c)
                    m_columnStyles[c - 1] = col.attribute("style").value();
            }
        }
    }

    // Finds the cell for a column, or inserts one before the first cell with a higher column so
    // that cells stay in column order. It relies on indexRows having addressed every cell.
    pugi::xml_node cellElement(pugi::xml_node row, int rowNumber, int column)
    {
        pugi::xml_node before;
        for (pugi::xml_node cell : row.children(name("c"))) {
            const int existing = parseAddress(cell.attribute("r").value()).column;
            if (existing == column)
                return cell;
            if (existing > column) {
                before = cell;
                break;
            }
        }
        pugi::xml_node cell = before ? row.insert_child_before(name("c"), before) : row.append_child(name("c"));
        cell.append_attribute("r").set_value((columnName(column) + QString::number(rowNumber)).toUtf8().constData());
        return cell;
    }

    // Precedence runs from the model row's style for the column, to the row's own style when
    // customFormat is set, to the column's style from cols, and otherwise none. For new rows the
    // row passed in is the model.
    QByteArray styleFor(const pugi::xml_node &row, int column, const std::map<int, QByteArray> &modelStyles) const
    {
        const auto model = modelStyles.find(column);
        if (model != modelStyles.end())
            return model->second;
        if (row.attribute("customFormat").as_bool() && row.attribute("s"))
            return row.attribute("s").value();
        const auto columnStyle = m_columnStyles.find(column);
        return columnStyle != m_columnStyles.end() ? columnStyle->second : QByteArray();
    }

    // Clears the cell's children and type first, so a formula or old value in the template cell is
    // replaced. An empty text, or one made only of forbidden characters, leaves the cell empty but
    // keeps its style.
    void writeValue(pugi::xml_node cell, const QString &text, bool numeric)
    {
        while (cell.first_child())
            cell.remove_child(cell.first_child());
        cell.remove_attribute("t");
        const QString clean = xmltext::withoutForbiddenCharacters(text);
        if (clean.isEmpty())
            return;
        if (numeric) {
            bool ok = false;
            const double value = QLocale::c().toDouble(clean.trimmed(), &ok);
            if (ok && std::isfinite(value)) {
                cell.append_child(name("v")).text().set(
                        QString::number(value, 'g', QLocale::FloatingPointShortest).toUtf8().constData());
                return;
            }
        }
        cell.append_attribute("t").set_value("inlineStr");
        pugi::xml_node t = cell.append_child(name("is")).append_child(name("t"));
        const QByteArray utf8 = clean.toUtf8();
        if (needsPreserving(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))))
            t.append_attribute("xml:space").set_value("preserve");
        t.text().set(utf8.constData());
    }

    // Spans every addressed cell in the template rows and in the new rows; new rows always start
    // at column A, hence firstColumn 0. Template cells A1:D3 plus new rows 4 to 50 with 6 cells
    // give "A1:F50". With no cell at all the reference is "A1", and a single cell gives just its
    // address.
    void updateDimension()
    {
        int firstRow = INT_MAX, lastRow = 0, firstColumn = INT_MAX, lastColumn = -1;
        for (const auto &[number, row] : m_rows) {
            for (const pugi::xml_node &cell : row.children(name("c"))) {
                const CellAddress address = parseAddress(cell.attribute("r").value());
                if (address.column < 0)
                    continue;
                firstRow = std::min(firstRow, number);
                lastRow = std::max(lastRow, number);
                firstColumn = std::min(firstColumn, address.column);
                lastColumn = std::max(lastColumn, address.column);
            }
        }
        if (m_newLastColumn >= 0) {
            firstRow = std::min(firstRow, m_newFirstRow);
            lastRow = std::max(lastRow, m_newLastRow);
            firstColumn = 0;
            lastColumn = std::max(lastColumn, m_newLastColumn);
        }
        QString reference = QStringLiteral("A1");
        if (lastColumn >= 0) {
            reference = columnName(firstColumn) + QString::number(firstRow);
            if (firstRow != lastRow || firstColumn != lastColumn)
                reference += QLatin1Char(':') + columnName(lastColumn) + QString::number(lastRow);
        }
        // A missing dimension goes after sheetPr, or first in the worksheet, which is its place in
        // the schema's order.
        pugi::xml_node dimension = m_root.child(name("dimension"));
        if (!dimension) {
            const pugi::xml_node sheetPr = m_root.child(name("sheetPr"));
            dimension = sheetPr ? m_root.insert_child_after(name("dimension"), sheetPr)
                                : m_root.prepend_child(name("dimension"));
        }
        pugi::xml_attribute ref = dimension.attribute("ref");
        if (!ref)
            ref = dimension.append_attribute("ref");
        ref.set_value(reference.toUtf8().constData());
    }

    pugi::xml_node m_root;
    std::string m_prefix;
    const TemplateRows &m_data;
    pugi::xml_node m_sheetData;
    std::map<int, pugi::xml_node> m_rows;
    std::map<int, QByteArray> m_columnStyles;
    std::map<std::string, std::string> m_names;
    std::map<int, std::string> m_newRows; // by the template row they go before; INT_MAX: after the last
    std::vector<std::string> m_columnLetters;
    std::string m_text;
    std::optional<NewRowTags> m_newRowTags;
    int m_newFirstRow = INT_MAX;
    int m_newLastRow = 0;
    // Stays -1 until a non-empty new row is written, which is what updateDimension tests.
    int m_newLastColumn = -1;
};

} // namespace

// Bijective base 26 from a 0-based column: 0 is A, and 27 is AB.
QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

std::optional<QByteArray> fillTemplate(const QByteArray &templateBytes, const TemplateRows &data, QString *error)
{
    std::optional<ZipPackage> package = ZipPackage::fromBytes(templateBytes, error);
    if (!package)
        return std::nullopt;
    const std::optional<WorkbookParts> parts = findParts(*package, error);
    if (!parts)
        return std::nullopt;
    Part sheet;
    if (!sheet.load(*package, parts->firstSheet, error))
        return std::nullopt;
    // The first sheet's cached values are dropped in the same DOM that is then filled, so they
    // leave with its single save. Other sheets are written back only when something was dropped.
    dropCachedValues(sheet.root());
    for (const QString &name : parts->otherSheets) {
        Part other;
        if (!other.load(*package, name, error))
            return std::nullopt;
        if (dropCachedValues(other.root()))
            other.store(*package);
    }
    SheetFiller filler(sheet.root(), data);
    if (!filler.fill(error))
        return std::nullopt;
    package->write(sheet.name(), filler.withNewRows(sheet.save()));
    // rewriteContentTypes runs while calcChain is still recorded, so the chain's content-type
    // entry goes too, before dropCalculationChain removes the part.
    if (!rewriteContentTypes(*package, *parts, false, error) || !dropCalculationChain(*package, *parts, error))
        return std::nullopt;
    return package->toBytes(error);
}

std::optional<QByteArray> markAsTemplate(const QByteArray &workbookBytes, QString *error)
{
    std::optional<ZipPackage> package = ZipPackage::fromBytes(workbookBytes, error);
    if (!package)
        return std::nullopt;
    std::optional<WorkbookParts> parts = findParts(*package, error);
    if (!parts)
        return std::nullopt;
    parts->calcChain.clear(); // a template keeps its calculation chain
    // With calcChain cleared, only the workbook's content type changes, to the template type.
    if (!rewriteContentTypes(*package, *parts, true, error))
        return std::nullopt;
    return package->toBytes(error);
}

} // namespace xlsx

/*
 * Fills [pk] placeholders in the main part of a .docx. fillDocx unzips word/document.xml and hands
 * it to fillDocumentXml, which parses it once, resolves the WordprocessingML prefix with
 * WordNames, and lists every paragraph in document order. Each Paragraph joins the text of its w:t
 * elements and records where each one sits. findPlaceholders scans that joined text, and each
 * affected w:t is rewritten through writePiece, so the matches and pieces share the same offsets.
 * placeholderNumbers runs the same scan without writing anything.
 */
#include "platform/DocxFiller.h"

#include <cstring>
#include <set>
#include <vector>

#include <pugixml.hpp>

#include "platform/XmlPart.h"
#include "platform/XmlText.h"
#include "platform/ZipPackage.h"

namespace docx {

namespace {

// Stands in the joined text of a paragraph for what is not text (a tab, a break, a picture), so that no
// placeholder is found across it. U+FFFF cannot occur in XML text.
constexpr char16_t kBreak = u'\uffff';

// These are the transitional and strict WordprocessingML namespace URIs; a declaration of either
// sets the prefix.
const char *const kWordNamespaces[] = {
        "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
        "http://purl.oclc.org/ooxml/wordprocessingml/main",
};

// One w:t of a paragraph, located by its offset and length in the paragraph's joined text.
struct Piece
{
    pugi::xml_node text; // a w:t
    int start = 0;
    int length = 0;
};

// A placeholder found in the joined text: end is one past its ']', and number is k from [pk].
struct Match
{
    int start = 0;
    int end = 0;
    int number = 0;
};

// Element names of WordprocessingML under the prefix the document uses (usually "w:").
class WordNames
{
public:
    // Only the root's declarations are read. If no namespace is found, the prefix stays "w:"; a
    // default-namespace declaration makes it empty.
    explicit WordNames(const pugi::xml_node &root)
    {
        for (const pugi::xml_attribute &attribute : root.attributes()) {
            const char *name = attribute.name();
            for (const char *space : kWordNamespaces) {
                if (std::strcmp(attribute.value(), space) != 0)
                    continue;
                if (std::strcmp(name, "xmlns") == 0)
                    m_prefix.clear();
                else if (std::strncmp(name, "xmlns:", 6) == 0)
                    m_prefix = std::string(name + 6) + ":";
            }
        }
    }

    // The local name when the element is WordprocessingML, else nullptr.
    const char *local(const pugi::xml_node &node) const
    {
        const char *name = node.name();
        // Compares only the prefix; the rest of the name is returned as the local name.
        if (std::strncmp(name, m_prefix.c_str(), m_prefix.size()) != 0)
            return nullptr;
        return name + m_prefix.size();
    }
    bool is(const pugi::xml_node &node, const char *localName) const
    {
        const char *name = local(node);
        return name && std::strcmp(name, localName) == 0;
    }
    std::string qualified(const char *localName) const { return m_prefix + localName; }

private:
    std::string m_prefix = "w:";
};

bool inList(const char *name, std::initializer_list<const char *> list)
{
    for (const char *entry : list) {
        if (std::strcmp(name, entry) == 0)
            return true;
    }
    return false;
}

// Only text and CDATA children are concatenated, so comments or processing instructions inside a
// w:t add nothing.
QString nodeText(const pugi::xml_node &text)
{
    QString result;
    for (const pugi::xml_node &child : text.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            result += QString::fromUtf8(child.value());
    }
    return result;
}

// The visible text of one paragraph, joined over its runs, and where each w:t sits in it.
class Paragraph
{
public:
    Paragraph(const WordNames &names, const pugi::xml_node &paragraph)
        : m_names(names)
    {
        collect(paragraph);
    }

    const QString &joined() const { return m_joined; }
    const std::vector<Piece> &pieces() const { return m_pieces; }

private:
    void collect(const pugi::xml_node &container)
    {
        for (const pugi::xml_node &child : container.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const char *name = m_names.local(child);
            if (!name) {
                // Markup-compatibility blocks and other vocabularies (math) hold no text of the paragraph's own.
                if (std::strncmp(child.name(), "mc:", 3) == 0)
                    m_joined += kBreak;
                continue;
            }
            const size_t length = std::strlen(name);
            // Any local name ending in "Pr" that is longer than two characters counts as a
            // property block.
            if (length > 2 && std::strcmp(name + length - 2, "Pr") == 0)
                continue; // properties: pPr, sdtPr, smartTagPr …
            // Deleted text is no longer part of the document; a nested paragraph is scanned on its own.
            if (inList(name, {"del", "moveFrom", "p"}))
                continue;
            if (std::strcmp(name, "r") == 0)
                collectRun(child);
            else
                collect(child); // hyperlinks, smart tags, insertions, content controls, simple fields …
        }
    }

    void collectRun(const pugi::xml_node &run)
    {
        for (const pugi::xml_node &child : run.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const char *name = m_names.local(child);
            // Each piece's start is the joined length before its text is appended, so the pieces
            // line up with the joined string.
            if (name && std::strcmp(name, "t") == 0) {
                const QString text = nodeText(child);
                m_pieces.push_back({child, static_cast<int>(m_joined.size()), static_cast<int>(text.size())});
                m_joined += text;
                continue;
            }
            if (name
                && inList(name, {"rPr", "delText", "instrText", "delInstrText", "lastRenderedPageBreak", "fldChar",
                                 "commentReference", "annotationRef", "footnoteRef", "endnoteRef", "proofErr"}))
                continue;
            m_joined += kBreak; // tab, break, symbol, drawing …
        }
    }

    const WordNames &m_names;
    QString m_joined;
    std::vector<Piece> m_pieces;
};

// Every [pk] with 1 <= k <= maxNumber, left to right, none overlapping.
std::vector<Match> findPlaceholders(const QString &text, int maxNumber)
{
    std::vector<Match> matches;
    const int size = static_cast<int>(text.size());
    int i = 0;
    while (i + 3 < size) {
        // The first digit must be 1 to 9, so "[p0]" and "[p01]" never match; the loop needs at
        // least four characters left, the length of "[p1]".
        if (text[i] != u'[' || text[i + 1] != u'p' || text[i + 2] < u'1' || text[i + 2] > u'9') {
            ++i;
            continue;
        }
        int j = i + 2;
        qint64 number = 0;
        // Digits stop accumulating once the number exceeds maxNumber, so overflow cannot occur.
        // The ']' test then fails on the next digit, and with maxNumber 5 the text "[p12]" is left
        // as it is.
        while (j < size && text[j] >= u'0' && text[j] <= u'9' && number <= maxNumber) {
            number = number * 10 + (text[j].unicode() - u'0');
            ++j;
        }
        if (j < size && text[j] == u']' && number <= maxNumber) {
            matches.push_back({i, j + 1, static_cast<int>(number)});
            i = j + 1;
        } else {
            // After a failed candidate the scan moves on by one, so "[p[p3]" still finds the
            // "[p3]".
            ++i;
        }
    }
    return matches;
}

std::vector<pugi::xml_node> paragraphs(const WordNames &names, const pugi::xml_node &root)
{
    std::vector<pugi::xml_node> found;
    // An explicit stack avoids recursion on deep documents. Children are pushed in reverse, so the
    // first child is popped first; nested paragraphs, for example in text boxes, are listed after
    // their container.
    std::vector<pugi::xml_node> stack{root};
    // Depth first, in document order.
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        if (names.is(node, "p"))
            found.push_back(node);
        std::vector<pugi::xml_node> children;
        for (const pugi::xml_node &child : node.children()) {
            if (child.type() == pugi::node_element)
                children.push_back(child);
        }
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return found;
}

struct Segment
{
    QString text;
    bool value = false;
};

// xml:space="preserve" keeps leading and trailing spaces of the new text, which Word would
// otherwise drop.
void setText(pugi::xml_node text, const QString &content)
{
    while (text.first_child())
        text.remove_child(text.first_child());
    text.append_child(pugi::node_pcdata).set_value(content.toUtf8().constData());
    pugi::xml_attribute space = text.attribute("xml:space");
    if (!space)
        space = text.append_attribute("xml:space");
    space.set_value("preserve");
}

// Writes the new content of one w:t: values with line breaks and tabs become w:t, w:br and w:tab siblings.
void writePiece(const WordNames &names, pugi::xml_node text, const std::vector<Segment> &segments)
{
    QString current;
    pugi::xml_node last = text;
    pugi::xml_node run = text.parent();
    // The original w:t always takes the first chunk, even an empty one, so the node stays in
    // place. Later chunks are added as new w:t only when they are non-empty.
    bool first = true;
    auto flush = [&] {
        if (first) {
            setText(text, current);
            first = false;
        } else if (!current.isEmpty()) {
            last = run.insert_child_after(names.qualified("t").c_str(), last);
            setText(last, current);
        }
        current.clear();
    };
    for (const Segment &segment : segments) {
        if (!segment.value) {
            current += segment.text;
            continue;
        }
        for (const QChar c : segment.text) {
            if (c != u'\n' && c != u'\t') {
                current += c;
                continue;
            }
            flush();
            // Each newline or tab closes the current text chunk and inserts a w:br or w:tab after
            // the last node written. A value "a\nb" becomes w:t "…a", w:br, w:t "b" inside the
            // same run, so the run keeps its formatting.
            last = run.insert_child_after(names.qualified(c == u'\n' ? "br" : "tab").c_str(), last);
        }
    }
    flush();
}

std::optional<pugi::xml_node> parse(pugi::xml_document &document, const QByteArray &xml, QString *error)
{
    if (!xmlpart::load(document, xml, QStringLiteral("word/document.xml"), error))
        return std::nullopt;
    return document.document_element();
}

} // namespace

std::optional<QByteArray> fillDocumentXml(const QByteArray &documentXml, const QStringList &values, QString *error)
{
    pugi::xml_document document;
    const std::optional<pugi::xml_node> root = parse(document, documentXml, error);
    if (!root)
        return std::nullopt;
    const WordNames names(*root);

    // Values are cleaned once, so that line breaks reach writePiece as '\n' and XML-forbidden
    // characters are gone.
    QStringList cleanValues;
    cleanValues.reserve(values.size());
    for (const QString &value : values)
        cleanValues << xmltext::lineBreaksAsNewline(xmltext::withoutForbiddenCharacters(value));

    for (const pugi::xml_node &node : paragraphs(names, *root)) {
        const Paragraph paragraph(names, node);
        const std::vector<Match> matches = findPlaceholders(paragraph.joined(), static_cast<int>(cleanValues.size()));
        if (matches.empty())
            continue;
        const QString &joined = paragraph.joined();
        size_t first = 0; // the first match that may still touch the current piece
        for (const Piece &piece : paragraph.pieces()) {
            const int end = piece.start + piece.length;
            // Matches and pieces both run left to right, so matches that end before this piece are
            // skipped for good.
            while (first < matches.size() && matches[first].end <= piece.start)
                ++first;
            std::vector<Segment> segments;
            int position = piece.start;
            bool changed = false;
            for (size_t m = first; m < matches.size() && matches[m].start < end; ++m) {
                const Match &match = matches[m];
                if (match.start > position)
                    segments.push_back({joined.mid(position, match.start - position), false});
                // The value is written only into the piece where the match starts. A later piece
                // covered by the same match gets no value, only the text after the match's end.
                // Example: pieces "ab[p" (0–4) and "1]c" (4–7) with a match at 2–6 become
                // "ab"+value and "c".
                if (match.start >= piece.start)
                    segments.push_back({cleanValues[match.number - 1], true});
                // position moves to the match's end, limited to this piece, so covered text is
                // never copied again.
                position = std::max(position, std::min(match.end, end));
                changed = true;
            }
            // Pieces no match touches are left untouched, formatting included.
            if (!changed)
                continue;
            if (position < end)
                segments.push_back({joined.mid(position, end - position), false});
            writePiece(names, piece.text, segments);
        }
    }

    return xmlpart::save(document);
}

std::optional<QByteArray> fillDocx(const QByteArray &templateBytes, const QStringList &values, QString *error)
{
    // Other parts of the package are not touched; only word/document.xml is replaced before it is
    // zipped again.
    std::optional<ZipPackage> package = ZipPackage::fromBytes(templateBytes, error);
    if (!package)
        return std::nullopt;
    const QString main = QStringLiteral("word/document.xml");
    if (!package->contains(main)) {
        if (error)
            *error = QStringLiteral("the file holds no word/document.xml");
        return std::nullopt;
    }
    const std::optional<QByteArray> xml = package->read(main, error);
    if (!xml)
        return std::nullopt;
    std::optional<QByteArray> filled = fillDocumentXml(*xml, values, error);
    if (!filled)
        return std::nullopt;
    package->write(main, std::move(*filled));
    return package->toBytes(error);
}

std::optional<QList<int>> placeholderNumbers(const QByteArray &documentXml, int maxNumber)
{
    pugi::xml_document document;
    const std::optional<pugi::xml_node> root = parse(document, documentXml, nullptr);
    if (!root)
        return std::nullopt;
    const WordNames names(*root);
    // The set removes duplicates and keeps the numbers ascending for the returned list.
    std::set<int> numbers;
    for (const pugi::xml_node &node : paragraphs(names, *root)) {
        for (const Match &match : findPlaceholders(Paragraph(names, node).joined(), maxNumber))
            numbers.insert(match.number);
    }
    return QList<int>(numbers.begin(), numbers.end());
}

} // namespace docx

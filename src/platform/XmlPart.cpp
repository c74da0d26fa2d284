/*
 * Loads one XML part into a pugixml document, keeping declarations, processing instructions,
 * comments and whitespace-only texts. It refuses a part that declares a document type or has no
 * root element. It writes a document back as raw UTF-8 without adding a declaration of its own.
 */
#include "platform/XmlPart.h"

#include <cstring>
#include <sstream>

namespace xmlpart {

bool load(pugi::xml_document &document, const QByteArray &bytes, const QString &partName, QString *error)
{
    // parse_doctype makes a document type a node that the loop below can find and refuse, where
    // pugixml would otherwise skip it without a trace.
    constexpr unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_ws_pcdata
                               | pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments | pugi::parse_doctype;
    const pugi::xml_parse_result parsed
            = document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), flags, pugi::encoding_auto);
    if (!parsed) {
        if (error)
            *error = QStringLiteral("%1: %2 (offset %3)")
                             .arg(partName, QString::fromUtf8(parsed.description()))
                             .arg(parsed.offset);
        return false;
    }
    // Office Open XML has no document types; entities declared in one would stay unexpanded in the text.
    for (const pugi::xml_node &node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            if (error)
                *error = QStringLiteral("%1 declares a document type").arg(partName);
            return false;
        }
    }
    if (!document.document_element()) {
        if (error)
            *error = QStringLiteral("%1 has no root element").arg(partName);
        return false;
    }
    return true;
}

QByteArray save(const pugi::xml_document &document)
{
    std::ostringstream out;
    // A declaration the part had is a node of the document and is written with it, so
    // format_no_declaration only keeps one from being added to a part that lacked it.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string bytes = out.str();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string rootPrefix(const pugi::xml_node &root)
{
    const char *name = root.name();
    const char *colon = std::strchr(name, ':');
    // For "x:worksheet" the colon is at index 1, so the first two characters "x:" are returned; a
    // name without a colon gives "".
    return colon ? std::string(name, static_cast<size_t>(colon - name + 1)) : std::string();
}

} // namespace xmlpart

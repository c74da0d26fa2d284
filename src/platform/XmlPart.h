#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

// Reading and writing one XML part of an OOXML package so that whatever the program does not change comes out
// as it went in: declarations, comments, processing instructions and whitespace-only texts are kept.
namespace xmlpart {

bool load(pugi::xml_document &document, const QByteArray &bytes, const QString &partName, QString *error);
QByteArray save(const pugi::xml_document &document);

// The prefix ("x:" or "") under which the root element's own namespace is written.
std::string rootPrefix(const pugi::xml_node &root);

} // namespace xmlpart

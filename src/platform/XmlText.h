#pragma once

#include <QString>

// Texts on their way into XML parts of documents and workbooks.
namespace xmltext {

// Drops the characters XML 1.0 cannot carry: control characters other than TAB, LF and CR, lone surrogates,
// U+FFFE and U+FFFF.
QString withoutForbiddenCharacters(const QString &text);

// CR LF and a lone CR become LF.
QString lineBreaksAsNewline(const QString &text);

} // namespace xmltext

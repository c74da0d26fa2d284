#pragma once

#include <QString>

// What the office's lists count as a blank: every character Unicode calls white space, that is the ASCII space,
// the tab, the full-width space U+3000 that Chinese input methods type, the no-break space and line breaks. A name
// or a value is blank when nothing is left once they are all removed.
namespace blanks {

QString removed(const QString &text);
bool isBlank(const QString &text);

} // namespace blanks

#pragma once

#include <optional>

#include <QString>

// The checks of the basic-information window, without widgets.

// A region code is long enough with six bytes, as the office counts them (a Chinese character is two); longer
// codes pass.
bool regionCodeLongEnough(const QString &code);

// A whole number of years or months as typed, blanks around it allowed; nothing for anything else.
std::optional<int> wholeNumber(const QString &text);

// The start number as the window shows it: the serial, the last six characters of what is stored.
QString startNumberShown(const QString &stored);

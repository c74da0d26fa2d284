#pragma once

#include <ostream>

#include <QString>

// Readable test failures for Qt texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

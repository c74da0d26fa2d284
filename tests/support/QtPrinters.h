#pragma once

#include <ostream>

#include <QString>

#include "context/Modes.h"

// Readable test failures for Qt texts and the modes, by their given texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(EditorMode mode, std::ostream *os)
{
    *os << "EditorMode " << editorModeText(mode).toStdString();
}

inline void PrintTo(RegisterView view, std::ostream *os)
{
    *os << "RegisterView \"" << registerViewText(view).toStdString() << '"';
}

#pragma once

#include <optional>

#include <QString>
#include <QVariant>

#include "context/Modes.h"
#include "store/LicenceRecord.h"

class LicenceDatabase;

// The text without ASCII and full-width spaces; tabs and other blanks stay.
QString withoutSpaces(const QString &text);

// The stored value of an area text: no value (NULL) for an empty or blank text, the number for a number;
// nothing for a text that is not a number.
std::optional<QVariant> areaValue(const QString &text);

inline const QString &areaRefusedMessage()
{
    static const QString text = QStringLiteral("“营业面积”只能填写数字（或不填），请核实");
    return text;
}

// The checks every save runs first, in their order, on the licence the editor shows and the area as typed; the
// message of the first that fails, or an empty text. The duplicate checks ask the database.
QString frontChecks(LicenceDatabase &database, const LicenceRecord &licence, const QString &areaText, EditorMode mode);

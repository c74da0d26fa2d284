#pragma once

#include <QString>

// The citizen identity number of GB 11643: 18 characters, six of the address, eight of the date of birth, three of
// the sequence (the last odd for a man) and the check character, 0–9 or X, computed from the first 17 with the
// standard's weights. The old form has 15 digits and a two-digit year of the 1900s, without check character.

enum class IdentityCheck {
    Empty,               // nothing typed
    Valid,               // 18 characters, a real date of birth, the right check character
    OldForm,             // 15 digits with a real date of birth
    WrongLength,         // neither 18 nor 15 characters
    WrongCharacters,     // not digits (an X, upper or lower case, only as the 18th)
    WrongBirthDate,      // the date of birth is no date
    WrongCheckCharacter, // the 18th character is not the one the first 17 give
};

// Checks the number as typed; spaces, half-width and full-width, do not count.
IdentityCheck checkIdentityNumber(const QString &typed);

// The check character of the first 17 digits: 0–9 or X.
QChar identityCheckCharacter(const QString &first17);

// The question that asks whether to go on with a number that fails its check; empty for a number that passes and
// for an empty box.
QString identityQuestion(IdentityCheck check);

#pragma once

#include <QString>
#include <QStringList>

// Cuts and number forms of the certificate texts. Lengths and positions count GBK bytes, as the forms were
// designed for; a cut never splits a character.
namespace printTexts {

// The note in pieces of at most pieceBytes bytes: as many pieces as the note's length divided by pieceBytes,
// rounded half away from zero, plus one; the last pieces may be empty. A cut that would fall inside a
// character goes before it, and when that leaves text over, further pieces carry it, so nothing is lost.
QStringList notePieces(const QString &note, int pieceBytes);

// The characters lying wholly within bytes [start, start + count) of the text (0-based); positions outside the
// text give nothing.
QString bytesBetween(const QString &text, int start, int count);

// The licence number cut for the overlay print: the region abbreviation, the year and the 12-digit code, taken
// at fixed byte positions from the number's end.
struct NumberPieces
{
    QString prefix;
    QString year;
    QString code;
};
NumberPieces numberPieces(const QString &licenceNumber);

// The address on two lines: each character goes to line 1 while line 1 holds at most lineBytes bytes.
QStringList addressLines(const QString &address, int lineBytes);

// Each digit as a Chinese numeral, 0 as "○": 2015 → 二○一五.
QString chineseDigits(const QString &digits);
// A month or day in Chinese numerals: 3 → 三, 10 → 十, 21 → 二十一.
QString chineseNumber(int value);

// Two digits with a leading zero: 3 → 03.
QString twoDigits(int value);

} // namespace printTexts

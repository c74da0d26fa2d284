/*
 * Splits and rewrites certificate texts for printing, measuring length in GBK bytes through
 * gbk::byteLength and gbk::leftBytes. The characters helper walks text so that no cut lands inside
 * a surrogate pair. notePieces, bytesBetween and addressLines all work on whole characters, and
 * numberPieces is built from bytesBetween. The numeral functions share one table of Chinese
 * digits, indexed by digit value.
 */
#include "printing/PrintTexts.h"

#include "platform/Gbk.h"
#include "store/Texts.h"

namespace printTexts {

namespace {

const QString kNumerals = QStringLiteral("○一二三四五六七八九");

// The text as characters, a surrogate pair kept together.
QStringList characters(const QString &text)
{
    QStringList result;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate at the very end, with nothing after it, is taken alone as one
        // character.
        const qsizetype width = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        result << text.mid(i, width);
        i += width;
    }
    return result;
}

} // namespace

QStringList notePieces(const QString &note, int pieceBytes)
{
    const int length = gbk::byteLength(note);
    // Example: a 25-byte note with pieceBytes 10 gives 2.5, rounded to 3, plus one, so at least 4
    // pieces.
    const int count = static_cast<int>(roundHalfAway(static_cast<double>(length) / pieceBytes, 0)) + 1;
    QStringList pieces;
    QString rest = note;
    while (pieces.size() < count || !rest.isEmpty()) {
        QString piece = gbk::leftBytes(rest, pieceBytes);
        // leftBytes gives nothing when the next character is wider than pieceBytes. Taking that
        // one character anyway keeps the loop moving, so it always ends.
        if (piece.isEmpty() && !rest.isEmpty())
            piece = characters(rest).constFirst();
        pieces << piece;
        rest = rest.mid(piece.size());
    }
    return pieces;
}

QString bytesBetween(const QString &text, int start, int count)
{
    QString result;
    int offset = 0;
    for (const QString &character : characters(text)) {
        const int bytes = gbk::byteLength(character);
        // Example: in "ab中" the bytes run a[0,1), b[1,2), 中[2,4). bytesBetween(text, 1, 2) gives
        // only "b", because 中 reaches past byte 3.
        if (offset >= start && offset + bytes <= start + count)
            result += character;
        offset += bytes;
    }
    return result;
}

NumberPieces numberPieces(const QString &licenceNumber)
{
    const int length = gbk::byteLength(licenceNumber);
    // Example: a 34-byte number gives the prefix from bytes [0,6), the year from [14,18) and the
    // code from [20,32).
    return {bytesBetween(licenceNumber, 0, length - 28), bytesBetween(licenceNumber, length - 20, 4),
            bytesBetween(licenceNumber, length - 14, 12)};
}

QStringList addressLines(const QString &address, int lineBytes)
{
    QString first;
    QString second;
    int firstBytes = 0;
    for (const QString &character : characters(address)) {
        if (firstBytes <= lineBytes) {
            first += character;
            firstBytes += gbk::byteLength(character);
        } else {
            second += character;
        }
    }
    return {first, second};
}

QString chineseDigits(const QString &digits)
{
    QString result;
    for (const QChar c : digits)
        result += c.isDigit() ? kNumerals.at(c.digitValue()) : c;
    return result;
}

QString chineseNumber(int value)
{
    if (value < 10 || value > 99)
        return chineseDigits(QString::number(value));
    const QString ten = QStringLiteral("十");
    const int tens = value / 10;
    const int units = value % 10;
    return (tens == 1 ? QString() : QString(kNumerals.at(tens))) + ten
           + (units == 0 ? QString() : QString(kNumerals.at(units)));
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace printTexts

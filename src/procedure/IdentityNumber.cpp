/*
 * Checks a typed identity number step by step (length, characters, date of birth, check character)
 * and stops at the first failure. identityQuestion turns each failure into a yes-or-no question,
 * and identityCheckCharacter computes the 18th character from the weighted digit sum.
 */
#include "procedure/IdentityNumber.h"

#include <QDate>

namespace {

// 2^(17-i) mod 11 for the i-th of the first 17 characters.
constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr char kCheckCharacters[12] = "10X98765432";

// Only ASCII 0 to 9 count, so full-width digits fail; an empty text passes.
bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool realDate(const QString &yyyymmdd)
{
    // Non-digits read as 0 through toInt, which gives no valid date.
    return QDate(yyyymmdd.left(4).toInt(), yyyymmdd.mid(4, 2).toInt(), yyyymmdd.mid(6, 2).toInt()).isValid();
}

} // namespace

QChar identityCheckCharacter(const QString &first17)
{
    int sum = 0;
    // Shorter input adds fewer terms. The sum modulo 11, from 0 to 10, picks the character from
    // kCheckCharacters.
    for (int i = 0; i < 17 && i < first17.size(); ++i)
        sum += (first17.at(i).unicode() - u'0') * kWeights[i];
    return QLatin1Char(kCheckCharacters[sum % 11]);
}

IdentityCheck checkIdentityNumber(const QString &typed)
{
    QString number = typed;
    // Only ASCII spaces and the full-width space U+3000 are dropped; any other blank stays in the
    // number.
    number.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    if (number.isEmpty())
        return IdentityCheck::Empty;
    if (number.size() == 15) {
        if (!allDigits(number))
            return IdentityCheck::WrongCharacters;
        // The old form's six-digit birth date starts at position 6 and is read in the 1900s, so
        // 800229 becomes 19800229, a real day.
        return realDate(QStringLiteral("19") + number.mid(6, 6)) ? IdentityCheck::OldForm
                                                                 : IdentityCheck::WrongBirthDate;
    }
    if (number.size() != 18)
        return IdentityCheck::WrongLength;
    // A lower-case x passes as X, both here and in the comparison with the computed character.
    const QChar last = number.at(17).toUpper();
    if (!allDigits(number.left(17)) || !((last >= u'0' && last <= u'9') || last == u'X'))
        return IdentityCheck::WrongCharacters;
    if (!realDate(number.mid(6, 8)))
        return IdentityCheck::WrongBirthDate;
    return identityCheckCharacter(number.left(17)) == last ? IdentityCheck::Valid : IdentityCheck::WrongCheckCharacter;
}

QString identityQuestion(IdentityCheck check)
{
    switch (check) {
    case IdentityCheck::Empty:
    case IdentityCheck::Valid:
    case IdentityCheck::OldForm:
        return {};
    case IdentityCheck::WrongLength:
        return QStringLiteral("身份证号码的位数不对（应为18位或15位），可能输错了。仍然继续吗？");
    case IdentityCheck::WrongCharacters:
        return QStringLiteral(
                "身份证号码中有数字以外的字符（只有18位号码的最后一位可以是X），可能输错了。仍然继续吗？");
    case IdentityCheck::WrongBirthDate:
        return QStringLiteral("身份证号码中的出生日期不对，可能输错了。仍然继续吗？");
    case IdentityCheck::WrongCheckCharacter:
        return QStringLiteral("身份证号码的校验位不对，可能输错了。仍然继续吗？");
    }
    // Reached only for a value outside the enum's named ones.
    return {};
}

/*
 * Assembles abbreviation, 餐证字（year）, then code and serial, then 号.
 */
#include "context/AppState.h"

QString LicenceNumberParts::joined() const
{
    return abbreviation + QStringLiteral("餐证字（") + year + QStringLiteral("）") + codeAndSerial
           + QStringLiteral("号");
}

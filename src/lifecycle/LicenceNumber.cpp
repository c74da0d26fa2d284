#include "lifecycle/LicenceNumber.h"

#include <algorithm>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "store/LicenceStore.h"
#include "store/Settings.h"

QString paddedSerial(const QString &serial)
{
    if (serial.isEmpty() || serial.size() >= 6)
        return serial;
    return QString(6 - serial.size(), QLatin1Char('0')) + serial;
}

LicenceNumberParts licenceNumberParts(const AppState &state, const QString &year,
                                      const std::function<qint64()> &countLicences,
                                      const std::function<bool(const QString &)> &numberTaken)
{
    QString serial;
    if (state.fixedNumberFlag == settingsKeys::yes) {
        // Letters typed into the settings file never become part of a licence number.
        const QString stored = state.fixedStartNumber.trimmed();
        const bool number = !stored.isEmpty() && std::all_of(stored.cbegin(), stored.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        serial = number ? stored.right(6) : QString();
    } else {
        const qint64 rows = countLicences();
        serial = QString::number(rows == 0 ? 1 : rows + 1);
    }
    LicenceNumberParts parts;
    parts.abbreviation = state.regionAbbreviation;
    parts.year = year;
    parts.codeAndSerial = state.regionCode + paddedSerial(serial);
    // The register is the truth. The stored serial falls behind when a save stops before the settings are
    // written, and counting meets numbers typed by hand; either way the proposal moves past the issued ones.
    if (numberTaken && !serial.isEmpty()) {
        qint64 next = serial.toLongLong();
        while (numberTaken(parts.joined()))
            parts.codeAndSerial = state.regionCode + paddedSerial(QString::number(++next));
    }
    return parts;
}

void proposeLicenceNumber(AppContext &context)
{
    const QString year = QString::number(context.clock.now().date().year());
    context.state.licenceNumberParts = licenceNumberParts(
            context.state, year, [&context] { return countLicences(context.database); },
            [&context](const QString &number) { return licenceNumberExists(context.database, number); });
}

QString nextStoredSerial(const QString &codeAndSerial)
{
    // A tail that is not a number reads as 0, as the office's number conversion does.
    const qint64 serial = codeAndSerial.right(6).toLongLong();
    return QString::number(serial + 1);
}

void advanceStoredSerial(AppContext &context, QWidget *parent)
{
    writeSetting(context, settingsKeys::otherSection, settingsKeys::fixedStartNumber,
                 nextStoredSerial(context.state.licenceNumberParts.codeAndSerial), parent);
}

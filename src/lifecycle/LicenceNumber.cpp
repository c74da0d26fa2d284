#include "lifecycle/LicenceNumber.h"

#include <algorithm>

#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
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
                                      const std::function<bool(const QString &)> &numberTaken, QString *unreadable)
{
    QString serial;
    if (state.fixedNumberFlag == settingsKeys::yes) {
        // Letters typed into the settings file never become part of a licence number.
        const QString stored = state.fixedStartNumber.trimmed();
        const bool number = !stored.isEmpty() && std::all_of(stored.cbegin(), stored.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (number)
            serial = stored.right(6);
        else if (!stored.isEmpty() && unreadable)
            *unreadable = state.fixedStartNumber;
    }
    if (serial.isEmpty()) {
        const qint64 rows = countLicences();
        serial = QString::number(rows == 0 ? 1 : rows + 1);
    }
    LicenceNumberParts parts;
    parts.abbreviation = state.regionAbbreviation;
    parts.year = year;
    parts.codeAndSerial = state.regionCode + paddedSerial(serial);
    // The register is the truth. The stored serial falls behind when a save stops before the settings are
    // written, and counting meets numbers typed by hand; either way the proposal moves past the issued ones.
    if (numberTaken) {
        qint64 next = serial.toLongLong();
        while (numberTaken(parts.joined()))
            parts.codeAndSerial = state.regionCode + paddedSerial(QString::number(++next));
    }
    return parts;
}

void proposeLicenceNumber(AppContext &context, QWidget *parent)
{
    const QString year = QString::number(context.clock.now().date().year());
    QString unreadable;
    context.state.licenceNumberParts = licenceNumberParts(
            context.state, year, [&context] { return countLicences(context.database); },
            [&context](const QString &number) { return licenceNumberExists(context.database, number); }, &unreadable);
    if (unreadable.isEmpty() || unreadable == context.state.unreadableSerialTold)
        return;
    context.state.unreadableSerialTold = unreadable;
    context.prompter.inform(QStringLiteral("保存的流水号“%1”无法识别，已按规则取下一个号码。").arg(unreadable),
                            Prompter::tipTitle(), parent, Prompter::Icon::Warning);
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

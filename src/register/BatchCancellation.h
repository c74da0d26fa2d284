#pragma once

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class LicenceDatabase;

// What a batch cancellation did. On a failure nothing of it is left in the database.
struct BatchCancelOutcome
{
    enum class Failure {
        None,
        Archive, // the copies into 注销存档
        Update,  // their log rows, marking the licences cancelled, or committing the whole
        Changed  // another workstation changed the register since the list was read
    };
    Failure failure = Failure::None;
    QString engineMessage;
    int cancelled = 0; // licences copied, marked and logged
    int skipped = 0;   // numbers of no licence in force (already cancelled, or gone): nothing done for them
};

// Cancels the licences with these numbers in one transaction: each licence in force is copied whole into
// 注销存档, gets a log row "注销了<number>许可证" for the operator at logTime, and is marked 注销 with the
// cancellation date as its 发证日期. A number of no licence in force changes nothing. listStillCurrent, when given,
// is asked under the office-wide write lock whether the list the numbers were chosen from still shows the data as
// it stands; when it does not, nothing is done (Failure::Changed).
BatchCancelOutcome cancelLicences(LicenceDatabase &database, const QStringList &numbers, const QDate &cancellationDate,
                                  const QDateTime &logTime, const QString &operatorName,
                                  const std::function<bool()> &listStillCurrent = {});

#pragma once

#include <QString>

class LicenceDatabase;

// Why the last statement of a save failed, as one line for the user: that the database cannot be written and
// where, or the engine's own reason (a constraint, a value of the wrong kind).
QString saveFailureReason(const LicenceDatabase &database);

// A save's failure message followed by the reason on its own line.
QString withSaveFailureReason(const QString &message, const LicenceDatabase &database);

#pragma once

#include <functional>

#include <QString>

#include "context/AppState.h"

class AppContext;
class QWidget;

// The serial on the left padded with zeros to six digits; an empty serial or one of six or more digits is kept.
QString paddedSerial(const QString &serial);

// The pieces of the next licence number. countLicences is asked only when the stored serial is not in force;
// it counts every licence, cancelled ones included. A stored serial that is missing or not a number is not in
// force either, so that a number always carries its serial; unreadable then receives a stored text that was not
// a number. When numberTaken says a proposed number is already issued, the serial moves on to the first free one.
LicenceNumberParts licenceNumberParts(const AppState &state, const QString &year,
                                      const std::function<qint64()> &countLicences,
                                      const std::function<bool(const QString &)> &numberTaken = {},
                                      QString *unreadable = nullptr);

// Fills licenceNumberParts of the state for the clock's year and the rows of 发证数据; never a number the
// register already holds. A stored serial that is not a number is told once per run.
void proposeLicenceNumber(AppContext &context, QWidget *parent = nullptr);

// The serial that follows the proposal: its last six characters read as a number, plus one, without leading zeros.
QString nextStoredSerial(const QString &codeAndSerial);

// Writes the serial that follows the last proposal into the settings file, whatever 是否指定号码 says.
void advanceStoredSerial(AppContext &context, QWidget *parent = nullptr);

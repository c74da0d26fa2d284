#pragma once

#include <optional>

#include <QMap>
#include <QString>

#include "store/PrintScheme.h"

class AppContext;
class QWidget;

// Loads the scheme named printSchemeName into currentPrintScheme; no row leaves the previous values, or "方案一"
// when none were loaded yet.
void loadPrintScheme(AppContext &context);

// Opens PrintSettingsWindow modally.
void openPrintSettings(AppContext &context, QWidget *parent);

// The scheme with its positions taken from box texts keyed by column name; nothing when a box does not hold a
// whole number of millimetres.
std::optional<PrintScheme> schemeWithPositions(const PrintScheme &scheme, const QMap<QString, QString> &boxes);

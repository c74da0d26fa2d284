#pragma once

class AppContext;
class QWidget;

// Loads the scheme named printSchemeName into currentPrintScheme; no row leaves the previous values.
void loadPrintScheme(AppContext &context);

// Opens PrintSettingsWindow modally.
void openPrintSettings(AppContext &context, QWidget *parent);

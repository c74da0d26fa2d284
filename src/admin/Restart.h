#pragma once

class AppContext;
class QWidget;

// After a saved identity or a restored database: the program starts again through the shell, and the main window
// closes, which ends this run. When the shell cannot start it, the user is told to start it by hand.
void restartProgram(AppContext &context, QWidget *mainWindow);

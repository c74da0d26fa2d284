#pragma once

#include <QString>

class QTextStream;

// Starts the program on a sample office in a temporary data folder, opens each window the manual shows as a clerk
// would, and saves a picture of it as <folder>/<name>.png. False, with the reason on err, when a window could not be
// opened: the manual would otherwise show a picture of a window that no longer looks or works that way.
bool captureScreenshots(const QString &programDir, const QString &folder, QTextStream &err);

#pragma once

#include <QString>

// Makes a folder that only the user may enter (0700), with every missing folder above it made the same way,
// whatever the umask; a folder that is there keeps only its owner's rights. False with error when the path cannot
// be a folder.
bool makePrivateFolder(const QString &path, QString *error = nullptr);

#pragma once

#include <QString>

// How this workstation opens a file the program has produced or ships: through the desktop's xdg-open, which
// starts the application registered for the file's type, or, where xdg-utils is missing, with LibreOffice
// directly. Whether a document can be shown and how it is shown are decided by the same programs, looked up on
// the PATH at each use.
class FileOpener
{
public:
    // The programs found on the PATH now.
    static FileOpener find();

    const QString &xdgOpen() const { return m_xdgOpen; }
    const QString &office() const { return m_office; }

    // Whether a file of this type can be shown: an application registered for it (xdg-mime), or LibreOffice.
    bool canShow(const QString &mimeType) const;
    // Starts the program that shows a file of this type; false when there is none or it did not start.
    bool show(const QString &path, const QString &mimeType) const;
    // Starts the program that opens any file (xdg-open, else LibreOffice); false when there is none or it did not
    // start.
    bool open(const QString &path) const;

private:
    bool registered(const QString &mimeType) const;

    QString m_xdgOpen;
    QString m_xdgMime;
    QString m_office;
};

#pragma once

#include <QDateTime>
#include <QString>

// The folder (0700) where the program writes the documents and workbooks it produces before the desktop shows
// them: a folder the clerk sees in the documents folder, so that a document the desktop could not open, or one
// closed without saving, can still be found. Each file gets a name of its own (0600), so that an earlier document
// still open in the word processor is never overwritten.
class OutputFolder
{
public:
    explicit OutputFolder(QString path);

    // Veskaro in the desktop's documents folder (~/文档/Veskaro, ~/Documents/Veskaro).
    static QString standardPath();

    const QString &path() const { return m_path; }

    // Makes the folder when it is missing and restricts it to the user; false with error when that fails.
    bool ensure(QString *error = nullptr) const;

    // Creates a new empty file named <base>-<yyyyMMdd-HHmmss>-<unique>.<extension> and returns its path; empty
    // with error when the folder or the file cannot be made.
    QString reserve(const QString &base, const QDateTime &time, const QString &extension,
                    QString *error = nullptr) const;

private:
    QString m_path;
};

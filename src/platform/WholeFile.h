#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

// A file written whole or not at all: the bytes go to a temporary file beside it, which takes the file's name only
// when every write, the flush and the commit succeeded. An earlier file of that name stays as it was until then,
// and after any failure. QSaveFile alone is not enough: when only the last flush fails (a full disk), its commit
// still puts the short file in place. The file has the given permissions from its first byte on.
//
//     WholeFileWriter file(path);
//     for (…)
//         file.write(bytes);
//     if (!file.commit())
//         … file.errorString() …
class WholeFileWriter
{
public:
    static constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    explicit WholeFileWriter(const QString &path, QFileDevice::Permissions permissions = kPrivate);
    // Leaves the earlier file as it was when commit() was not called.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // The first call opens the file. False once anything failed; every later call then does nothing.
    bool write(const QByteArray &bytes);
    // Puts the file in place; false with errorString() when anything failed on the way.
    bool commit();
    // Gives the file up; the earlier file stays.
    void cancel();

    bool failed() const { return !m_error.isEmpty(); }
    const QString &errorString() const { return m_error; }

private:
    bool open();
    bool fail();

    QSaveFile m_file;
    QFileDevice::Permissions m_permissions;
    QString m_error;
    bool m_closed = false;
};

// Writes bytes as a whole file through WholeFileWriter; false with error when any step failed.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                    QFileDevice::Permissions permissions = WholeFileWriter::kPrivate);

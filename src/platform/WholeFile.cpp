#include "platform/WholeFile.h"

WholeFileWriter::WholeFileWriter(const QString &path, QFileDevice::Permissions permissions)
    : m_file(path)
    , m_permissions(permissions)
{}

WholeFileWriter::~WholeFileWriter()
{
    cancel();
}

bool WholeFileWriter::fail()
{
    if (m_error.isEmpty())
        m_error = m_file.errorString();
    if (m_error.isEmpty())
        m_error = QStringLiteral("cannot write %1").arg(m_file.fileName());
    cancel();
    return false;
}

bool WholeFileWriter::open()
{
    if (m_file.isOpen())
        return true;
    if (m_closed || !m_file.open(QIODevice::WriteOnly))
        return fail();
    // QSaveFile gives the temporary file the permissions of the file it replaces; ours hold from the start.
    if (!m_file.setPermissions(m_permissions)) {
        m_error = QStringLiteral("cannot set the permissions of %1").arg(m_file.fileName());
        return fail();
    }
    return true;
}

bool WholeFileWriter::write(const QByteArray &bytes)
{
    if (failed() || !open())
        return false;
    if (m_file.write(bytes) != bytes.size())
        return fail();
    return true;
}

bool WholeFileWriter::commit()
{
    if (failed() || !open())
        return false;
    // Every byte must have reached the file before it takes the name.
    if (!m_file.flush())
        return fail();
    m_closed = true;
    return m_file.commit() || fail();
}

void WholeFileWriter::cancel()
{
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit(); // discards the temporary file
    }
    m_closed = true;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error, QFileDevice::Permissions permissions)
{
    WholeFileWriter file(path, permissions);
    const bool written = file.write(bytes) && file.commit();
    if (error)
        *error = file.errorString();
    return written;
}

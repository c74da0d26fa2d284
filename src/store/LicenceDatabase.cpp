#include "store/LicenceDatabase.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstring>

#include "store/Texts.h"

namespace {
QAtomicInt connectionCounter;

// The engine reads a high surrogate as the first half of a pair whatever follows, so a lone one would swallow the
// next character; each half without its partner becomes U+FFFD instead.
QString withPairedSurrogates(const QString &text)
{
    const auto lone = [&text](qsizetype i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate())
            return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
        if (c.isLowSurrogate())
            return i == 0 || !text.at(i - 1).isHighSurrogate();
        return false;
    };
    QString paired;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!lone(i))
            continue;
        if (paired.isNull())
            paired = text;
        paired[i] = QChar::ReplacementCharacter;
    }
    return paired.isNull() ? text : paired;
}
} // namespace

LicenceDatabase::LicenceDatabase(Prompter *prompter)
    : m_prompter(prompter)
    , m_connectionName(QStringLiteral("veskaro-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{}

LicenceDatabase::~LicenceDatabase()
{
    closeDatabase();
}

bool LicenceDatabase::openDatabase(const QString &path)
{
    closeDatabase();
    m_path = path;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        setLastError(db.lastError());
        return false;
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    // Every row written through the connection passes the update hook, so a kept result can tell that it is stale.
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    if (m_handle)
        sqlite3_update_hook(m_handle, &LicenceDatabase::rowWritten, this);
    ++m_openings;
    m_rowsWritten = 0;
    m_rowChanges = 0;
    return true;
}

void LicenceDatabase::rowWritten(void *self, int, const char *, const char *table, long long)
{
    auto *database = static_cast<LicenceDatabase *>(self);
    ++database->m_rowsWritten;
    // The operation log is written after nearly every action and shows in no list that is kept.
    if (std::strcmp(table, "历史记录") != 0)
        ++database->m_rowChanges;
}

DataStamp LicenceDatabase::dataStamp() const
{
    DataStamp stamp;
    stamp.opening = m_openings;
    if (!isOpen() || !m_handle) {
        // Without the engine's counts nothing may be kept: no two stamps are equal.
        stamp.rowChanges = ++m_unstamped;
        return stamp;
    }
    stamp.rowChanges = m_rowChanges;
    // The engine counts rows that no hook sees: a table emptied by one "delete from" without a condition.
    stamp.uncounted = static_cast<qint64>(sqlite3_total_changes64(m_handle)) - static_cast<qint64>(m_rowsWritten);
    QSqlQuery version(connection());
    if (version.exec(QStringLiteral("PRAGMA data_version")) && version.next())
        stamp.fileVersion = version.value(0).toLongLong();
    return stamp;
}

void LicenceDatabase::closeDatabase()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (m_handle)
            sqlite3_update_hook(m_handle, nullptr, nullptr);
        m_handle = nullptr;
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool LicenceDatabase::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase LicenceDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QVariant LicenceDatabase::bindable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return storedDateTime(value.toDateTime());
    case QMetaType::QDate:
        return storedDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        // A null QString would bind NULL; a text typed into an empty box is an empty text.
        const QString text = value.toString();
        return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(withPairedSurrogates(text));
    }
    default:
        return value;
    }
}

int LicenceDatabase::executeStatement(const QString &sql, const QVariantList &values)
{
    if (!isOpen()) {
        setLastError(QStringLiteral("database not open"));
        return 0;
    }
    QSqlQuery query(connection());
    if (!query.prepare(sql)) {
        setLastError(query.lastError());
        return 0;
    }
    for (const QVariant &value : values)
        query.addBindValue(bindable(value));
    if (!query.exec()) {
        setLastError(query.lastError());
        return 0;
    }
    return 1;
}

StoreResult LicenceDatabase::write(const QString &sql, const QVariantList &values)
{
    return executeStatement(sql, values) == 1 ? StoreResult::success() : StoreResult::failure(m_lastError);
}

qint64 LicenceDatabase::changedRows() const
{
    return m_handle ? static_cast<qint64>(sqlite3_changes64(m_handle)) : 0;
}

bool LicenceDatabase::transactionStep(bool (QSqlDatabase::*step)())
{
    if (!isOpen()) {
        setLastError(QStringLiteral("database not open"));
        return false;
    }
    QSqlDatabase db = connection();
    if ((db.*step)())
        return true;
    setLastError(db.lastError());
    return false;
}

bool LicenceDatabase::beginTransaction()
{
    return transactionStep(&QSqlDatabase::transaction);
}

bool LicenceDatabase::commitTransaction()
{
    return transactionStep(&QSqlDatabase::commit);
}

bool LicenceDatabase::rollbackTransaction()
{
    return transactionStep(&QSqlDatabase::rollback);
}

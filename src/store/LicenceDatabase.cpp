#include "store/LicenceDatabase.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "store/Texts.h"

namespace {
QAtomicInt connectionCounter;
}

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
    return true;
}

void LicenceDatabase::closeDatabase()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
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
    case QMetaType::QString:
        // A null QString would bind NULL; a text typed into an empty box is an empty text.
        return value.toString().isNull() ? QVariant(QStringLiteral("")) : value;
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

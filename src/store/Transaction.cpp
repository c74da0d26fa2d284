/*
 * Ties one transaction to the object's life: the constructor begins it, commit ends it, and the
 * destructor rolls back whatever is still open.
 */
#include "store/Transaction.h"

Transaction::Transaction(LicenceDatabase &database, Lock lock)
    : m_database(database)
{
    m_open = m_database.beginTransaction(lock == Lock::Exclusive);
    m_begun = m_open ? StoreResult::success() : StoreResult::failure(m_database.lastError());
}

Transaction::~Transaction()
{
    if (m_open)
        m_database.rollbackTransaction();
}

StoreResult Transaction::commit()
{
    // Without an open transaction, commit reports the begin's own failure, or says the transaction
    // has already ended.
    if (!m_open)
        return m_begun.ok ? StoreResult::failure(QStringLiteral("transaction already ended")) : m_begun;
    if (!m_database.commitTransaction())
        return StoreResult::failure(m_database.lastError()); // the destructor rolls back
    m_open = false;
    return StoreResult::success();
}

#pragma once

#include "store/LicenceDatabase.h"

// A transaction on the shared connection that rolls back unless it is committed, so that every way out of a
// multi-statement write that did not reach commit() leaves the database as it was.
class Transaction
{
public:
    // Exclusive takes the office-wide write lock at once: what is read inside it (the last licence number) stays
    // true until the commit, whichever workstation writes.
    enum class Lock { Deferred, Exclusive };
    explicit Transaction(LicenceDatabase &database, Lock lock = Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Whether the transaction began; the engine's message is in the result when it did not.
    const StoreResult &begun() const { return m_begun; }
    // Commits; a failed commit is rolled back.
    StoreResult commit();

private:
    LicenceDatabase &m_database;
    StoreResult m_begun;
    bool m_open = false;
};

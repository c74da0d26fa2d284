#pragma once

#include <ostream>

#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include "procedure/AcceptanceForm.h"
#include "store/Acceptance.h"

// Readable failures: a record or a form prints as its texts.

inline void PrintTo(const AcceptanceRecord &r, std::ostream *os)
{
    QStringList texts;
    for (const QVariant &value : r.values())
        texts << (value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString());
    *os << texts.join(QStringLiteral(" | ")).toStdString();
}

inline void PrintTo(const AcceptanceForm &f, std::ostream *os)
{
    *os << "number box " << f.numberBox.toStdString() << ", counters " << f.decisionPrefix.toStdString() << "/"
        << f.decisionSequence.toStdString() << " " << f.materialsPrefix.toStdString() << "/"
        << f.materialsSequence.toStdString() << ": ";
    PrintTo(recordFromForm(f), os);
}

// Makes every later commit of a new acceptance record fail on this connection, while the insert itself succeeds:
// the insert adds a row that breaks a deferred foreign key, which the engine checks only at commit. Dropping the
// trigger "拒绝提交" ends it.
inline void refuseAcceptanceCommits(LicenceDatabase &database)
{
    for (const char *sql :
         {"CREATE TEMP TABLE 父(id INTEGER PRIMARY KEY)",
          "CREATE TEMP TABLE 子(pid INTEGER REFERENCES 父(id) DEFERRABLE INITIALLY DEFERRED)",
          "CREATE TEMP TRIGGER 拒绝提交 AFTER INSERT ON main.受理信息 BEGIN INSERT INTO 子 VALUES (1); END"})
        ASSERT_EQ(1, database.executeStatement(QString::fromUtf8(sql))) << sql;
}

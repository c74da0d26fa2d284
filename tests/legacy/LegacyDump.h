#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The expected values of an import, read from a fixture's .dump.txt: every row of every table as the writer of
// the file reads it back. Values come out as our tables hold them: texts (with <U+3000> and <U+20BB7 𠮷>
// restored), dates as the stored 19-character text, numbers, yes/no as 0 or 1, NULL as an invalid QVariant.
struct DumpTable
{
    QString name;
    QStringList columns;
    QList<QVariantList> rows;
};

struct LegacyDump
{
    QList<DumpTable> tables;
    const DumpTable *table(const QString &name) const;
};

LegacyDump readLegacyDump(const QString &path);

// How a value reads in a failure message and in comparisons: "NULL", "T:text", "I:14", "R:66.75".
QString describeValue(const QVariant &value);

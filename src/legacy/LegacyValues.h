#pragma once

#include <optional>

#include <QDateTime>
#include <QVariant>

#include "legacy/JetReader.h"
#include "store/BuildDatabase.h"

// How a value of an old Access table becomes a value of our tables: texts stay texts, Jet date-times become the
// stored 19-character text, numbers stay numbers, NULL stays NULL and an empty text stays empty. A value that
// the target column cannot hold (a text where a number belongs, an impossible date) is refused: the caller
// imports the row with that field empty and lists the original value.

struct MappedValue
{
    QVariant value; // an invalid QVariant is NULL; a text of the old file stays UTF-8 (QByteArray)
    bool refused = false;
};

MappedValue mapJetValue(const JetValue &value, TargetKind kind);

// The value as the office would read it in the old program, for the import report.
QString originalText(const JetValue &value);

// A Jet date-time (days since 1899-12-30, the time of day as the fraction; before that day the whole days are
// negative and the fraction still counts forward) in the stored form "YYYY-MM-DD HH:MM:SS", to the second, or
// nothing outside Jet's years 100 to 9999.
std::optional<QString> jetDateText(double days);

// A date typed into a text column: 2014-3-5, 2014/03/05 14:30, 2014-03-05 14:30:00 or 2014年3月5日 with an
// optional time part in 时分秒.
std::optional<QDateTime> parseOldDateText(const QString &text);

/*
 * Gives gtest readable output when a comparison of acceptance records or forms fails, so a
 * mismatch is shown as the stored texts rather than as raw bytes. The record overload joins every
 * column in its stored order with " | ", with dates in ISO form. The form overload first prints
 * the fields a record has no column for, then converts the form with recordFromForm and prints
 * that record through the first overload.
 */
#pragma once

#include <ostream>

#include <QStringList>

#include "procedure/AcceptanceForm.h"
#include "store/Acceptance.h"

// Readable failures: a record or a form prints as its texts.

inline void PrintTo(const AcceptanceRecord &r, std::ostream *os)
{
    *os << QStringList{r.number,
                       r.item,
                       r.applicant,
                       r.address,
                       r.unitPostcode,
                       r.legalPerson,
                       r.legalPersonPosition,
                       r.legalPersonContact,
                       r.legalPersonPostcode,
                       r.legalPersonId,
                       r.legalPersonAddress,
                       r.agent,
                       r.agentContact,
                       r.receptionMode,
                       r.applicationDate.toString(Qt::ISODate),
                       r.timeLimit.toString(Qt::ISODate),
                       r.acceptanceDate.toString(Qt::ISODate),
                       r.materialsNumber,
                       r.materials,
                       r.finishedFlag}
                    .join(QStringLiteral(" | "))
                    .toStdString();
}

// Prints the number box and the two prefix/sequence counter pairs, which recordFromForm leaves out
// of the record, before the record itself.
inline void PrintTo(const AcceptanceForm &f, std::ostream *os)
{
    // Printing the converted record shows a failing form as the texts it would be stored as.
    AcceptanceRecord r = recordFromForm(f);
    *os << "number box " << f.numberBox.toStdString() << ", counters " << f.decisionPrefix.toStdString() << "/"
        << f.decisionSequence.toStdString() << " " << f.materialsPrefix.toStdString() << "/"
        << f.materialsSequence.toStdString() << ": ";
    PrintTo(r, os);
}

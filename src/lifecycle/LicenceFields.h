#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QVariantList>

class AppContext;

// The licence as the editor shows it: every text as typed, the dates of the three date boxes.
struct LicenceFields
{
    QString unitName;
    QString licenceNumber;
    QString legalPerson;
    QString address;
    QString category;
    QString scopeNote;
    QString telephone;
    QDate issueDate;
    QString issueKind;
    QDate startDate;
    QDate endDate;
    QString region;
    QString nature;
    QString area;
    QString acceptanceNumber;
};

// Whether the query, with its one value bound, returns a row.
bool rowExists(AppContext &context, const QString &sql, const QString &value);

// The text without ASCII and full-width spaces; tabs and other blanks stay.
QString withoutSpaces(const QString &text);

// The stored value of an area text: no value (NULL) for an empty or blank text, the number for a number;
// nothing for a text that is not a number.
std::optional<QVariant> areaValue(const QString &text);

inline const QString &areaRefusedMessage()
{
    static const QString text = QStringLiteral("“营业面积”只能填写数字（或不填），请核实");
    return text;
}

// The checks every save runs first, in their order; the message of the first that fails, or an empty text.
// The duplicate checks ask the database.
QString frontChecks(AppContext &context, const LicenceFields &fields, const QString &mode);

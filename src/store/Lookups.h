#pragma once

#include <QString>
#include <QStringList>

#include "store/LicenceDatabase.h"

// The lookup lists that the licence editor offers in its drop-list and pickers.

// The 发证备注 entries of 发证类别, in table order.
QStringList issueKinds(LicenceDatabase &database);

// A picker's list: the distinct values of one lookup column, in the order returned.
enum class Lookup {
    LegalPersonRole, // 负责人, empty entries kept
    Category,        // 餐饮类别.类别
    ScopeNoteItem,   // 餐饮类别.备注
    Nature,          // 单位性质
    Region,          // 所属区域, then the regions the register already uses that the list lacks, so that a new
                     // database, whose list is still empty, offers something
};
QStringList lookupEntries(LicenceDatabase &database, Lookup lookup);

// The six lists the office maintains, in the order of the administration's choice box. 餐饮类别 holds two of them
// side by side: a row carries either a category or a scope-note item, and each list reads its own column only.
enum class LookupList {
    Persons,       // 负责人.负责人
    Categories,    // 餐饮类别.类别, distinct, blanks left out
    CategoryNotes, // 餐饮类别.备注, distinct, blanks left out, in descending order
    IssueKinds,    // 发证类别.发证类别
    Natures,       // 单位性质.单位性质
    Regions,       // 所属区域.所属区域
};

// The values of a list as the administration shows them: in table order, but for the scope notes.
QStringList lookupListValues(LicenceDatabase &database, LookupList list);
// Adds a row holding the value as typed.
StoreResult addLookupValue(LicenceDatabase &database, LookupList list, const QString &value);
// Every row holding oldValue takes newValue; licences keep the values they were saved with.
StoreResult changeLookupValue(LicenceDatabase &database, LookupList list, const QString &oldValue,
                              const QString &newValue);
// Every row holding the value goes. A 餐饮类别 row that also holds a value of the other list keeps it.
StoreResult deleteLookupValue(LicenceDatabase &database, LookupList list, const QString &value);

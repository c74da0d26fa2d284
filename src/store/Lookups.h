#pragma once

#include <QString>
#include <QStringList>

class LicenceDatabase;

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

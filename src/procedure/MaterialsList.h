#pragma once

#include <array>

#include <QString>
#include <QStringList>

// The material items an applicant hands in: sixteen fixed items and item 17, "其他资料", with a free text. Their
// captions are printed in the materials receipt, so they are part of the data.
namespace materials {

constexpr int kItems = 17;

// The caption of item 1 … 17, as the window and the materials receipt show it.
const QStringList &captions();

struct Selection
{
    std::array<bool, kItems> checked{}; // checked[0] is item 1
    QString otherText;                  // the text of item 17

    bool isChecked(int item) const { return checked.at(static_cast<size_t>(item - 1)); }
    void setChecked(int item, bool on) { checked.at(static_cast<size_t>(item - 1)) = on; }
    bool operator==(const Selection &) const = default;
};

// What a new registration starts with: items 1, 2, 3, 4, 5, 7, 9, 12 and 15.
Selection defaultSelection();

// The stored form (材料项目号): "1" for item 1, ",2" … ",16" for items 2 to 16, and ",17C" + text + "L" for item
// 17, in item order. Items 1, 3 and 17 with 复印件 give 1,3,17C复印件L; items 2 and 5 give ,2,5.
QString encode(const Selection &selection);

// Reads the stored form back. Item 17 always comes last, so its text is everything after "17C" up to the final
// "L", commas included: 17C复印件,5,份L is item 17 with 复印件,5,份 and never item 5.
Selection decode(const QString &stored);

} // namespace materials

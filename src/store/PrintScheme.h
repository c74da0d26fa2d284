#pragma once

#include <array>

#include <QString>

class LicenceDatabase;

// One named layout of 打印设置: three fonts, the overlay switch and 28 positions in whole millimetres.
struct PrintScheme
{
    QString name;
    QString numberFont;
    int numberSize = 0;
    QString bodyFont;
    int bodySize = 0;
    QString dateFont;
    int dateSize = 0;
    bool overlay = false; // 是否套打: the number printed in pieces onto the pre-printed form
    std::array<int, 28> positions{};

    // A position by its column name (许可证号顶边 …); 0 for an unknown name.
    int position(const QString &column) const;
    void setPosition(const QString &column, int millimetres);
};

// Runs "select * from 打印设置 where 保存方案=?" and copies the last row returned into scheme. Returns false,
// leaving scheme as it was, when no row has that name.
bool loadPrintSchemeRow(LicenceDatabase &database, const QString &name, PrintScheme &scheme);

// Writes the fonts, the overlay switch and every position of the scheme into its row of 打印设置; 1 or 0.
int updatePrintScheme(LicenceDatabase &database, const PrintScheme &scheme);

#pragma once

#include <QList>
#include <QString>

// One text of a certificate: written with the top of its line at (x, y), in tenths of a millimetre from the
// top-left corner of the paper, in the named font at size points.
struct PrintItem
{
    int x = 0;
    int y = 0;
    QString font;
    int size = 0;
    QString text;

    bool operator==(const PrintItem &) const = default;
};

// A named point of a layout, printed on plain paper to lay against a pre-printed form.
struct PrintMark
{
    QString label;
    int x = 0;
    int y = 0;
};

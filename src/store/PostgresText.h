#pragma once

#include <QString>

// The program writes its statements once, in the embedded engine's dialect. For the server they are rewritten here,
// so that they give the same rows in the same order:
// - a placeholder ? becomes $1, $2, … in order;
// - LIKE becomes ILIKE (the embedded engine matches ASCII letters whatever their case; on the server's "C"
//   collation ILIKE does the same and no more);
// - every ORDER BY item is told where NULL goes (the embedded engine puts NULL first in ascending order);
// - "limit -1" (no limit) becomes "limit all";
// - a unary + before a column (which keeps the embedded engine off an index) is dropped.
// String literals and quoted names are left as they are.
QString postgresStatement(const QString &sql);

#pragma once

#include <QString>

#include <memory>

class LazyGrid;
class LicenceDatabase;
class QueryRows;
struct sqlite3;

// The long list the benchmarks open: every licence in force, in licence-number order, with the register's sixteen
// columns (the combined query with no box ticked lists about as many).
namespace lazyList {

std::unique_ptr<QueryRows> licencesInForce(LicenceDatabase &database);
void setColumns(LazyGrid &grid);

// What the engine is asked for the same list.
QString countSql();
QString firstBlockSql(int rows);
QString firstNumber(sqlite3 *db);
QString lastNumber(sqlite3 *db);

} // namespace lazyList

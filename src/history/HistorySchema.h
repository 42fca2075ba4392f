#pragma once

#include <string>
#include <vector>

namespace vz {

class SqliteDatabase;

// The history's schema, by version (PRAGMA user_version). Version n is reached from n-1 by
// the n-th step; a new version adds a step at the end and never changes an old one.
const std::vector<std::string>& historyMigrations();
int historySchemaVersion();

// Brings a database of an older version (0: a new file) up to the current one, each step
// in a transaction of its own. Throws SqliteError.
void migrateHistory(SqliteDatabase& db);

// The version a database file is at (0: new, or made by something else).
int historySchemaVersionOf(SqliteDatabase& db);
// The file holds no tables at all.
bool historyIsEmpty(SqliteDatabase& db);

// An empty text when the database is of a version this program knows and has the tables
// that version promises; else what is wrong.
std::string historySchemaProblem(SqliteDatabase& db);

}  // namespace vz

#pragma once
// SQLite files as other programs leave them (a browser's places.sqlite), made from SQL text.

#include <string>

// Creates the database at path and runs the statements; false (with the reason on standard
// error) when that failed.
bool MakeSqliteFile(const std::string& path, const std::string& sql);

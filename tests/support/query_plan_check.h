#pragma once

#include <QStringList>

#include "data/sqlite_db.h"

// Every statement of the app under EXPLAIN QUERY PLAN on `connection`: one
// line "<statement>: <plan detail>" for each full scan of a table that grows
// with the corpus. Empty when every such table is reached through an index.
QStringList unindexedScansOfAppStatements(SqliteConnection& connection);

#pragma once

// The one schema of a Velmora database: tables, indexes and full-text tables.
// The builder creates databases from it; data-layer tests build their fixtures from it.
extern const char* const kSchemaSql;

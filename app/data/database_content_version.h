#pragma once

#include <QString>
#include <optional>

// The builder stamps every database it writes with a content version derived
// from the written bytes; a working copy whose version differs from the
// packaged database's is out of date. It is the SQLite header's user version
// (4 bytes, big-endian, at this offset), read without opening the database.
constexpr qint64 kContentVersionOffset = 60;

// The content version of the SQLite file at `path`; absent when the file
// cannot be read or does not start with an SQLite header.
std::optional<qint32> readContentVersion(const QString& path);

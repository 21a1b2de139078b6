/*
 * Reads the big-endian user version from an SQLite file's 100-byte header with a plain file read;
 * the result is absent for unreadable, short or non-SQLite files.
 */
#include "data/database_content_version.h"

#include <QFile>

namespace {
const char kSqliteMagic[] = "SQLite format 3";  // with its terminating zero, the first 16 bytes
const qint64 kHeaderBytes = 100;
}  // namespace

std::optional<qint32> readContentVersion(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray header = file.read(kHeaderBytes);
  if (header.size() < kHeaderBytes || !header.startsWith(QByteArray(kSqliteMagic, sizeof kSqliteMagic))) {
    return std::nullopt;
  }
  // Going through quint8 keeps bytes above 0x7F from sign-extending: bytes 00 00 01 02 give 258.
  const auto byte = [&](qint64 i) { return quint32(quint8(header.at(i))); };
  const qint64 at = kContentVersionOffset;
  return qint32((byte(at) << 24) | (byte(at + 1) << 16) | (byte(at + 2) << 8) | byte(at + 3));
}

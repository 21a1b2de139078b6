#include "data/working_copy.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/durable_file.h"
#include "data/database_content_version.h"

namespace {

const qint64 kChunkBytes = 1 << 20;

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

void streamCopy(QFile& in, QFile& out, qint64 expected) {
  QByteArray chunk(kChunkBytes, Qt::Uninitialized);
  qint64 copied = 0;
  for (;;) {
    const qint64 read = in.read(chunk.data(), chunk.size());
    if (read < 0) fail("cannot read " + in.fileName() + ": " + in.errorString());
    if (read == 0) break;
    if (!writeAll(out, QByteArrayView(chunk.constData(), read))) fail("cannot write " + out.fileName() + ": " + out.errorString());
    copied += read;
  }
  // A read that breaks off early must not install a torn copy as whole.
  if (copied != expected) {
    fail(QStringLiteral("cannot read %1: it ended after %2 of %3 bytes").arg(in.fileName()).arg(copied).arg(expected));
  }
}

void renameOver(const QString& from, const QString& to) {
  std::error_code error;
  std::filesystem::rename(from.toStdU16String(), to.toStdU16String(), error);
  if (error) fail("cannot rename " + from + " to " + to + ": " + QString::fromStdString(error.message()));
}

}  // namespace

bool workingCopyIsCurrent(const QString& target, const QString& asset) {
  const QFileInfo copy(target);
  if (!copy.isFile() || copy.size() != QFileInfo(asset).size()) return false;
  const std::optional<qint32> version = readContentVersion(target);
  return version && version == readContentVersion(asset);
}

void replaceWorkingCopy(const QString& asset, const QString& target) {
  QFile in(asset);
  if (!in.exists()) fail("missing asset: " + asset);
  if (!in.open(QIODevice::ReadOnly)) fail("cannot read " + asset + ": " + in.errorString());
  const QString temporary = target + ".tmp";
  // A leftover of that name, even a link planted there, is removed and the
  // file created anew: writing through a link would put the database
  // wherever it points and install the link as the working copy.
  QFile::remove(temporary);
  // Unbuffered, so that a failed write reports the system's reason (a full
  // disk) at once instead of an unknown error at close.
  QFile out(temporary);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
    fail("cannot write " + temporary + ": " + out.errorString());
  }
  try {
    streamCopy(in, out, in.size());
    out.close();
    QString syncError;
    if (!syncFileToDisk(temporary, &syncError)) fail("cannot flush " + syncError);
    renameOver(temporary, target);
  } catch (...) {
    out.close();
    QFile::remove(temporary);
    throw;
  }
  // The rename itself survives a power cut only once the folder is flushed.
  syncDirectoryToDisk(QFileInfo(target).absolutePath());
}

#include "core/durable_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

FileWriteFailure::Kind classify(const QSaveFile& file, const QString& path) {
  // Qt reports ENOSPC (and a full quota) as a resource error.
  if (file.error() == QFileDevice::ResourceError) return FileWriteFailure::Kind::diskFull;
  const QFileInfo target(path);
  const QFileInfo folder(target.absolutePath());
  if ((target.exists() && !target.isWritable()) || (folder.exists() && !folder.isWritable()))
    return FileWriteFailure::Kind::notWritable;
  return FileWriteFailure::Kind::other;
}

FileWriteFailure failure(const QSaveFile& file, const QString& path) {
  return {classify(file, path), nativePath(path) + QStringLiteral(": ") + file.errorString()};
}

#ifdef Q_OS_UNIX
bool syncDescriptorOf(const QString& path, int flags, QString* error) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int code = errno;
    // Some file systems cannot flush a folder; there is nothing more to do there.
    if (fd >= 0 && (code == EINVAL || code == ENOTSUP)) {
      ::close(fd);
      return true;
    }
    if (fd >= 0) ::close(fd);
    if (error) *error = nativePath(path) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
    return false;
  }
  ::close(fd);
  return true;
}
#endif

}  // namespace

std::optional<QString> nonRegularTargetReason(const QString& path) {
  const QFileInfo target(path);
  // QFileInfo follows a link: isFile() is true only for a link to a regular file.
  if ((target.isSymLink() || target.exists()) && !target.isFile()) {
    return nativePath(path) + QStringLiteral(": not a regular file; it was left as it is");
  }
  return std::nullopt;
}

std::optional<FileWriteFailure> writeFileAtomically(const QString& path, QByteArrayView bytes) {
  if (std::optional<QString> reason = nonRegularTargetReason(path)) {
    return FileWriteFailure{FileWriteFailure::Kind::notRegularFile, *reason};
  }
  QSaveFile file(path);
  // Unbuffered: a buffered QSaveFile flushes in commit() and then renames the
  // short temporary file over the target even though that flush failed.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure(file, path);
  const bool written = writeAll(file, bytes) && file.flush() && file.error() == QFileDevice::NoError;
  if (!written) {
    FileWriteFailure reason = failure(file, path);
    file.cancelWriting();
    file.commit();  // removes the temporary file
    return reason;
  }
  if (!file.commit()) return failure(file, path);
  // The new file is in place whatever this returns; a folder that cannot be
  // flushed only weakens the guarantee against a power cut.
  syncDirectoryToDisk(QFileInfo(path).absolutePath());
  return std::nullopt;
}

bool writeAll(QFileDevice& file, QByteArrayView bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += qsizetype(written);
  }
  return true;
}

bool syncFileToDisk(const QString& path, QString* error) {
#ifdef Q_OS_UNIX
  return syncDescriptorOf(path, O_RDONLY, error);
#else
  Q_UNUSED(path);
  Q_UNUSED(error);
  return true;
#endif
}

bool syncDirectoryToDisk(const QString& directory, QString* error) {
#ifdef Q_OS_UNIX
  return syncDescriptorOf(directory, O_RDONLY | O_DIRECTORY, error);
#else
  Q_UNUSED(directory);
  Q_UNUSED(error);
  return true;
#endif
}

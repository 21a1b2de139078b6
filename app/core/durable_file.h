#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <optional>

// Writing files so that neither a full disk nor a power cut can leave a torn
// or empty file where a whole one was.

// Why a write failed, in a form the UI can name in a few words.
struct FileWriteFailure {
  enum class Kind { diskFull, notWritable, notRegularFile, other };
  Kind kind = Kind::other;
  QString detail;  // the system's own message, with the file named
};

// Why `path` must not be replaced by a file: it exists and is not a regular
// file (a folder, a FIFO, a device, a dangling link). A symlink to a regular
// file is fine. A write through a temporary file and a rename would turn
// such a node into a regular file; a plain write would block on a FIFO or
// write into a device. Absent when `path` may be written.
std::optional<QString> nonRegularTargetReason(const QString& path);

// Replaces `path` with `bytes`: a temporary file beside it is written
// unbuffered (so a failed write is seen before the rename), flushed to disk,
// renamed over the target, and then the folder itself is flushed so that the
// rename survives a power cut. On failure the previous file is untouched and
// the temporary file is gone. A target that is not a regular file is
// refused (Kind::notRegularFile) and left as it is.
std::optional<FileWriteFailure> writeFileAtomically(const QString& path, QByteArrayView bytes);

// Writes all of `bytes` to an unbuffered `file`. A disk that fills part way
// makes the system write fewer bytes without an error; writing the rest then
// fails with the reason (a full disk), which is what file.error() tells.
bool writeAll(QFileDevice& file, QByteArrayView bytes);

// Flushes a written file's data to disk; false with the reason in *error.
bool syncFileToDisk(const QString& path, QString* error = nullptr);

// Flushes a folder's entries (a rename into it) to disk.
// Both are no-ops off Unix for now.
bool syncDirectoryToDisk(const QString& directory, QString* error = nullptr);

#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// Writing files so that neither a full disk nor a power cut can leave a torn
// or empty file where a whole one was.

// Why a write failed, in a form the UI can name in a few words.
struct FileWriteFailure {
  enum class Kind { diskFull, notWritable, other };
  Kind kind = Kind::other;
  QString detail;  // the system's own message, with the file named
};

// Replaces `path` with `bytes`: a temporary file beside it is written
// unbuffered (so a failed write is seen before the rename), flushed to disk,
// renamed over the target, and then the folder itself is flushed so that the
// rename survives a power cut. On failure the previous file is untouched and
// the temporary file is gone.
std::optional<FileWriteFailure> writeFileAtomically(const QString& path, QByteArrayView bytes);

// Flushes a written file's data to disk; false with the reason in *error.
bool syncFileToDisk(const QString& path, QString* error = nullptr);

// Flushes a folder's entries (a rename into it) to disk.
// Both are no-ops off Unix for now.
bool syncDirectoryToDisk(const QString& directory, QString* error = nullptr);

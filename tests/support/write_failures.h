#pragma once

// Ways to make a file write fail for real, for tests of what a failed write
// leaves behind. Header-only so that any test program can use it.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

// A small tmpfs mounted on a temporary folder, to be filled up or made
// read-only. Mounting needs privileges; when it is not allowed, skipReason()
// says why and the test skips.
class SmallDisk {
 public:
  SmallDisk() {
    if (!folder_.isValid()) {
      skipReason_ = QStringLiteral("no temporary folder");
      return;
    }
    if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, "size=256k") != 0) {
      skipReason_ = QStringLiteral("cannot mount a small tmpfs here (needs root); the full-disk case is skipped");
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  QString skipReason() const { return skipReason_; }
  QString path() const { return folder_.path(); }

  // Takes every free block, so the next write into the folder fails with ENOSPC.
  void fill() {
    QFile filler(fillerPath());
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
  }
  void makeRoom() { QFile::remove(fillerPath()); }
  // After fill(): frees `bytes` again, so that a larger write fills the disk part way.
  void leaveRoom(qint64 bytes) {
    QFile filler(fillerPath());
    filler.resize(std::max<qint64>(0, filler.size() - bytes));
  }

  bool setReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", flags, "size=256k") == 0;
  }

 private:
  QString fillerPath() const { return QDir(folder_.path()).filePath(QStringLiteral(".filler")); }
  QTemporaryDir folder_;
  bool mounted_ = false;
  QString skipReason_;
};

// Caps the size of any file this process writes (EFBIG past it): a write
// failure that needs no privileges. Restores the limit when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the default action ends the process
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

#pragma once

#include <QString>

// The working copy of the packaged database in the application-support
// directory. The app only reads it; it is replaced whenever it is not an
// exact copy of the packaged file.

// True when `target` is a regular file of the asset's length carrying the
// asset's content version: a copy from an earlier release, a torn copy, a
// file of other content or none at all gives false.
bool workingCopyIsCurrent(const QString& target, const QString& asset);

// Copies `asset` to `target` in pieces (never the whole file in memory)
// through "<target>.tmp", flushed to disk before it is renamed over `target`
// in one step, so `target` is always either the old file or the whole new
// one. Throws std::runtime_error with the system's reason on failure, after
// removing the partial temporary file.
void replaceWorkingCopy(const QString& asset, const QString& target);

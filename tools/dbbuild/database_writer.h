#pragma once

#include <QByteArray>
#include <QString>

#include "corpus.h"

struct BuildSummary {
  qint64 hadiths = 0;
  qint64 narrators = 0;
  qint64 trees = 0;
  qint64 glossaryEntries = 0;
  qint64 fileBytes = 0;
};

// Writes a complete database for a checked corpus at `path`: every table,
// index and full-text table of the schema, the derived counts, narrator links
// and isnad trees, planner statistics. The file is written under a temporary
// name beside `path` and renamed into place only when complete, so `path` is
// never left half-written; a failure removes the temporary file and throws.
BuildSummary writeDatabase(const Corpus& corpus, const QString& path);


// The content version for a digest of the written file: its first 31 bits, never 0.
qint32 contentVersionOf(const QByteArray& digest);

// Writes the content version of the finished file at `path` into its header.
void stampContentVersion(const QString& path);

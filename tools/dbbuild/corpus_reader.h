#pragma once

#include <QString>

#include "corpus.h"

// Reads a corpus folder (format in docs/corpus-format.md) and checks it
// completely: types, required values, unique ids and numbers, and that every
// reference resolves. Fills in the values an author may leave out (hadith
// order, glossary letter). Throws CorpusError listing every fault found.
Corpus readCorpus(const QString& dir);

// The catalog file names a corpus may use, in order of preference.
inline const char* const kCatalogFileNames[] = {"orvane_books_catalog.json", "catalog.json"};

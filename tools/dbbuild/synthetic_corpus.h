#pragma once

#include "corpus.h"

// A corpus of generated hadiths for scale tests and benchmarks, never for
// shipping. Texts draw words from the source corpus's hadith texts with a
// Zipf-like frequency (the commoner a word there, the commoner here); chains
// run from the source's Prophet through its Companions and transmitters to a
// compiler, several routes per hadith sharing their upper links. Collections,
// narrators and glossaries are the source's own. The same source and count
// always give the same corpus. Throws CorpusError when the source lacks the
// collections, texts or narrators to draw from.
Corpus syntheticCorpus(const Corpus& source, qint64 hadithCount);

#pragma once

#include "corpus.h"
#include "corpus_error.h"

// The checks that span records: unique ids, keys and numbers, references that
// must resolve, chains that make sense, and a catalog the app can load.
// Resolves keys to ids and fills in hadith orders and glossary letters.
void checkCorpus(Corpus& corpus, IssueList& issues);

// The grade tiers a narrator may carry.
bool isKnownGradeTier(const QString& tier);

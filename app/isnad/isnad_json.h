#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include "isnad/isnad_reader.h"

// What the reader made of a chain, for people: the kind, where the chain
// ends in the text, each route from the top down with every mention, its
// transmission word and the narrator it resolved to or its candidates.
nlohmann::ordered_json isnadReadingJson(const IsnadRecordReading& reading, const NarratorLexicon& lexicon);

// One lexicon narrator in short: key, name, tabaqa, death, tier, symbols.
nlohmann::ordered_json lexiconNarratorJson(const LexiconNarrator& narrator);

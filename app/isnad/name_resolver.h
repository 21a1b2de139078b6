#pragma once

#include <QHash>
#include <vector>

#include "isnad/chain_reader.h"
#include "isnad/narrator_lexicon.h"

// Who each mention of a route is. A lexicon index, or one of:
inline constexpr int kUnresolved = -1;  // several narrators remain (or none): shown as written
inline constexpr int kProphet = -2;

enum class IsnadCollection { Bukhari, Muslim, Other };

// Resolves mentions against the lexicon with every clue at hand: the name
// forms, the text's explanations, Ibn Hajar's cross-references, the teacher–
// student graph of al-Kashif, the generations, the book symbols, the
// neighbours in the route and, once learnt, what the corpus's unambiguous
// links say. When two candidates stay close, it does not guess.
class NameResolver {
 public:
  explicit NameResolver(const NarratorLexicon& lexicon) : lexicon_(lexicon) {}

  // One pass over a route with the neighbours as last resolved (or unknown).
  // When asked, marks the mentions its words leave no doubt about: one candidate.
  std::vector<int> resolve(const MentionRoute& route, IsnadCollection collection, const std::vector<int>& previous,
                           std::vector<bool>* clear = nullptr) const;
  // Remembers the links of a resolved route, for the passes that follow;
  // apart, those with a mention its words leave no doubt about: a guess made
  // from the priors must not outweigh what the text itself says.
  void learn(const MentionRoute& route, const std::vector<int>& resolved, const std::vector<bool>& clear);
  // The first reading of a corpus, with nothing learnt yet: the scholars'
  // notes on a name elsewhere count as a hint, and what it learns from a name
  // many men share is held back (see learn).
  void setFirstReading(bool first) { firstReading_ = first; }
  void forget() {
    formPrior_.clear();
    asStudent_.clear();
    asTeacher_.clear();
    namedAsStudent_.clear();
    namedAsTeacher_.clear();
  }

  std::vector<int> candidates(const MentionRoute& route, size_t k, const std::vector<int>& previous) const;

 private:
  bool namedAmong(const QSet<QString>& names, const LexiconNarrator& narrator) const;
  bool listedTogether(int teacher, int student) const;
  bool ruleHolds(const LexiconRule& rule, const MentionRoute& route, size_t k, const std::vector<int>& previous) const;
  // The generations of the men a mention may be (0: not bounded).
  struct GenerationSpan {
    int earliest = 0;
    int latest = 0;
  };
  GenerationSpan generationsOf(const std::vector<int>& narrators) const;
  double score(int c, const MentionRoute& route, size_t k, IsnadCollection collection,
               const std::vector<int>& previous, const GenerationSpan& below) const;

  const NarratorLexicon& lexicon_;
  QHash<quint64, int> formPrior_;  // how often a form was read as a narrator (formKey)
  // the links (teacher, student) learnt, as evidence for the student under
  // that teacher, and for the teacher above that student
  QHash<quint64, int> asStudent_;
  QHash<quint64, int> asTeacher_;
  QHash<quint64, int> namedAsStudent_;
  QHash<quint64, int> namedAsTeacher_;
  bool firstReading_ = false;
  mutable QHash<quint64, bool> listed_;  // listedTogether, asked again and again
};

#pragma once

#include <QString>
#include <vector>

#include "isnad/chain_reader.h"
#include "isnad/name_resolver.h"

// A record's chain read and resolved: each route from its top (the Prophet,
// or the last narrator where the report stops short) down to the compiler's
// teacher, each link with the narrator it resolved to.
struct ResolvedLink {
  NameMention mention;
  int narrator = kUnresolved;  // lexicon index, kProphet or kUnresolved
  std::vector<int> candidates;
  QString via;  // how this narrator received from the link above; empty at the top
};
using ResolvedRoute = std::vector<ResolvedLink>;

struct IsnadRecordReading {
  ChainReading chain;
  std::vector<ResolvedRoute> routes;
};

// Reads many records: a first pass resolves what is unambiguous, later
// passes use what the whole corpus then says about who narrates from whom.
class IsnadReader {
 public:
  explicit IsnadReader(const NarratorLexicon& lexicon) : lexicon_(lexicon), resolver_(lexicon) {}

  struct Input {
    QString text;
    IsnadCollection collection = IsnadCollection::Other;
  };
  std::vector<IsnadRecordReading> readAll(const std::vector<Input>& records, int passes = 3);
  IsnadRecordReading readOne(const QString& text, IsnadCollection collection);

 private:
  const NarratorLexicon& lexicon_;
  NameResolver resolver_;
};

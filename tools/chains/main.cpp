// orvane-chains: reads the chain of every record of a corpus and writes the
// chains, the split texts, the Companions and the narrators into it.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>

#include "corpus_chains.h"
#include "isnad/isnad_json.h"

namespace {

// The final empty string is returned only for a value outside the four listed kinds, since the
// switch has no default.
const char* kindName(ChainKind kind) {
  switch (kind) {
    case ChainKind::None: return "no chain";
    case ChainKind::Connected: return "connected";
    case ChainKind::Suspended: return "suspended (وقال فلان)";
    case ChainKind::Leaning: return "leaning on an earlier chain";
  }
  return "";
}

}  // namespace

// Two call forms share this entry point. "--read LEXICON_DIR TEXT" prints the reader's result for
// one text as JSON and writes nothing. Three plain arguments run over the whole corpus and print
// the report.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // This test comes before the count test, because both forms have four arguments counting the
  // program name, and only args[1] tells them apart.
  if (args.size() == 4 && args[1] == u"--read") {  // one text, for a look at what the reader makes of it
    const NarratorLexicon lexicon = NarratorLexicon::load(args[2]);
    IsnadReader reader(lexicon);
    std::puts(isnadReadingJson(reader.readOne(args[3], IsnadCollection::Other), lexicon).dump(1).c_str());
    return 0;
  }
  if (args.size() != 4) {
    std::fputs("usage: orvane-chains CORPUS_DIR CURATED_NARRATORS_JSON LEXICON_DIR\n", stderr);
    return 2;
  }
  // Exit codes are 0 on success, 1 when writeCorpusChains throws (its message names the file) and
  // 2 for a call of the wrong shape.
  try {
    const ChainsReport r = writeCorpusChains(args[1], args[2], args[3]);
    QTextStream out(stdout);
    out << "records read: " << r.records << "\n";
    // r.kinds is a std::map, so the kinds print in the order of their ChainKind values.
    for (const auto& [kind, count] : r.kinds) out << "  " << kindName(kind) << ": " << count << "\n";
    out << "records with chains: " << r.withChains << " (hand-read kept: " << r.curated << ")\n";
    out << "records cut anew into chain and text: " << r.split << "\n";
    out << "leaning chains joined to an earlier one: " << r.leaningJoined << "\n";
    out << "routes dropped (a narrator twice, or repeated): " << r.droppedRoutes << "\n";
    out << "mentions resolved: " << r.resolvedMentions << ", kept as written: " << r.unresolvedMentions << "\n";
    out << "narrators written: " << r.narrators << "\n";
    out << "hand-written narrators without a lexicon entry: " << r.unmatchedCurated.join(u", ") << "\n";
    out << "hand-written narrators and their lexicon entries:\n";
    for (const QString& m : r.curatedMatches) out << "  " << m << "\n";
    out << "where the lexicon overrode a hand-written value:\n";
    for (const QString& d : r.curatedDisagreements) out << "  " << d << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvane-chains: %s\n", e.what());
    return 1;
  }
}

/*
 * Turns a resolved chain reading into ordered JSON: the chain's kind, where it ends in the text
 * and the compiler's word, then each resolved route as an array of links. Each link gives its
 * written name, an optional explanation and its transmission word, plus either "prophet", a
 * narrator summary from lexiconNarratorJson, or null with summaries of its candidates.
 */
#include "isnad/isnad_json.h"

namespace {

using Json = nlohmann::ordered_json;

std::string s(const QString& v) { return v.toStdString(); }

const char* kindName(ChainKind kind) {
  switch (kind) {
    case ChainKind::None: return "none";
    case ChainKind::Connected: return "connected";
    case ChainKind::Suspended: return "suspended";
    case ChainKind::Leaning: return "leaning";
  }
  // Reached only for a value outside the listed enumerators.
  return "none";
}

}  // namespace

Json lexiconNarratorJson(const LexiconNarrator& n) {
  Json o;
  o["key"] = s(n.key);
  o["name"] = s(n.name_ar);
  // A zero tabaqa or death, like an empty tier, is written as null.
  o["tabaqa"] = n.tabaqa ? Json(n.tabaqa) : Json(nullptr);
  o["death"] = n.death ? Json(n.death) : Json(nullptr);
  o["tier"] = n.grade_tier.isEmpty() ? Json(nullptr) : Json(s(n.grade_tier));
  Json symbols = Json::array();
  for (const QString& sym : n.symbols) symbols.push_back(s(sym));
  o["symbols"] = std::move(symbols);
  return o;
}

Json isnadReadingJson(const IsnadRecordReading& reading, const NarratorLexicon& lexicon) {
  Json o;
  o["kind"] = kindName(reading.chain.kind);
  o["sanad_end"] = reading.chain.sanadEnd;
  o["compiler_via"] = s(reading.chain.compilerWord);
  Json routes = Json::array();
  for (const ResolvedRoute& route : reading.routes) {
    Json links = Json::array();
    for (const ResolvedLink& l : route) {
      Json link;
      link["name"] = s(l.mention.written);
      if (!l.mention.explanation.isEmpty()) link["explanation"] = s(l.mention.explanation);
      // The top link of a route is given no via word by topDown, so it shows null.
      link["via"] = l.via.isEmpty() ? Json(nullptr) : Json(s(l.via));
      if (l.narrator == kProphet) {
        link["narrator"] = "prophet";
      } else if (l.narrator >= 0) {
        link["narrator"] = lexiconNarratorJson(lexicon.at(l.narrator));
      } else {
        link["narrator"] = nullptr;
        Json candidates = Json::array();
        for (int c : l.candidates) candidates.push_back(lexiconNarratorJson(lexicon.at(c)));
        link["candidates"] = std::move(candidates);
      }
      links.push_back(std::move(link));
    }
    routes.push_back(std::move(links));
  }
  o["routes"] = std::move(routes);
  return o;
}

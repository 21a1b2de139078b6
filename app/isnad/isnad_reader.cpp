#include "isnad/isnad_reader.h"

#include "isnad/isnad_tokens.h"

namespace {

ResolvedRoute topDown(const MentionRoute& route, const std::vector<int>& resolved, const NameResolver& resolver) {
  ResolvedRoute out;
  for (size_t k = route.size(); k-- > 0;) {
    ResolvedLink link;
    link.mention = route[k];
    link.narrator = resolved[k];
    if (resolved[k] == kUnresolved && !route[k].prophet) link.candidates = resolver.candidates(route, k, resolved);
    // the word before a mention tells how the narrator below received from him,
    // unless a word after his name says it more exactly («أن الأعرج حدثه»)
    if (k + 1 < route.size())
      link.via = route[k + 1].wordAfter.isEmpty() ? route[k + 1].wordBefore : route[k + 1].wordAfter;
    out.push_back(std::move(link));
  }
  return out;
}

// Whether the route's last narrator is a Companion: the text blesses him, he
// resolved to one, or, left open, the name is first of all a Companion's
// («جرير» is Jarir b. Abd Allah before he is Jarir b. Abd al-Hamid).
bool topIsCompanion(const MentionRoute& route, int top, const NarratorLexicon& lexicon) {
  if (route.back().honoured) return true;
  if (top >= 0) return lexicon.at(top).isCompanion();
  const QString& form = route.back().form;
  for (int c : lexicon.candidates(form)) {
    const QString name = narratorNameForm(lexicon.at(c).name_ar);
    if (lexicon.at(c).isCompanion() && (name == form || name.startsWith(form + u' '))) return true;
  }
  return false;
}

// «حدثنا جرير قال خرج علينا رسول الله ﷺ …»: the chain ends with the
// Companion's word, and his report about the Prophet reaches him. The route
// is resolved once more, now that the Prophet stands above its last narrator.
void reachProphet(ChainReading& chain, std::vector<std::vector<int>>& resolved, const QString& text,
                  const NarratorLexicon& lexicon, const NameResolver& resolver, IsnadCollection collection) {
  constexpr qsizetype kWordsToLook = 40;
  // the Prophet named in the text, or reached by a sibling route of the same report
  if (chain.routes.empty() || !(chain.reachesProphet || namesProphetEarly(text.mid(chain.sanadEnd), kWordsToLook)))
    return;
  for (size_t r = 0; r < chain.routes.size(); ++r) {
    MentionRoute& route = chain.routes[r];
    const int top = resolved[r].empty() ? kUnresolved : resolved[r].back();
    if (route.back().prophet || route.back().relative != NameMention::Relative::None ||
        !topIsCompanion(route, top, lexicon))
      continue;
    NameMention prophet;
    prophet.prophet = true;
    prophet.written = QStringLiteral("رسول الله");
    prophet.wordBefore = chain.topWord.isEmpty() ? QStringLiteral("عن") : chain.topWord;
    route.push_back(prophet);
    resolved[r].push_back(kProphet);
    if (top < 0) resolved[r] = resolver.resolve(route, collection, resolved[r]);
  }
}

}  // namespace

std::vector<IsnadRecordReading> IsnadReader::readAll(const std::vector<Input>& records, int passes) {
  std::vector<ChainReading> chains;
  chains.reserve(records.size());
  for (const Input& r : records) chains.push_back(readChainText(r.text, lexicon_));
  std::vector<std::vector<std::vector<int>>> resolved(records.size());
  std::vector<std::vector<std::vector<bool>>> clear(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    resolved[i].resize(chains[i].routes.size());
    clear[i].resize(chains[i].routes.size());
  }
  resolver_.forget();
  for (int pass = 0; pass < passes; ++pass) {
    resolver_.setFirstReading(pass == 0);
    for (size_t i = 0; i < records.size(); ++i)
      for (size_t r = 0; r < chains[i].routes.size(); ++r)
        resolved[i][r] = resolver_.resolve(chains[i].routes[r], records[i].collection, resolved[i][r],
                                           &clear[i][r]);
    resolver_.forget();
    for (size_t i = 0; i < records.size(); ++i)
      for (size_t r = 0; r < chains[i].routes.size(); ++r) resolver_.learn(chains[i].routes[r], resolved[i][r], clear[i][r]);
  }
  resolver_.setFirstReading(false);
  std::vector<IsnadRecordReading> out(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    reachProphet(chains[i], resolved[i], records[i].text, lexicon_, resolver_, records[i].collection);
    out[i].chain = std::move(chains[i]);
    for (size_t r = 0; r < out[i].chain.routes.size(); ++r)
      out[i].routes.push_back(topDown(out[i].chain.routes[r], resolved[i][r], resolver_));
  }
  return out;
}

IsnadRecordReading IsnadReader::readOne(const QString& text, IsnadCollection collection) {
  IsnadRecordReading out;
  out.chain = readChainText(text, lexicon_);
  std::vector<std::vector<int>> resolved;
  for (const MentionRoute& route : out.chain.routes) {
    std::vector<int> one;
    for (int pass = 0; pass < 2; ++pass) one = resolver_.resolve(route, collection, one);
    resolved.push_back(std::move(one));
  }
  reachProphet(out.chain, resolved, text, lexicon_, resolver_, collection);
  for (size_t r = 0; r < out.chain.routes.size(); ++r)
    out.routes.push_back(topDown(out.chain.routes[r], resolved[r], resolver_));
  return out;
}

#include "isnad/name_resolver.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "isnad/isnad_tokens.h"

namespace {

quint64 pairKey(int teacher, int student) { return (quint64(quint32(teacher)) << 32) | quint32(student); }

// A form and a narrator as one key; a clash of two forms' hashes would only
// mix two counts, never name a narrator.
quint64 formKey(const QString& form, int narrator) { return (quint64(qHash(form)) << 32) | quint32(narrator); }

bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// «هشام بن عروة» → «عروة»: the father's name that a «عن أبيه» points to.
QString fatherForm(const QString& form) {
  const qsizetype at = form.indexOf(QStringLiteral(" بن "));
  return at < 0 ? QString() : form.mid(at + 4);
}

// What a note of Ibn Hajar's on the very chain weighs: more than al-Kashif's
// lists and the generations' softer hints, less than a generation run backwards.
constexpr double kScholarsWord = 8;
constexpr double kScholarsWordElsewhere = 3;

// A name that so few men bear is as good as his full name.
constexpr size_t kFewNamesakes = 4;

bool heardByCompiler(const QString& word) {
  return word == u"حدثنا" || word == u"حدثني" || word == u"أخبرنا" || word == u"أخبرني" || word == u"سمعت";
}

}  // namespace

// Whether the neighbours of the mention are those the rule names: by the
// words of the chain, or as the narrators they were read as.
bool NameResolver::ruleHolds(const LexiconRule& rule, const MentionRoute& route, size_t k,
                             const std::vector<int>& previous) const {
  auto narratorAt = [&](size_t at) { return at < previous.size() ? previous[at] : kUnresolved; };
  if (k > 0) {
    if (rule.studentForms.contains(route[k - 1].form)) return true;
    if (rule.studentNarrator >= 0 && narratorAt(k - 1) == rule.studentNarrator) return true;
  }
  if (k + 1 < route.size()) {
    if (rule.teacherForms.contains(route[k + 1].form)) return true;
    if (rule.teacherNarrator >= 0 && narratorAt(k + 1) == rule.teacherNarrator) return true;
  }
  return false;
}

std::vector<int> NameResolver::candidates(const MentionRoute& route, size_t k, const std::vector<int>& previous) const {
  const NameMention& m = route[k];
  std::vector<int> out;
  auto add = [&](const std::vector<int>& list) {
    for (int c : list)
      if (!contains(out, c)) out.push_back(c);
  };
  if (m.relative != NameMention::Relative::None) {
    if (k == 0) return out;
    const int lowerNarrator = previous.size() > k - 1 ? previous[k - 1] : kUnresolved;
    const bool lowerIsRelative = route[k - 1].relative != NameMention::Relative::None;
    if (lowerIsRelative && lowerNarrator < 0) return out;
    // «عن أبيه عن جده»: the grandfather of the one below «أبيه» is the father of «أبيه»
    const int skip = m.relative == NameMention::Relative::Grandfather && !lowerIsRelative ? 2 : 1;
    // The lower narrator's nasab names the father: from his entry when he is
    // known, else from the words of the chain («هشام بن عروة»).
    QString father;
    if (lowerNarrator >= 0) {
      const QStringList& parts = lexicon_.at(lowerNarrator).parts;
      if (parts.size() > skip) father = narratorNameForm(parts.mid(skip, 3).join(QStringLiteral(" بن ")));
    }
    if (father.isEmpty()) {
      father = fatherForm(route[k - 1].form);
      if (m.relative == NameMention::Relative::Grandfather) father = fatherForm(father);
    }
    for (QString f = father; !f.isEmpty(); f = f.section(u' ', 0, -3)) {
      add(lexicon_.candidates(f));
      if (!out.empty() || !f.contains(u' ')) break;
    }
    return out;
  }
  for (const LexiconRule* rule : lexicon_.rulesFor(m.form))
    if (rule->holdsEverywhere() || ruleHolds(*rule, route, k, previous)) add({rule->narrator});
  if (!m.explanation.isEmpty()) {
    const QString first = m.form.section(u' ', 0, 0);
    if (m.explanation.startsWith(u"بن ") || m.explanation.startsWith(u"ابن "))
      add(lexicon_.candidates(narratorNameForm(first + u' ' + m.explanation)));
    else
      add(lexicon_.candidates(narratorNameForm(m.form + u' ' + m.explanation)));
    if (out.empty()) add(lexicon_.candidates(narratorNameForm(m.explanation)));
    if (!out.empty()) return out;
  }
  // Trailing words (a nisba, a further forefather) may be dropped, never the
  // father: «زياد بن إسماعيل» is not any «زياد», «أم حبيبة بنت أبي سفيان» not any «أم حبيبة».
  const int minimumWords = m.form.contains(QStringLiteral(" بن ")) || m.form.contains(QStringLiteral(" بنت ")) ? 3 : 1;
  QString found;
  for (QString f = m.form; !f.isEmpty(); f = f.section(u' ', 0, -2)) {
    // «محمد بن أبي» is no name: the word after «أبي» belongs to it
    const QString last = f.section(u' ', -1);
    const bool unfinished = last == u"ابو" || last == u"ام" || last == u"بن" || last == u"بنت" || last == u"ابن";
    if (!unfinished) add(lexicon_.candidates(f));
    if (!out.empty()) found = f;
    if (!out.empty() || f.count(u' ') + 1 <= minimumWords) break;
  }
  // «أبو عبد الله القراظ»: a kunya is shared by hundreds, so the word dropped
  // to find it must be his, or he is none of them
  const bool kunya = m.form.startsWith(u"ابو ") || m.form.startsWith(u"ام ");
  if (kunya && !found.isEmpty() && found != m.form) {
    const QString dropped = m.form.section(u' ', int(found.count(u' ')) + 1, int(found.count(u' ')) + 1);
    std::erase_if(out, [&](int c) { return !lexicon_.at(c).entryWords.contains(dropped); });
  }
  return out;
}

// al-Kashif names a teacher or student as he pleases («القطان» for Yahya b.
// Sa'id): a name of the list that is one of the narrator's own forms, and
// names few men, is he.
bool NameResolver::namedAmong(const QSet<QString>& names, const LexiconNarrator& narrator) const {
  // a nisba or trade («القطان») may be shared by a score of men and still
  // single out the one who is the neighbour
  constexpr size_t kFewMen = 5;
  constexpr size_t kFewByNisba = 25;
  for (const QString& name : names) {
    if (!narrator.ownForms.contains(name)) continue;
    const bool nisba = narrator.nisbaForms.contains(name);
    if (lexicon_.candidates(name).size() <= (nisba ? kFewByNisba : kFewMen)) return true;
  }
  return false;
}

// Ibn Hajar's tabaqas are about a score of years each: a student hears
// teachers of his own generation and the few before it, never five back.
constexpr int kWidestGap = 4;

// Whether al-Kashif lists the one in the other's entry, under any of his names.
bool NameResolver::listedTogether(int teacher, int student) const {
  const quint64 key = pairKey(teacher, student);
  const auto cached = listed_.constFind(key);
  if (cached != listed_.constEnd()) return *cached;
  const LexiconNarrator& t = lexicon_.at(teacher);
  const LexiconNarrator& s = lexicon_.at(student);
  const bool listed = namedAmong(s.teacherNames, t) || namedAmong(t.studentNames, s);
  listed_.insert(key, listed);
  return listed;
}

double NameResolver::score(int c, const MentionRoute& route, size_t k, IsnadCollection collection,
                           const std::vector<int>& previous, const GenerationSpan& below) const {
  const LexiconNarrator& n = lexicon_.at(c);
  const NameMention& m = route[k];
  double s = 0;
  if (collection == IsnadCollection::Bukhari) s += n.inBukhari() ? 2 : -2;
  if (collection == IsnadCollection::Muslim) s += n.inMuslim() ? 2 : -2;
  const bool belowProphet = k + 1 < route.size() && route[k + 1].prophet;
  if (m.honoured || belowProphet) s += n.isCompanion() ? 3 : -2;
  else if (n.isCompanion() && k + 1 < route.size()) s -= 1;
  // how often the corpus means him by this very form («إسحاق بن إبراهيم» is mostly Ibn Rahawayh);
  // how often it names him at all says nothing of a bare name that fits several
  s += std::log2(1.0 + formPrior_.value(formKey(m.form, c)));
  // a bare name seen in chains for him says little: it stands for many
  if (n.attested.contains(m.form)) s += m.form.contains(u' ') ? 2 : 0.5;
  // Ibn Hajar says who the name is between these very neighbours, or, while
  // the corpus is first read, that he found it to mean this man elsewhere in
  // these books. How often says little: his notes explain a name most where
  // it is not the one it usually is («أنس هو ابن عياض»).
  bool noteHere = false, noteElsewhere = false;
  for (const LexiconRule* rule : lexicon_.rulesFor(m.form)) {
    if (rule->narrator != c || rule->holdsEverywhere()) continue;
    (ruleHolds(*rule, route, k, previous) ? noteHere : noteElsewhere) = true;
  }
  // (his notes are on men who tell from someone: not on the top of a chain,
  // where a Companion stands)
  if (noteHere) s += kScholarsWord;
  else if (noteElsewhere && firstReading_ && k + 1 < route.size()) s += kScholarsWordElsewhere;
  // al-Kashif names his teachers and students as chains do
  if (k + 1 < route.size() && n.teacherNames.contains(route[k + 1].form)) s += 3;
  if (k > 0 && n.studentNames.contains(route[k - 1].form)) s += 3;
  // The compiler heard his own teachers: one who died before Bukhari (born
  // 194) or Muslim (born 204) was ten did not tell them «حدثنا».
  if (k == 0 && n.death && heardByCompiler(m.wordBefore)) {
    const int compilerBorn = collection == IsnadCollection::Bukhari ? 194 : collection == IsnadCollection::Muslim ? 204 : 0;
    // (a year under 100 may lack its century in the entry: no evidence)
    if (compilerBorn && n.death >= 100 && n.death < compilerBorn + 10) s -= 20;
  }
  auto neighbour = [&](size_t at) { return at < previous.size() ? previous[at] : kUnresolved; };
  const int up = k + 1 < route.size() ? neighbour(k + 1) : kUnresolved;
  const int down = k > 0 ? neighbour(k - 1) : kUnresolved;
  if (up >= 0) {
    const LexiconNarrator& u = lexicon_.at(up);
    if (contains(n.teachers, up) || contains(u.students, c)) s += 4;
    else if (u.studentNames.contains(m.form) || listedTogether(up, c)) s += 3;
    s += 2 * std::log2(1.0 + asStudent_.value(pairKey(up, c))) + 3 * std::log2(1.0 + namedAsStudent_.value(pairKey(up, c)));
    if (n.generation && u.generation && n.generation < u.generation) s -= 20;  // a student before his teacher: no
    if (n.generation && u.generation && n.generation - u.generation > kWidestGap) s -= 6;  // nor generations after
    if (n.death && u.death && n.death + 5 < u.death && n.generation && u.generation) s -= 1;
  }
  // the one below not known yet: still, every man of his name came after his
  // teacher, and none five generations on (a son may be: «معتمر عن أبيه»)
  if (down < 0 && n.generation && below.latest && n.generation > below.latest) s -= 20;
  if (down < 0 && m.relative == NameMention::Relative::None && n.generation && below.earliest &&
      below.earliest - n.generation > kWidestGap)
    s -= 6;
  if (down >= 0) {
    const LexiconNarrator& d = lexicon_.at(down);
    if (contains(n.students, down) || contains(d.teachers, c)) s += 4;
    else if (d.teacherNames.contains(m.form) || listedTogether(c, down)) s += 3;
    // the student who says a bare name means his own teacher by it: the link below weighs most
    s += 3 * std::log2(1.0 + asTeacher_.value(pairKey(c, down))) + 3 * std::log2(1.0 + namedAsTeacher_.value(pairKey(c, down)));
    if (n.generation && d.generation && n.generation > d.generation) s -= 20;
    if (n.generation && d.generation && d.generation - n.generation > kWidestGap) s -= 6;
  }
  return s;
}

NameResolver::GenerationSpan NameResolver::generationsOf(const std::vector<int>& narrators) const {
  GenerationSpan span;
  for (int c : narrators) {
    const int g = lexicon_.at(c).generation;
    if (!g) return {};  // one of them of no known generation: no bound
    span.earliest = span.earliest ? std::min(span.earliest, g) : g;
    span.latest = std::max(span.latest, g);
  }
  return span;
}

std::vector<int> NameResolver::resolve(const MentionRoute& route, IsnadCollection collection,
                                       const std::vector<int>& previous, std::vector<bool>* clear) const {
  if (clear) clear->assign(route.size(), false);
  std::vector<int> out(route.size(), kUnresolved);
  std::vector<int> context = previous;
  context.resize(route.size(), kUnresolved);
  for (size_t k = route.size(); k-- > 0;) {
    if (route[k].prophet) {
      out[k] = context[k] = kProphet;
      continue;
    }
    const std::vector<int> list = candidates(route, k, context);
    if (list.size() == 1) {
      out[k] = list.front();
      if (clear) (*clear)[k] = true;
    } else if (list.size() > 1) {
      // asked only where there is a choice to make
      const GenerationSpan below = k > 0 && context[k - 1] < 0 ? generationsOf(candidates(route, k - 1, context))
                                                               : GenerationSpan{};
      double best = -1e9, second = -1e9;
      int bestIndex = kUnresolved;
      for (int c : list) {
        const double s = score(c, route, k, collection, context, below);
        if (s > best) {
          second = best;
          best = s;
          bestIndex = c;
        } else if (s > second) {
          second = s;
        }
      }
      if (best - second >= 1.5) out[k] = bestIndex;
    }
    context[k] = out[k];
  }
  return out;
}

void NameResolver::learn(const MentionRoute& route, const std::vector<int>& resolved, const std::vector<bool>& clear) {
  auto named = [&](size_t k) { return k < clear.size() && clear[k]; };
  // In the first reading a name that many men share was taken on al-Kashif's
  // short lists alone: it does not yet vouch for who stands under its teacher,
  // or that guess would hold against what the fuller names say («عبيد الله»
  // above «نافع» is al-Umari, as «عبيد الله بن عمر عن نافع» shows).
  auto vouchesAsStudent = [&](size_t k) {
    return !firstReading_ || named(k) || lexicon_.candidates(route[k].form).size() <= kFewNamesakes;
  };
  for (size_t k = 0; k < resolved.size(); ++k) {
    if (resolved[k] < 0) continue;
    if (k < route.size()) ++formPrior_[formKey(route[k].form, resolved[k])];
    if (k + 1 >= resolved.size() || resolved[k + 1] < 0) continue;
    // a link whose generations run backwards is a misreading, not evidence
    const int teacherGeneration = lexicon_.at(resolved[k + 1]).generation;
    const int studentGeneration = lexicon_.at(resolved[k]).generation;
    if (teacherGeneration && studentGeneration && teacherGeneration > studentGeneration) continue;
    const quint64 link = pairKey(resolved[k + 1], resolved[k]);
    const bool eitherNamed = named(k) || named(k + 1);
    ++asTeacher_[link];
    if (eitherNamed) ++namedAsTeacher_[link];
    if (vouchesAsStudent(k)) {
      ++asStudent_[link];
      if (eitherNamed) ++namedAsStudent_[link];
    }
  }
}

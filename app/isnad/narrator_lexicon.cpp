/*
 * Builds the narrator lexicon from two JSON arrays: narrators first, then the cross-reference
 * rules that point at them by key. Teacher and student keys are turned into indices only after
 * every narrator is stored, because an entry may name one that comes later. index() then fills the
 * lookups that candidates and rulesFor read: form to narrators, form to rules, and each narrator's
 * sets of forms and words. fromJson must run index() after the rules are in, or rulesFor finds
 * nothing.
 */
#include "isnad/narrator_lexicon.h"

#include <QFile>
#include <QSet>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "isnad/isnad_tokens.h"

namespace {

// Ibn Hajar's later tabaqas by the years their men died, for the entries
// that give none (Jarir b. Abd al-Hamid, d. 188): close enough to rule out a
// teacher who died generations after his student. Earlier deaths say too
// little (a Companion may outlive a Successor).
int generationByDeath(int death) {
  // Example: a death in 188 gives 8 and one in 200 gives 9. Any death after 255 gives 12, and any
  // before 150 gives 0, which the resolver reads as no known generation.
  if (death < 150) return 0;
  if (death <= 170) return 7;
  if (death <= 190) return 8;
  if (death <= 210) return 9;
  if (death <= 235) return 10;
  if (death <= 255) return 11;
  return 12;
}

using Json = nlohmann::json;

// A missing key or a value that is not a string gives an empty string, so optional fields need no
// checks.
QString text(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

enum class NeighbourSide { Student, Teacher };

// Words that cannot end a name because the following word completes it.
bool joinsNext(const QString& word) {
  return word == u"بن" || word == u"ابن" || word == u"ابو" || word == u"ام" || word == u"عبد" || word == u"بنت";
}

// A note names the student just before its form («وكيع عن سفيان هو الثوري»)
// and the teacher just after it; the words reaching further may be the note's
// prose, so each whole name among the one to four nearest words is a form to match.
QStringList neighbourForms(const QString& written, NeighbourSide side) {
  // Example, student side, «حدثنا عبد الرحمن بن مهدي». With one word, «مهدي» is skipped because بن
  // comes before it. With two, «بن مهدي» is kept and becomes «ابن مهدي». With three, the part
  // starts right after عبد and is skipped. With four, «عبد الرحمن بن مهدي» is kept.
  const QStringList words = narratorNameWords(written).split(u' ', Qt::SkipEmptyParts);
  QStringList forms;
  for (qsizetype n = 1; n <= std::min<qsizetype>(4, words.size()); ++n) {
    const bool student = side == NeighbourSide::Student;
    const QStringList part = student ? words.mid(words.size() - n) : words.mid(0, n);
    // a whole name: it neither starts inside one («الرحمن بن مهدي») nor stops short
    // («ابن أبي»); «… بن مهدي» read alone is «ابن مهدي»
    if (joinsNext(part.back())) continue;
    if (student && n < words.size() && joinsNext(words[words.size() - n - 1])) continue;
    // On the teacher side, «سفيان» is skipped when بن follows it, since the father's name would be
    // cut off.
    if (!student && n < words.size() && (words[n] == u"بن" || words[n] == u"بنت")) continue;
    const QString form = narratorNameForm(part.join(u' '));
    if (!form.isEmpty() && !forms.contains(form)) forms.append(form);
  }
  return forms;
}

int number(const Json& object, const char* key) {
  const auto it = object.find(key);
  // A missing or non-integer value gives 0, which callers treat as unknown.
  return it != object.end() && it->is_number_integer() ? int(it->get<long long>()) : 0;
}

QStringList texts(const Json& object, const char* key) {
  QStringList out;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return out;
  for (const Json& item : *it)
    if (item.is_string()) out << QString::fromStdString(item.get<std::string>());
  return out;
}

Json parseArray(const QByteArray& bytes, const QString& what) {
  // Parsing without exceptions turns malformed input into a value that is not an array, so a bad
  // file and a wrong top-level type raise the same error naming the file.
  Json doc = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (!doc.is_array()) throw std::runtime_error((what + QStringLiteral(": not a JSON array")).toStdString());
  return doc;
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error((path + QStringLiteral(": ") + file.errorString()).toStdString());
  return file.readAll();
}

// candidates returns a reference, so an unknown form needs a lasting empty vector to refer to.
const std::vector<int> kNone;

}  // namespace

NarratorLexicon NarratorLexicon::load(const QString& dir) {
  return fromJson(readFile(dir + QStringLiteral("/narrators.json")), readFile(dir + QStringLiteral("/rules.json")));
}

NarratorLexicon NarratorLexicon::fromJson(const QByteArray& narratorsJson, const QByteArray& rulesJson) {
  NarratorLexicon lexicon;
  const Json narrators = parseArray(narratorsJson, QStringLiteral("narrators.json"));
  // Held per stored narrator in the same order as narrators_, so index i here is narrator i.
  std::vector<std::pair<QStringList, QStringList>> relations;
  for (const Json& item : narrators) {
    if (!item.is_object()) continue;
    LexiconNarrator n;
    n.key = text(item, "key");
    n.name_ar = text(item, "name_ar");
    n.parts = texts(item, "parts");
    n.kunya_ar = text(item, "kunya_ar");
    n.nisbas = texts(item, "nisbas");
    n.laqab_ar = text(item, "laqab_ar");
    n.known_as_ar = text(item, "known_as_ar");
    n.grade_ar = text(item, "grade_ar");
    n.grade_tier = text(item, "grade_tier");
    n.tabaqa = number(item, "tabaqa");
    n.tabaqa_ar = text(item, "tabaqa_ar");
    n.generation = n.tabaqa ? n.tabaqa : generationByDeath(n.death);
    n.death = number(item, "death_hijri_num");
    n.death_how = text(item, "death_how");
    n.symbols = texts(item, "symbols");
    for (const QString& symbol : n.symbols) {
      // The symbol ع sets both flags.
      n.bukhariSymbol = n.bukhariSymbol || symbol == u"خ" || symbol == u"ع" || symbol == u"خت";
      n.muslimSymbol = n.muslimSymbol || symbol == u"م" || symbol == u"ع" || symbol == u"مق";
    }
    n.text_ar = text(item, "text_ar");
    n.forms = texts(item, "forms");
    n.chainForms = texts(item, "chain_forms");
    QStringList teachers, students;
    for (const char* side : {"teachers", "students"}) {
      const auto it = item.find(side);
      if (it == item.end() || !it->is_array()) continue;
      for (const Json& rel : *it) {
        if (!rel.is_object()) continue;
        QSet<QString>& names = side[0] == 't' ? n.teacherNames : n.studentNames;
        names.insert(narratorNameForm(text(rel, "name")));
        // «عن مولاه»: whom the bond names
        if (!text(rel, "means").isEmpty()) names.insert(narratorNameForm(text(rel, "means")));
        // A relation without a key still contributes its name form, only no index.
        if (rel.contains("key")) (side[0] == 't' ? teachers : students) << text(rel, "key");
      }
    }
    // Entries without a key are dropped after parsing, before relations is pushed, so relations
    // stays aligned with narrators_.
    if (n.key.isEmpty()) continue;
    relations.emplace_back(teachers, students);
    // With duplicate keys QHash::insert keeps the later index, while both entries stay in
    // narrators_.
    lexicon.keyIndex_.insert(n.key, int(lexicon.narrators_.size()));
    lexicon.narrators_.push_back(std::move(n));
  }
  for (size_t i = 0; i < relations.size(); ++i) {
    for (const QString& k : relations[i].first)
      if (int t = lexicon.indexOfKey(k); t >= 0) lexicon.narrators_[i].teachers.push_back(t);
    for (const QString& k : relations[i].second)
      if (int s = lexicon.indexOfKey(k); s >= 0) lexicon.narrators_[i].students.push_back(s);
  }
  for (const Json& item : parseArray(rulesJson, QStringLiteral("rules.json"))) {
    if (!item.is_object()) continue;
    const int target = lexicon.indexOfKey(text(item, "key"));
    // A rule is skipped if its key is unknown or it has no form.
    if (target < 0 || text(item, "form").isEmpty()) continue;
    LexiconRule rule;
    // Stored in comparison form, so it matches the forms that rulesFor is asked with.
    rule.form = narratorNameForm(text(item, "form"));
    rule.narrator = target;
    rule.studentForms = neighbourForms(text(item, "student"), NeighbourSide::Student);
    rule.teacherForms = neighbourForms(text(item, "teacher"), NeighbourSide::Teacher);
    rule.studentNarrator = lexicon.indexOfKey(text(item, "student_key"));
    rule.teacherNarrator = lexicon.indexOfKey(text(item, "teacher_key"));
    lexicon.rules_.push_back(std::move(rule));
  }
  lexicon.index();
  return lexicon;
}

void NarratorLexicon::index() {
  for (int i = 0; i < int(narrators_.size()); ++i) {
    QSet<QString> seen;
    LexiconNarrator& n = narrators_[size_t(i)];
    for (const QString& form : n.chainForms) n.attested.insert(narratorNameForm(form));
    for (const QString& nisba : n.nisbas) n.nisbaForms.insert(narratorNameForm(nisba));
    // entryWords takes every word of the name and entry text; the resolver checks a dropped kunya
    // word against it.
    for (const QString& w : narratorNameWords(n.name_ar + u' ' + n.text_ar).split(u' ', Qt::SkipEmptyParts))
      n.entryWords.insert(w);
    for (const QString& form : n.forms + n.chainForms) {
      const QString f = narratorNameForm(form);
      // The seen set keeps a narrator from being listed twice under one form. Narrators enter each
      // list in ascending index order.
      if (f.isEmpty() || seen.contains(f)) continue;
      seen.insert(f);
      n.ownForms.insert(f);
      forms_[f].push_back(i);
      nameStarts_.insert(f.section(u' ', 0, 0));
      for (const QString& w : f.split(u' ', Qt::SkipEmptyParts)) nameWords_.insert(w);
    }
  }
  for (int r = 0; r < int(rules_.size()); ++r) ruleIndex_[rules_[size_t(r)].form].push_back(r);
}

// nameForm must already be in narratorNameForm form, since forms_ is keyed that way.
const std::vector<int>& NarratorLexicon::candidates(const QString& nameForm) const {
  const auto it = forms_.constFind(nameForm);
  return it == forms_.constEnd() ? kNone : *it;
}

std::vector<const LexiconRule*> NarratorLexicon::rulesFor(const QString& nameForm) const {
  std::vector<const LexiconRule*> out;
  const auto it = ruleIndex_.constFind(nameForm);
  if (it == ruleIndex_.constEnd()) return out;
  // The pointers refer into rules_ and stay valid only while rules_ is not changed.
  for (int r : *it) out.push_back(&rules_[size_t(r)]);
  return out;
}

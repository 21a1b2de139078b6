#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// The narrators of the rijal books (data/lexicon/), with an index from every
// form a chain may name one by to the narrators it may mean.
struct LexiconNarrator {
  QString key;  // "taqrib-N"
  QString name_ar;
  QStringList parts;  // ism, father, grandfather…
  QString kunya_ar;
  QStringList nisbas;
  QString laqab_ar;
  QString known_as_ar;
  QString grade_ar;
  QString grade_tier;  // empty when the verdict fits no tier
  int tabaqa = 0;      // 0 when not given
  int generation = 0;  // the tabaqa or, where Ibn Hajar gives none, one read from a late death year; 0 unknown
  QString tabaqa_ar;
  int death = 0;  // 0 when not given
  QString death_how;
  QStringList symbols;
  QString text_ar;
  QStringList forms;
  QStringList chainForms;             // forms chains were seen to use (ar280)
  QSet<QString> attested;             // chainForms, compared
  QSet<QString> ownForms;             // forms and chainForms, compared
  QSet<QString> nisbaForms;           // his nisbas, compared
  QSet<QString> entryWords;           // every word of his name and entry, compared
  QSet<QString> teacherNames;         // al-Kashif's teachers as written, compared
  QSet<QString> studentNames;
  std::vector<int> teachers;  // lexicon indexes, from al-Kashif where they resolved
  std::vector<int> students;

  bool inBukhari() const { return bukhariSymbol; }
  bool inMuslim() const { return muslimSymbol; }
  bool bukhariSymbol = false;  // خ, خت or ع among his symbols
  bool muslimSymbol = false;   // م, مق or ع
  bool isCompanion() const { return grade_tier == u"sahabi"; }
};

// «X هو Y», «X عن Z هو Y», «W عن X هو Y»: who a short form means, before a
// given teacher or under a given student.
struct LexiconRule {
  QString form;  // comparison form
  // The neighbours that fix it, each in the forms a chain may give him (the
  // note's last or first words, as comparison forms) and by his narrator
  // where the note's words name one; none when the rule holds everywhere.
  QStringList studentForms;
  QStringList teacherForms;
  int studentNarrator = -1;
  int teacherNarrator = -1;
  int narrator = -1;
  bool holdsEverywhere() const { return studentForms.isEmpty() && teacherForms.isEmpty(); }
};

class NarratorLexicon {
 public:
  // Reads narrators.json and rules.json of dir; throws std::runtime_error
  // naming the file when one is missing or malformed.
  static NarratorLexicon load(const QString& dir);
  // For tests: a lexicon from the JSON texts themselves.
  static NarratorLexicon fromJson(const QByteArray& narratorsJson, const QByteArray& rulesJson);

  const std::vector<LexiconNarrator>& narrators() const { return narrators_; }
  const LexiconNarrator& at(int index) const { return narrators_[size_t(index)]; }
  int indexOfKey(const QString& key) const { return keyIndex_.value(key, -1); }

  // The narrators a name may mean (comparison form, see narratorNameForm).
  const std::vector<int>& candidates(const QString& nameForm) const;
  // Whether some form of some narrator starts with this word.
  bool isNameStart(const QString& word) const { return nameStarts_.contains(word); }
  // Whether the word stands anywhere in some narrator's form.
  bool isNameWord(const QString& word) const { return nameWords_.contains(word); }
  // The rules for a form.
  std::vector<const LexiconRule*> rulesFor(const QString& nameForm) const;

 private:
  void index();

  std::vector<LexiconNarrator> narrators_;
  std::vector<LexiconRule> rules_;
  QHash<QString, int> keyIndex_;
  QHash<QString, std::vector<int>> forms_;
  QHash<QString, std::vector<int>> ruleIndex_;
  QSet<QString> nameStarts_;
  QSet<QString> nameWords_;
};

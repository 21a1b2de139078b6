#include "isnad/chain_reader.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "core/arabic_norm.h"
#include "isnad/isnad_tokens.h"

namespace {

// Transmission words (comparison form) and how a caption writes them.
const QHash<QString, QString>& transmissionWords() {
  static const QHash<QString, QString> words = {
      {u"حدثنا"_qs, u"حدثنا"_qs},   {u"حدثني"_qs, u"حدثني"_qs},   {u"حدثناه"_qs, u"حدثنا"_qs},
      {u"حدثنيه"_qs, u"حدثني"_qs},  {u"اخبرنا"_qs, u"أخبرنا"_qs}, {u"اخبرني"_qs, u"أخبرني"_qs},
      {u"اخبرناه"_qs, u"أخبرنا"_qs}, {u"اخبرنيه"_qs, u"أخبرني"_qs}, {u"انبانا"_qs, u"أنبأنا"_qs},
      {u"انباني"_qs, u"أنبأني"_qs}, {u"سمعت"_qs, u"سمعت"_qs},     {u"سمعنا"_qs, u"سمعنا"_qs},
      {u"سمع"_qs, u"سمع"_qs},       {u"عن"_qs, u"عن"_qs},         {u"ان"_qs, u"أن"_qs},
      {u"انه"_qs, u"أن"_qs},        {u"انها"_qs, u"أن"_qs},       {u"قال"_qs, u"قال"_qs},
      {u"قالت"_qs, u"قالت"_qs},     {u"يقول"_qs, u"يقول"_qs},     {u"تقول"_qs, u"تقول"_qs},
      {u"حدثه"_qs, u"حدثه"_qs},     {u"حدثهم"_qs, u"حدثهم"_qs},   {u"حدثتني"_qs, u"حدثتني"_qs},
      {u"حدثتنا"_qs, u"حدثتنا"_qs}, {u"اخبره"_qs, u"أخبره"_qs},   {u"اخبرهم"_qs, u"أخبرهم"_qs},
      {u"اخبرتني"_qs, u"أخبرتني"_qs}, {u"اخبرته"_qs, u"أخبرته"_qs}, {u"حدث"_qs, u"حدث"_qs},
      {u"يحدث"_qs, u"يحدث"_qs},     {u"يخبر"_qs, u"يخبر"_qs},     {u"اخبر"_qs, u"أخبر"_qs},
      {u"حدثها"_qs, u"حدثها"_qs},   {u"اخبراه"_qs, u"أخبراه"_qs}, {u"حدثاه"_qs, u"حدثاه"_qs},   {u"حدثته"_qs, u"حدثته"_qs},   {u"حدثتهم"_qs, u"حدثتهم"_qs},   {u"قالا"_qs, u"قالا"_qs},     {u"قالوا"_qs, u"قالوا"_qs},
      {u"يحدثه"_qs, u"يحدثه"_qs},   {u"رواه"_qs, u"رواه"_qs},     {u"يذكر"_qs, u"يذكر"_qs},
      {u"يروي"_qs, u"يروى"_qs},   {u"يقولان"_qs, u"يقولان"_qs}, {u"كتب"_qs, u"كتب"_qs},
      {u"حدثك"_qs, u"حدثك"_qs},     {u"احدثك"_qs, u"حدثك"_qs},   {u"اخبرك"_qs, u"أخبرك"_qs},
      {u"سالت"_qs, u"سألت"_qs},     {u"سال"_qs, u"سأل"_qs},       {u"تابعه"_qs, u"تابعه"_qs},       {u"زاد"_qs, u"زاد"_qs},
  };
  return words;
}

// A word that opens a transmission word: «وحدثنا», «فقال».
QString transmissionWord(const QString& word) {
  const auto& words = transmissionWords();
  if (words.contains(word)) return word;
  if (word.size() > 2 && (word.startsWith(u'و') || word.startsWith(u'ف')) && words.contains(word.mid(1)))
    return word.mid(1);
  return {};
}

bool isLeaningMarker(const QString& w, const QString& next) {
  static const QSet<QString> single = {u"باسناده"_qs, u"بمثله"_qs, u"مثله"_qs, u"نحوه"_qs, u"بنحوه"_qs,
                                       u"بمعناه"_qs, u"باسنادهما"_qs, u"باسنادهم"_qs, u"بمثل"_qs,
                                       u"بنحو"_qs, u"بمعني"_qs, u"وساق"_qs, u"فذكر"_qs, u"وذكر"_qs,
                                       u"مثل"_qs, u"نحو"_qs};
  if (single.contains(w)) return true;
  return w == u"بهذا" && (next == u"الاسناد" || next == u"الحديث" || next.isEmpty() || next.startsWith(u"ال"));
}

bool isExplanation(const QString& w) {
  return w == u"يعني" || w == u"هو" || w == u"وهو" || w == u"هي" || w == u"وهي" || w == u"يعنى";
}

// «كلهم عن الزهري» after several ح chains: what follows is every chain's.
bool isJoiningGroupWord(const QString& w) {
  return w == u"كلهم" || w == u"كلاهما" || w == u"جميعا" || w == u"ثلاثتهم" || w == u"اربعتهم";
}

bool isReportedWord(const QString& w) {
  return w == u"حدثه" || w == u"اخبره" || w == u"حدثهم" || w == u"اخبرهم" || w == u"حدثها" || w == u"اخبرها" ||
         w == u"حدثته" || w == u"اخبرته" || w == u"حدثتهم" || w == u"اخبرتهم" || w == u"اخبراه" || w == u"حدثاه" ||
         w == u"اخبروه" || w == u"حدثوه";
}

bool isGroupWord(const QString& w) {
  static const QSet<QString> words = {u"قالا"_qs, u"قالوا"_qs, u"كلاهما"_qs, u"جميعا"_qs, u"ثلاثتهم"_qs,
                                      u"كلهم"_qs, u"اربعتهم"_qs};
  return words.contains(w);
}

// Words that may stand inside a name besides the lexicon's own.
bool isNameLink(const QString& w) {
  return w == u"بن" || w == u"ابن" || w == u"بنت" || w == u"ابو" || w == u"ابي" || w == u"ابا" ||
         w == u"ام" || w == u"عبد" || w == u"ابنه" || w == u"مولي" || w == u"اخو" || w == u"اخي";
}

// «أخي», «عمه»: kin named only by the bond, kept as written.
bool isKinWord(const QString& w) {
  return w == u"اخي" || w == u"عمي" || w == u"عمه" || w == u"خالي" || w == u"خاله" || w == u"امي" ||
         w == u"امه" || w == u"جدتي" || w == u"جدته" || w == u"مولاي" || w == u"عمتي" || w == u"عمته";
}

// The words as written, without the punctuation around them or the «و»
// that joins a second teacher to the first.
QString cleanWritten(QString w) {
  w.remove(u'،');
  w = w.simplified();
  while (!w.isEmpty() && (w.back().isPunct() || w.back().isSpace() || w.back().category() == QChar::Other_Format)) w.chop(1);
  while (!w.isEmpty() && (w.front().isPunct() || w.front().isSpace() || w.front().category() == QChar::Other_Format)) w.remove(0, 1);
  return w;
}

class Reader {
 public:
  Reader(const QString& text, const NarratorLexicon& lexicon, bool embedded = true)
      : text_(text), lexicon_(lexicon), t_(tokenizeIsnadText(text, kMaxChainTokens)), embedded_(embedded) {}

  ChainReading read();

 private:
  struct Step {
    std::vector<NameMention> names;
  };
  using Segment = std::vector<Step>;

  const QString& word(size_t i) const {
    static const QString none;
    return i < t_.size() ? t_[i].word : none;
  }
  bool nameLike(const QString& w) const {
    return isNameLink(w) || w.startsWith(u"ال") || (lexicon_.isNameWord(w) && transmissionWord(w).isEmpty());
  }
  bool startsName(size_t i) const;
  bool accusativeNameAt(size_t i) const;
  bool unnamedTeachersAt(size_t i, size_t* end) const;
  bool isProphetAt(size_t i, size_t* end) const;
  std::optional<QString> readVia(size_t& i) const;
  std::optional<NameMention> readName(size_t& i, const QString& via) const;
  void skipHonorifics(size_t& i, NameMention* m) const;
  bool skipGroupWords(size_t& i) const;
  bool nameFollowedByTransmission(size_t i, int depth = 0);
  bool companionNamedAt(size_t i);
  bool blessedTellerAt(size_t i);
  bool isWordingNote(size_t& i, std::vector<Step>& segment) const;
  // A second name right after the first, then a transmission word: the same man named again.
  bool appositionFollows(size_t i) const {
    for (size_t k = i; k < t_.size() && k < i + 6; ++k)
      if (!transmissionWord(word(k)).isEmpty()) return k > i;
    return false;
  }
  bool startsNameAfterAnd(const QString& w) const {
    const QString rest = w.mid(1);
    return rest.size() > 1 && (lexicon_.isNameStart(narratorNameForm(rest)) || rest == u"ابو" || rest == u"ابن" || rest == u"ام");
  }
  std::vector<MentionRoute> routesOf(const std::vector<Segment>& segments) const;
  bool sameNarratorLikely(const QString& a, const QString& b) const;
  void addEmbeddedChains(ChainReading& reading) const;

  const QString text_;
  const NarratorLexicon& lexicon_;
  std::vector<IsnadToken> t_;
  bool embedded_ = true;
  mutable QChar pendingPrefix_;  // «و» or «ل» taken off the next name's first word
  std::vector<size_t> groupAt_;  // per segment: steps read before «كلهم»/«جميعا», 0 when none
};

bool Reader::isProphetAt(size_t i, size_t* end) const {
  const QString& w = word(i);
  if (w == u"النبي" || w == u"للنبي") {
    *end = i + 1;
    return true;
  }
  if ((w == u"رسول" || w == u"نبي") && word(i + 1) == u"الله") {
    *end = i + 2;
    return true;
  }
  return false;
}

// «أن أنسا حدثهم», «سمع جابرا»: after «أن» and «سمع» a name takes the
// accusative, and a plain name is written with a final alif.
bool Reader::accusativeNameAt(size_t i) const {
  static const QSet<QString> governing = {u"ان"_qs, u"وان"_qs, u"انه"_qs, u"سمع"_qs, u"سمعت"_qs, u"سمعنا"_qs};
  const QString& w = word(i);
  return i > 0 && governing.contains(word(i - 1)) && w.size() > 3 && w.endsWith(u'ا') &&
         lexicon_.isNameStart(narratorNameForm(w.chopped(1)));
}

// «حدثنا عدة من أصحابنا»: teachers the compiler does not name, one step of the chain.
bool Reader::unnamedTeachersAt(size_t i, size_t* end) const {
  if (word(i) != u"عده" || word(i + 1) != u"من" || !word(i + 2).startsWith(u"اصحاب")) return false;
  *end = i + 3;
  return true;
}

bool Reader::startsName(size_t i) const {
  size_t end = 0;
  if (isProphetAt(i, &end)) return true;
  if (unnamedTeachersAt(i, &end)) return true;
  if (accusativeNameAt(i)) return true;
  const QString& w = word(i);
  if (w == u"ابيه" || w == u"جده" || w == u"ابي" || w == u"جدي" || isKinWord(w)) return true;
  if (w.isEmpty() || transmissionWord(w).size() || isExplanation(w) || w == u"ح") return false;
  // a name the lexicon lacks, known by its «بن» or by the transmission word after it
  if (w.size() > 2 && (word(i + 1) == u"بن" || word(i + 1) == u"بنت" ||
                       (t_[i].pauseAfter && !transmissionWord(word(i + 1)).isEmpty() && word(i + 1) != u"قال")))
    return true;
  return lexicon_.isNameStart(narratorNameForm(w)) || w == u"ابن" || w == u"ابو" || w == u"ابا" || w == u"ابي" || w == u"ام";
}

std::optional<QString> Reader::readVia(size_t& i) const {
  // «قرأت على مالك», «قرئ على مالك»: read out to the teacher
  if ((word(i) == u"قرات" || word(i) == u"وقرات" || word(i) == u"قري") && word(i + 1) == u"علي") {
    i += 2;
    return QStringLiteral("قرأت على");
  }
  QString via = transmissionWord(word(i));
  if (via.isEmpty()) return std::nullopt;
  ++i;
  // «وحدثناه إن شاء الله فلان»
  if (word(i) == u"ان" && word(i + 1) == u"شاء" && word(i + 2) == u"الله") i += 3;
  // «عن حديث عائشة»
  if (word(i) == u"حديث" && startsName(i + 1)) ++i;
  // «حدثنا والله أبو ذر»: an oath between the word and the teacher
  if (word(i) == u"والله" && startsName(i + 1)) ++i;
  // «قال حدثنا», «أنه سمع», «يقول سمعت»: the second word is the one that tells how.
  while (true) {
    if ((word(i) == u"قرات" || word(i) == u"قري") && word(i + 1) == u"علي") {
      i += 2;
      return QStringLiteral("قرأت على");
    }
    // a new clause («وقال», «وحدثنا») is another step, unless «قال» was only a filler
    const QString next = word(i).startsWith(u'و') && via != u"قال" ? QString() : transmissionWord(word(i));
    if (via == u"قال" && (word(i) == u"لي" || word(i) == u"لنا")) {
      ++i;
      return word(i - 1) == u"لي" ? QStringLiteral("قال لي") : QStringLiteral("قال لنا");
    }
    // «حدثني أو حدثنا»: the narrator's own doubt between two words
    if (next.isEmpty() && (word(i) == u"او" || word(i) == u"واو") && !transmissionWord(word(i + 1)).isEmpty()) {
      ++i;
      continue;
    }
    // «ويذكر عن أبي خالد», «أنه حدثه عن أبي هريرة»: how he has it, then from whom
    const bool fromWhom = via == u"قال" || via == u"ان" || via == u"انه" || via == u"يذكر" || via == u"يروي" ||
                          isReportedWord(via);
    // «قال عبيد الله حدثنا عن القاسم»: he told us, from al-Qasim
    if (next == u"عن" && (via == u"حدثنا" || via == u"اخبرنا") && startsName(i + 1)) {
      ++i;
      return QStringLiteral("عن");
    }
    if (next.isEmpty() || (next == u"عن" && !fromWhom)) break;
    if (isGroupWord(word(i))) break;
    via = next;
    ++i;
  }
  return transmissionWords().value(via, via);
}

void Reader::skipHonorifics(size_t& i, NameMention* m) const {
  while (i < t_.size()) {
    const QString& w = word(i);
    if ((w == u"رضي" || w == u"رحمه") && word(i + 1) == u"الله") {
      if (w == u"رضي" && m) m->honoured = true;
      i += word(i + 2).startsWith(u"عن") ? 3 : 2;
    } else if (w == u"صلي" && word(i + 1) == u"الله") {
      i += 2;
      if (word(i) == u"عليه") ++i;
      if (word(i) == u"وسلم") ++i;
    } else if (w == u"عليه" && word(i + 1) == u"السلام") {
      i += 2;
    } else {
      break;
    }
  }
}

std::optional<NameMention> Reader::readName(size_t& i, const QString& via) const {
  if (!startsName(i)) return std::nullopt;
  NameMention m;
  m.wordBefore = via;
  const size_t start = i;
  size_t end = 0;
  if (isProphetAt(i, &end)) {
    m.prophet = true;
    i = end;
  } else if (unnamedTeachersAt(i, &end)) {
    i = end;
  } else if ((word(i) == u"ابيه" || word(i) == u"جده") && startsName(i + 1) && lexicon_.isNameStart(narratorNameForm(word(i + 1))) &&
             !word(i + 1).startsWith(u"ابي") && word(i + 1) != u"ابو") {
    // «سمع جده عبد الله بن صفوان»: the kinsman named, read by his name
    i = i + 1;
    return readName(i, via);
  } else if (word(i) == u"ابيه" || (word(i) == u"ابي" && !nameLike(word(i + 1)))) {
    m.relative = NameMention::Relative::Father;
    ++i;
  } else if (word(i) == u"جده" || word(i) == u"جدي") {
    m.relative = NameMention::Relative::Grandfather;
    ++i;
  } else {
    while (i < t_.size() && i - start < 12) {
      const QString& w = word(i);
      if (i > start && (transmissionWord(w).size() || isExplanation(w) || isGroupWord(w) || w == u"ح")) break;
      // the word after «بن», «أبي», «مولى» is a name, whether or not the lexicon knows it
      if (i > start && !nameLike(w) && !isNameLink(word(i - 1))) break;
      if (i > start && w.startsWith(u'و') && !isNameLink(word(i - 1)) && startsNameAfterAnd(w)) break;
      if (w == u"رضي" || w == u"صلي" || w == u"رحمه") break;
      ++i;
      // the edition's commas stray into names («حرملة، بن يحيى», «محمد بن، جعفر»)
      if (t_[i - 1].pauseAfter && !isNameLink(word(i - 1)) && word(i) != u"بن" && word(i) != u"بنت") break;
    }
  }
  // «واصل، مولى أبي عيينة»: whose client he was belongs to his name
  if (!m.prophet && m.relative == NameMention::Relative::None && word(i) == u"مولي") {
    const size_t mawla = i++;
    while (i < t_.size() && i - mawla < 5 && (nameLike(word(i)) || isNameLink(word(i - 1))) &&
           transmissionWord(word(i)).isEmpty()) {
      ++i;
      if (t_[i - 1].pauseAfter) break;
    }
  }
  QStringList written;
  for (size_t k = start; k < i; ++k) written << (k == start && accusativeNameAt(k) ? t_[k].word.chopped(1) : t_[k].word);
  m.form = narratorNameForm(written.join(u' '));
  const QChar prefix = pendingPrefix_;
  pendingPrefix_ = QChar();
  m.written = cleanWritten(stripTashkil(text_.mid(t_[start].start, t_[i - 1].end - t_[start].start)));
  if (!prefix.isNull() && m.written.startsWith(prefix)) m.written.remove(0, 1);
  if (!m.prophet && m.relative == NameMention::Relative::None && t_[i - 1].pauseAfter && i < t_.size() &&
      startsName(i) && !word(i).startsWith(u'و') && appositionFollows(i)) {
    size_t k = i;
    QStringList more;
    while (k < t_.size() && k - i < 6 && nameLike(word(k)) && transmissionWord(word(k)).isEmpty()) {
      more << word(k);
      ++k;
      if (t_[k - 1].pauseAfter) break;
    }
    if (!more.isEmpty() && !transmissionWord(word(k)).isEmpty()) {
      m.explanation = narratorNameWords(more.join(u' '));
      i = k;
    }
  }
  if (isExplanation(word(i))) {
    size_t k = i + 1;
    QStringList explained;
    while (k < t_.size() && k - i < 7) {
      const QString& w = word(k);
      if (transmissionWord(w).size() || isGroupWord(w) || w == u"ح" || !nameLike(w)) break;
      explained << w;
      ++k;
      if (t_[k - 1].pauseAfter) break;
    }
    if (!explained.isEmpty()) {
      m.explanation = narratorNameWords(explained.join(u' '));
      i = k;
    }
  }
  skipHonorifics(i, &m);
  return m;
}

bool Reader::skipGroupWords(size_t& i) const {
  bool group = false;
  while (i < t_.size()) {
    const QString& w = word(i);
    if (isGroupWord(w)) {
      group = true;
      ++i;
    } else if (w == u"فيما" && word(i + 1) == u"قري" && word(i + 2) == u"عليه") {
      i += 3;
    } else if (w == u"واللفظ" || w == u"اللفظ") {
      // «واللفظ لزهير»: whose wording it is, not a further step
      ++i;
      while (i < t_.size() && transmissionWord(word(i)).isEmpty() && i < t_.size()) {
        const bool pause = t_[i].pauseAfter;
        ++i;
        if (pause) break;
      }
    } else {
      break;
    }
  }
  return group;
}

bool Reader::nameFollowedByTransmission(size_t i, int depth) {
  size_t k = i;
  const std::optional<NameMention> m = readName(k, {});
  if (!m) return false;
  if (m->prophet) return true;
  // «أن سعيد بن المسيب وأبا عبيد أخبراه»
  for (int more = 0; more < 4 && k < t_.size() && word(k).startsWith(u'و') && startsNameAfterAnd(word(k)); ++more) {
    size_t next = k;
    const QString joined = t_[k].word;
    t_[k].word = joined.mid(1);  // read the name without its «و», then put it back
    const bool another = readName(next, {}).has_value();
    t_[k].word = joined;
    if (!another) break;
    k = next;
  }
  const QString next = transmissionWord(word(k));
  // «وقال ابن المسيب إن أبا هريرة قال»: «أن» passes the report on when another teller follows
  if (next == u"ان") return depth < 2 && nameFollowedByTransmission(k + 1, depth + 1);
  // «أن الحارث بن هشام سأل رسول الله»: a question put to someone is the story, not a chain
  return !next.isEmpty() && next != u"سال" && next != u"سالت";
}

// «عن أبي عبد الرحمن أن عثمان رضي الله عنه حيث حوصر … قال»: a Companion
// blessed after «أن», whose own words follow. Not one who asks or meets the
// Prophet in the story («أن الحارث بن هشام رضي الله عنه سأل رسول الله»).
bool Reader::blessedTellerAt(size_t i) {
  size_t k = i;
  const std::optional<NameMention> m = readName(k, {});
  if (!m || !m->honoured || m->prophet) return false;
  size_t end = 0;
  for (size_t next = k; next < k + 4 && next < t_.size(); ++next)
    if (isProphetAt(next, &end)) return false;
  return true;
}

// «قال قال عمر رضي الله عنه …», «قال ابن المسيب قال أبو هريرة أتي رسول
// الله …»: a Companion whose words follow is the chain's last narrator, though
// no transmission word comes after him. Known by the blessing after his name,
// or by a Companion whom the name names first (not a later man who bore the
// same kunya).
bool Reader::companionNamedAt(size_t i) {
  size_t k = i;
  const std::optional<NameMention> m = readName(k, {});
  if (!m || m->prophet || m->relative != NameMention::Relative::None) return false;
  if (m->honoured) return true;
  const std::vector<int>& list = lexicon_.candidates(m->form);
  return std::any_of(list.begin(), list.end(), [&](int c) {
    const QString name = narratorNameForm(lexicon_.at(c).name_ar);
    return lexicon_.at(c).isCompanion() && (name == m->form || name.startsWith(m->form + u' '));
  });
}

// «… جميعا عن يزيد، قال أبو بكر حدثنا يزيد بن هارون»: whose wording follows,
// naming again the narrator just read, often in full. Skipped; the fuller
// name becomes the explanation of that narrator.
bool Reader::isWordingNote(size_t& i, std::vector<Step>& segment) const {
  if (segment.empty()) return false;
  size_t k = i;
  const std::optional<NameMention> who = readName(k, {});
  if (!who) return false;
  bool named = false;
  for (const Step& step : segment)
    for (const NameMention& m : step.names)
      if (!m.form.isEmpty() && (m.form == who->form || m.form.startsWith(who->form + u' ') ||
                                who->form.startsWith(m.form + u' ')))
        named = true;
  if (!named || segment.front().names.size() < 2) return false;
  const std::optional<QString> via = readVia(k);
  if (!via) return false;
  // «قال إسحاق أخبرنا وقال الآخران حدثنا معاذ», «قال هارون حدثنا وقال أبو الطاهر
  // أخبرنا ابن وهب»: two words for one step
  if (word(k) == u"وقال" && (word(k + 1) == u"الاخران" || word(k + 1) == u"الاخرون" || word(k + 1) == u"الباقون" ||
                            word(k + 1) == u"الاخر")) {
    i = k + 2;
    return true;
  }
  if (word(k) == u"وقال") {
    size_t other = k + 1;
    if (readName(other, {})) {
      const size_t viaAt = other;
      if (readVia(other)) {
        i = viaAt;
        return true;
      }
    }
  }
  const std::optional<NameMention> again = readName(k, {});
  NameMention& top = segment.back().names.back();
  if (!again) return false;
  if (again->form.size() > top.form.size() && again->form.startsWith(top.form.section(u' ', 0, 0)))
    top.explanation = again->form;
  i = k;
  return true;
}

ChainReading Reader::read() {
  ChainReading reading;
  std::vector<Segment> segments(1);
  groupAt_.assign(1, 0);
  size_t i = 0;
  qsizetype sanadEnd = 0;
  bool suspended = false;
  bool done = false;
  while (!done && i < t_.size()) {
    const size_t viaStart = i;
    std::optional<QString> via = readVia(i);
    // «مالك عن نافع عن ابن عمر وعن عبد الله بن دينار عن ابن عمر»: a second
    // chain of the narrator who first said «عن»
    if (via && *via == u"عن" && word(viaStart) == u"وعن" && segments.back().size() >= 2) {
      const Segment& current = segments.back();
      size_t firstFrom = 1;
      while (firstFrom < current.size() && current[firstFrom].names.front().wordBefore != u"عن") ++firstFrom;
      if (firstFrom < current.size()) {
        Segment parallel(current.begin(), current.begin() + qsizetype(firstFrom));
        segments.push_back(std::move(parallel));
        groupAt_.push_back(0);
      }
    }
    // «قال قلت لمالك حدثك عامر …»: the student asks his teacher whether he heard it
    if (via && word(i) == u"قلت" && word(i + 1).size() > 2 && word(i + 1).startsWith(u'ل') &&
        lexicon_.isNameStart(narratorNameForm(word(i + 1).mid(1))) && transmissionWord(word(i + 2)).startsWith(u"حدثك")) {
      t_[i + 1].word = word(i + 1).mid(1);
      pendingPrefix_ = u'ل';
      ++i;
      via = QStringLiteral("قلت له");
    }
    // «قال أنس كان أبو ذر يحدث أن …»: the teller, then how he used to tell it
    size_t teller = i + 1;
    size_t prophetEnd = 0;
    if (!via && !segments.back().empty() && word(i) == u"كان" && !isProphetAt(i + 1, &prophetEnd) &&
        startsName(i + 1) && nameFollowedByTransmission(i + 1)) {
      readName(teller, {});
      via = transmissionWords().value(transmissionWord(word(teller)));
      ++i;
    }
    if (!via) {
      // «… رضي الله عنه على المنبر قال سمعت رسول الله»: a few words of setting
      // between a Companion and the Prophet's words.
      size_t k = i;
      bool jumped = false;
      const bool afterCompanion = !segments.back().empty() && segments.back().back().names.back().honoured;
      for (; afterCompanion && k < t_.size() && k < i + 6; ++k) {
        size_t probe = k;
        if (readVia(probe)) {
          size_t end = 0;
          if (isProphetAt(probe, &end)) {
            i = k;
            jumped = true;
          }
          break;
        }
      }
      if (jumped) continue;
      break;
    }
    if (segments.front().empty() && segments.size() == 1 && viaStart == 0 &&
        (*via == u"قال" || *via == u"قال لي"))
      suspended = true;
    if ((*via == u"قال" || *via == u"قالت") && isWordingNote(i, segments.back())) continue;

    const bool topIsCompanion = !segments.back().empty() && segments.back().back().names.back().honoured;
    const bool weakVia = *via == u"أن" || *via == u"قال" || *via == u"قالت" || *via == u"يقول" || *via == u"تقول";
    bool companionTells = false;
    if (weakVia && !segments.back().empty()) {
      // «أن فلانا» opens a story unless he goes on to tell it from someone
      size_t end = 0;
      const bool goesOn = isProphetAt(i, &end) || nameFollowedByTransmission(i);
      companionTells = !goesOn && ((*via == u"قال" && companionNamedAt(i)) || (*via == u"أن" && blessedTellerAt(i)));
      if (!goesOn && !companionTells) {
        reading.topWord = *via;
        if (topIsCompanion || *via != u"أن") sanadEnd = (*via == u"أن") ? t_[viaStart].start : t_[i - 1].end;
        else sanadEnd = t_[viaStart].start;
        break;
      }
    }
    Step step;
    while (true) {
      std::optional<NameMention> m = readName(i, *via);
      if (!m) break;
      step.names.push_back(*m);
      sanadEnd = t_[i - 1].end;
      if (m->prophet) break;
      // «أبو بكر وأبو كريب»: a second teacher at the same step
      if (i < t_.size() && word(i).startsWith(u'و') && startsNameAfterAnd(word(i)) &&
          transmissionWord(word(i)).isEmpty()) {
        t_[i].word = word(i).mid(1);
        pendingPrefix_ = u'و';
        continue;
      }
      break;
    }
    if (step.names.empty()) {
      sanadEnd = t_[viaStart].start;
      break;
    }
    if (companionTells) step.names.back().honoured = true;
    // «أن الأعرج حدثه أنه سمع»: the word after the name tells how he was heard
    if (isReportedWord(word(i))) {
      step.names.back().wordAfter = transmissionWords().value(word(i));
      ++i;
    }
    segments.back().push_back(step);
    if (step.names.back().prophet) {
      reading.reachesProphet = true;
      skipHonorifics(i, nullptr);
      if (word(i) == u"يقول" || word(i) == u"قال") ++i;
      sanadEnd = t_[i - 1].end;
      // «… قال رسول الله ﷺ ح وحدثنا …»: a second chain to the same words
      if (word(i) != u"ح") break;
      ++i;
      segments.emplace_back();
      groupAt_.push_back(0);
      continue;
    }
    const bool joining = (isJoiningGroupWord(word(i)) || (isGroupWord(word(i)) && isJoiningGroupWord(word(i + 1)))) && segments.size() > 1;
    if (skipGroupWords(i) && joining) groupAt_[segments.size() - 1] = segments.back().size();
    const bool furtherChain = word(i) == u"وقال" && i > 0 && t_[i - 1].pauseAfter && startsName(i + 1) &&
                              !segments.back().back().names.back().honoured;
    if (word(i) == u"ح" || furtherChain) {
      if (word(i) == u"ح") ++i;
      segments.emplace_back();
      groupAt_.push_back(0);
      continue;
    }
    if (i < t_.size() && isLeaningMarker(word(i), word(i + 1))) {
      reading.kind = ChainKind::Leaning;
      sanadEnd = t_[i - 1].end;
      done = true;
    }
  }
  reading.routes = routesOf(segments);
  if (reading.routes.empty()) return reading;
  if (reading.kind != ChainKind::Leaning) reading.kind = suspended ? ChainKind::Suspended : ChainKind::Connected;
  reading.sanadEnd = sanadEnd;
  reading.compilerWord = reading.routes.front().front().wordBefore;
  addEmbeddedChains(reading);
  return reading;
}

// After the text, the compilers add further chains of the same report:
// «وقال الليث حدثني يونس عن ابن شهاب …» (Bukhari's suspended notes),
// «وحدثني يونس … عن بكير بهذا الإسناد» (Muslim's further routes). Each that
// reads as at least two narrators joined by transmission words is a route;
// one that leans on the chain above continues with it above the junction.
void Reader::addEmbeddedChains(ChainReading& reading) const {
  if (!embedded_) return;
  static const QSet<QString> openers = {u"وقال"_qs,   u"وحدثني"_qs, u"وحدثنا"_qs, u"وحدثنيه"_qs, u"وحدثناه"_qs,
                                        u"واخبرنا"_qs, u"واخبرني"_qs, u"رواه"_qs,   u"ورواه"_qs,   u"ويذكر"_qs,
                                        u"ويروي"_qs,   u"تابعه"_qs,   u"وتابعه"_qs,  u"زاد"_qs,     u"وزاد"_qs};
  // «تابعه إسماعيل عن أيوب», «زاد ابن نمير عن هشام»: a narrator who tells the
  // same report as one of the chain above, and goes on with it.
  static const QSet<QString> following = {u"تابعه"_qs, u"وتابعه"_qs, u"زاد"_qs, u"وزاد"_qs};
  const std::vector<IsnadToken> all = tokenizeIsnadText(text_, kMaxEmbeddedTokens);
  const std::vector<MentionRoute> main = reading.routes;
  for (size_t p = 1; p < all.size(); ++p) {
    if (all[p].start < reading.sanadEnd || !all[p - 1].pauseAfter) continue;
    // «… قال. ح وحدثني يوسف …»
    if (all[p].word == u"ح" && p + 1 < all.size()) ++p;
    if (!openers.contains(all[p].word)) continue;
    Reader sub(text_.mid(all[p].start), lexicon_, false);
    const ChainReading further = sub.read();
    const bool joinsAbove = further.kind == ChainKind::Leaning || following.contains(all[p].word);
    for (MentionRoute route : further.routes) {
      size_t named = 0;
      for (const NameMention& m : route) named += m.prophet ? 0 : 1;
      if (named < 2) continue;
      if (joinsAbove && !route.back().prophet) {
        bool joined = false;
        for (const MentionRoute& above : main) {
          for (size_t k = 0; k < above.size() && !joined; ++k) {
            if (!sameNarratorLikely(route.back().form, above[k].form)) continue;
            for (size_t up = k + 1; up < above.size(); ++up) route.push_back(above[up]);
            joined = true;
          }
          if (joined) break;
        }
      }
      if (reading.routes.size() < 64) reading.routes.push_back(std::move(route));
    }
  }
}

// Two forms that may name the same man: one is the other's start, or the
// lexicon has a narrator both may mean («ابن شهاب» and «الزهري»).
bool Reader::sameNarratorLikely(const QString& a, const QString& b) const {
  if (a.isEmpty() || b.isEmpty()) return false;
  if (a == b || a.startsWith(b + u' ') || b.startsWith(a + u' ')) return true;
  const std::vector<int>& ca = lexicon_.candidates(a);
  const std::vector<int>& cb = lexicon_.candidates(b);
  const std::vector<int>& fewer = ca.size() <= cb.size() ? ca : cb;
  const std::vector<int>& more = ca.size() <= cb.size() ? cb : ca;
  if (fewer.size() > 40) return false;
  for (int x : fewer)
    if (std::find(more.begin(), more.end(), x) != more.end()) return true;
  return false;
}

std::vector<MentionRoute> Reader::routesOf(const std::vector<Segment>& segments) const {
  // Each segment's steps multiply out into linear routes, at most a few dozen.
  std::vector<std::vector<MentionRoute>> perSegment;
  for (const Segment& segment : segments) {
    std::vector<MentionRoute> routes(1);
    for (const Step& step : segment) {
      std::vector<MentionRoute> next;
      for (const MentionRoute& r : routes)
        for (const NameMention& m : step.names) {
          if (next.size() >= 64) break;
          MentionRoute longer = r;
          longer.push_back(m);
          next.push_back(std::move(longer));
        }
      routes = std::move(next);
    }
    std::erase_if(routes, [](const MentionRoute& r) { return r.empty(); });
    perSegment.push_back(std::move(routes));
  }
  // A ح chain joins a later one where the later one names its last narrator,
  // and goes on above it with the later one's narrators.
  std::vector<MentionRoute> out;
  for (size_t s = 0; s < perSegment.size(); ++s) {
    for (const MentionRoute& route : perSegment[s]) {
      MentionRoute joined = route;
      size_t from = s + 1;
      while (from < perSegment.size()) {
        bool found = false;
        for (size_t later = from; later < perSegment.size() && !found; ++later) {
          for (const MentionRoute& other : perSegment[later]) {
            for (size_t k = 0; k < other.size(); ++k) {
              if (!sameNarratorLikely(joined.back().form, other[k].form)) continue;
              for (size_t up = k + 1; up < other.size(); ++up) joined.push_back(other[up]);
              found = true;
              from = later + 1;
              break;
            }
            if (found) break;
          }
          // «… ح وحدثنا … كلهم عن الزهري»: what follows the group word is every chain's
          const size_t g = groupAt_[later];
          if (!found && g > 0 && !perSegment[later].empty()) {
            const MentionRoute& other = perSegment[later].front();
            for (size_t up = g; up < other.size(); ++up) joined.push_back(other[up]);
            found = true;
            from = later + 1;
          }
        }
        if (!found) break;
      }
      out.push_back(std::move(joined));
    }
  }
  return out;
}

}  // namespace

ChainReading readChainText(const QString& text, const NarratorLexicon& lexicon) {
  return Reader(text, lexicon).read();
}

bool namesProphetEarly(const QString& text, qsizetype words) {
  const std::vector<IsnadToken> t = tokenizeIsnadText(text, words);
  for (size_t i = 0; i < t.size(); ++i) {
    const QString& w = t[i].word;
    if (w == u"النبي" || w == u"للنبي" || w == u"والنبي" || w == u"بالنبي") return true;
    const bool nextIsAllah = i + 1 < t.size() && t[i + 1].word == u"الله";
    if (nextIsAllah && (w == u"رسول" || w == u"نبي" || w == u"لرسول" || w == u"برسول" || w == u"يارسول"))
      return true;
  }
  return false;
}

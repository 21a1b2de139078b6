#include "corpus_chains.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "isnad/isnad_reader.h"
#include "isnad/isnad_tokens.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 kLexiconIdBase = 100000;  // lexicon narrators' ids: 100000 + their Taqrib number

QByteArray readBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error((path + QStringLiteral(": ") + f.errorString()).toStdString());
  return f.readAll();
}

Json readJson(const QString& path) {
  const QByteArray bytes = readBytes(path);
  Json doc = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error((path + QStringLiteral(": not valid JSON")).toStdString());
  return doc;
}

// As Python's json.dumps(ensure_ascii=False, separators=(", ", ": ")) writes it,
// so that the importers' files and these review as the same kind of lines.
std::string line(const Json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += Json(it.key()).dump() + ": " + line(it.value());
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + line(value[i]);
    return out + "]";
  }
  return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

void writeLines(const QString& path, const std::vector<Json>& records) {
  std::string text = "[\n";
  for (size_t i = 0; i < records.size(); ++i) text += line(records[i]) + (i + 1 < records.size() ? ",\n" : "\n");
  text += "]\n";
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size()) || !f.commit())
    throw std::runtime_error((path + QStringLiteral(": ") + f.errorString()).toStdString());
}

QString str(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::string s(const QString& v) { return v.toStdString(); }

// Today's hand-written narrators keep their keys and ids; each is matched
// to the lexicon entry whose name forms agree with his.
std::map<int, QString> matchCurated(const std::vector<Json>& curated, const NarratorLexicon& lexicon,
                                    QStringList& unmatched, QStringList& matches) {
  std::map<int, QString> byIndex;
  for (const Json& n : curated) {
    const QString key = str(n, "key");
    if (key == u"prophet") continue;
    const bool companion = str(n, "grade_tier") == u"sahabi";
    const int death = n.contains("death_hijri_num") && n["death_hijri_num"].is_number_integer()
                          ? int(n["death_hijri_num"].get<long long>()) : 0;
    const QString fullName = narratorNameForm(str(n, "name_ar"));
    // «سعد بن مالك»: his name and his father's, which an entry found by a
    // shorter name must name too (Abu Hurayra's entry lists the names said to
    // be his; others put a note on spelling between them)
    auto bare = [](QString w) { return w.startsWith(u"ال") && w.size() > 3 ? w.mid(2) : w; };
    const QString link = fullName.section(u' ', 1, 1);
    const QStringList nameAndFather = link == u"بن" || link == u"بنت"
                                          ? QStringList{bare(fullName.section(u' ', 0, 0)), bare(fullName.section(u' ', 2, 2))}
                                          : QStringList{};
    auto deathAgrees = [&](int c) { return !death || !lexicon.at(c).death || std::abs(lexicon.at(c).death - death) <= 3; };
    auto fits = [&](int c, bool byFullName) {
      const LexiconNarrator& e = lexicon.at(c);
      if (companion != e.isCompanion() && str(n, "grade_tier") != u"compiler") return false;
      if (byFullName) return true;
      if (!deathAgrees(c)) return false;
      QSet<QString> words;
      for (const QString& w : narratorNameForm(e.name_ar + u' ' + e.text_ar).split(u' ')) words.insert(bare(w));
      return std::all_of(nameAndFather.begin(), nameAndFather.end(), [&](const QString& w) { return words.contains(w); });
    };
    std::vector<int> found;
    auto tryForm = [&](const QString& form, bool byFullName) {
      found.clear();
      for (int c : lexicon.candidates(form))
        if (fits(c, byFullName)) found.push_back(c);
      // among namesakes, the one whose death year agrees
      if (found.size() > 1 && death) std::erase_if(found, [&](int c) { return !lexicon.at(c).death || !deathAgrees(c); });
      return found.size() == 1;
    };
    // The full name, shortened no further than name and father (with the
    // grandfather, the death years may differ by the reports each book chose);
    // then the name he is known by and the kunya, each only when it names one man.
    bool matched = false;
    for (QString form = fullName; !matched && form.count(u' ') >= 2; form = form.section(u' ', 0, -2))
      matched = tryForm(form, form.count(u' ') >= 4);
    for (const char* field : {"shuhra_ar", "display_name_ar", "kunya_ar"})
      if (!matched && !str(n, field).isEmpty()) matched = tryForm(narratorNameForm(str(n, field)), false);
    if (matched && !byIndex.count(found.front())) byIndex[found.front()] = key;
    else unmatched << key;
    if (matched) matches << QStringLiteral("%1 → %2 %3").arg(key, lexicon.at(found.front()).key, lexicon.at(found.front()).name_ar.left(60));
  }
  return byIndex;
}

QString deathText(const LexiconNarrator& n) {
  if (!n.death) return {};
  return (n.death_how == u"approximate" ? QStringLiteral("نحو %1 هـ") : QStringLiteral("%1 هـ")).arg(n.death);
}

// «من كبار العاشرة» → «كبار الطبقة العاشرة»; a Companion whom Ibn Hajar gives
// no tabaqa is of the first, the Companions'.
QString tabaqaText(const LexiconNarrator& n) {
  QString t = n.tabaqa_ar;
  if (t.startsWith(QStringLiteral("من "))) t = t.mid(3);
  if (t.isEmpty()) return n.tabaqa == 1 && n.isCompanion() ? QStringLiteral("صحابي") : QString();
  if (t.contains(QStringLiteral("الطبقة"))) return t;
  static const QStringList parts = {QStringLiteral("كبار"), QStringLiteral("صغار"), QStringLiteral("أوساط"),
                                    QStringLiteral("أواسط"), QStringLiteral("رؤوس"), QStringLiteral("رءوس"),
                                    QStringLiteral("قدماء")};
  const QString first = t.section(u' ', 0, 0);
  if (parts.contains(first)) return first + QStringLiteral(" الطبقة ") + t.section(u' ', 1);
  return QStringLiteral("الطبقة ") + t;
}

// His name and his father's as the entry writes them («رملة بنت أبي سفيان»),
// or with his first nisba when the entry gives no father.
QString displayName(const LexiconNarrator& n) {
  if (n.parts.isEmpty()) return n.name_ar.section(u' ', 0, 3);
  if (n.parts.size() == 1) return n.nisbas.isEmpty() ? n.parts.front() : n.parts.front() + u' ' + n.nisbas.front();
  // (built from the parts: the entry's words may hold a note on spelling, «وهيب بالتصغير بن خالد»)
  const bool daughter = n.name_ar.startsWith(n.parts[0] + QStringLiteral(" بنت "));
  return n.parts[0] + (daughter ? QStringLiteral(" بنت ") : QStringLiteral(" بن ")) + n.parts[1];
}

void setOptional(Json& o, const char* key, const QString& value) {
  if (!value.isEmpty()) o[key] = s(value);
}

// Ibn Hajar's verdict, tabaqa and death year win over a hand-written record;
// where it is silent, his entry fills in.
void fillFromLexicon(Json& o, const LexiconNarrator& n, QStringList& disagreements) {
  const QString key = str(o, "key");
  auto differs = [&](const char* field, const QString& ours, const QString& his) {
    if (!ours.isEmpty() && !his.isEmpty() && ours != his)
      disagreements << QStringLiteral("%1: %2 «%3» → «%4»").arg(key, QLatin1String(field), ours, his);
  };
  const QString tier = str(o, "grade_tier");
  if (tier != u"prophet" && tier != u"compiler" && !n.grade_tier.isEmpty()) {
    differs("grade_tier", tier, n.grade_tier);
    o["grade_tier"] = s(n.grade_tier);
  }
  if (!n.grade_ar.isEmpty()) {
    differs("grade_ar", str(o, "grade_ar"), n.grade_ar);
    o["grade_ar"] = s(n.grade_ar);
  }
  if (n.tabaqa) {
    if (o.contains("tabaqa_rank") && o["tabaqa_rank"].is_number_integer() && o["tabaqa_rank"].get<long long>() != n.tabaqa)
      differs("tabaqa_rank", QString::number(o["tabaqa_rank"].get<long long>()), QString::number(n.tabaqa));
    o["tabaqa_rank"] = n.tabaqa;
    o["tabaqa_ar"] = s(tabaqaText(n));
  }
  // A year the entry gives without its century («مات سنة إحدى وستين» of Muslim,
  // whose entry names no tabaqa) does not replace the hand-written year it ends.
  const long long written = o.contains("death_hijri_num") && o["death_hijri_num"].is_number_integer()
                                ? o["death_hijri_num"].get<long long>() : 0;
  const bool centuryMissing = n.death_how == u"as written" && n.death < 100 && written > 100 && written % 100 == n.death;
  if (n.death && !centuryMissing) {
    if (o.contains("death_hijri_num") && o["death_hijri_num"].is_number_integer() &&
        o["death_hijri_num"].get<long long>() != n.death)
      differs("death_hijri_num", QString::number(o["death_hijri_num"].get<long long>()), QString::number(n.death));
    o["death_hijri_num"] = n.death;
    o["death_hijri"] = s(deathText(n));
  }
  if (str(o, "kunya_ar").isEmpty()) setOptional(o, "kunya_ar", n.kunya_ar);
  if (str(o, "bio_ar").isEmpty()) o["bio_ar"] = s(QStringLiteral("قال ابن حجر في تقريب التهذيب: ") + n.text_ar);
  else o["bio_ar"] = s(str(o, "bio_ar") + QStringLiteral("\n\nقال ابن حجر في تقريب التهذيب: ") + n.text_ar);
}

Json lexiconRecord(const LexiconNarrator& n, const QString& shownName, const QString& usualForm) {
  Json o;
  o["id"] = kLexiconIdBase + n.key.section(u'-', 1).toLongLong();
  o["key"] = s(n.key);
  o["name_ar"] = s(n.name_ar);
  o["display_name_ar"] = s(shownName);
  // the name chains most often give him, which readers know him by
  setOptional(o, "shuhra_ar", !usualForm.isEmpty() ? usualForm : !n.known_as_ar.isEmpty() ? n.known_as_ar : n.nisbas.value(0));
  setOptional(o, "kunya_ar", n.kunya_ar);
  setOptional(o, "nasab_ar", n.nisbas.join(u' '));
  setOptional(o, "laqab_ar", n.laqab_ar);
  setOptional(o, "tabaqa_ar", tabaqaText(n));
  if (n.tabaqa) o["tabaqa_rank"] = n.tabaqa;
  setOptional(o, "death_hijri", deathText(n));
  if (n.death) o["death_hijri_num"] = n.death;
  setOptional(o, "grade_ar", n.grade_ar);
  o["grade_tier"] = s(n.grade_tier.isEmpty() ? QStringLiteral("unknown") : n.grade_tier);
  o["bio_ar"] = s(QStringLiteral("قال ابن حجر في تقريب التهذيب: ") + n.text_ar);
  return o;
}

// «عن أبيه», «حدثني أبي», «عن جده»: how a son names him, not a name to know him by.
bool isKinForm(const QString& written) {
  static const QStringList kin = {QStringLiteral("أبيه"), QStringLiteral("أبي"), QStringLiteral("جده"),
                                  QStringLiteral("جدي"),  QStringLiteral("أخي"), QStringLiteral("عمه"),
                                  QStringLiteral("عمي"),  QStringLiteral("أمه"), QStringLiteral("أمي"),
                                  QStringLiteral("خالي"), QStringLiteral("مولاي")};
  return kin.contains(written.trimmed());
}

IsnadCollection collectionOfFile(const QString& name) {
  if (name.startsWith(u"1-")) return IsnadCollection::Bukhari;
  if (name.startsWith(u"2-")) return IsnadCollection::Muslim;
  return IsnadCollection::Other;
}

}  // namespace

ChainsReport writeCorpusChains(const QString& corpusDir, const QString& curatedNarrators, const QString& lexiconDir) {
  ChainsReport report;
  const NarratorLexicon lexicon = NarratorLexicon::load(lexiconDir);
  std::vector<Json> curated;
  for (const Json& n : readJson(curatedNarrators)) curated.push_back(n);
  const std::map<int, QString> curatedKeyOf = matchCurated(curated, lexicon, report.unmatchedCurated, report.curatedMatches);

  QDir hadithDir(corpusDir + QStringLiteral("/hadiths"));
  const QStringList files = hadithDir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
  struct Place {
    size_t file, index;
  };
  std::vector<std::vector<Json>> records;
  std::vector<Place> places;
  std::vector<IsnadReader::Input> inputs;
  for (size_t f = 0; f < size_t(files.size()); ++f) {
    records.emplace_back();
    for (Json& r : readJson(hadithDir.filePath(files[qsizetype(f)]))) {
      const QString text = str(r, "sanad_ar") + str(r, "matn_ar");
      places.push_back({f, records[f].size()});
      inputs.push_back({text, collectionOfFile(files[qsizetype(f)])});
      records[f].push_back(std::move(r));
    }
  }
  IsnadReader reader(lexicon);
  const std::vector<IsnadRecordReading> readings = reader.readAll(inputs);

  std::set<int> used;
  std::map<int, std::map<QString, int>> formsUsed;  // how chains name each lexicon narrator
  auto keyOf = [&](int index) {
    auto it = curatedKeyOf.find(index);
    if (it != curatedKeyOf.end()) return it->second;
    used.insert(index);
    return lexicon.at(index).key;
  };
  // The routes of the records just before, for chains that lean on them («بهذا الإسناد»).
  std::vector<ResolvedRoute> recent;
  for (size_t i = 0; i < readings.size(); ++i) {
    Json& r = records[places[i].file][places[i].index];
    const IsnadRecordReading& reading = readings[i];
    const IsnadCollection collection = inputs[i].collection;
    ++report.records;
    const ChainKind kind = reading.chain.kind;
    ++report.kinds[kind];
    if (reading.routes.empty()) continue;
    // The chain at the start of the text is split off where the dataset left it in the text.
    // The chain is cut off the text where the reader ends it, also where the
    // dataset had cut it elsewhere (it often leaves the start of the story in
    // the chain). A record that is nothing but a chain keeps it as its text.
    const QString text = str(r, "sanad_ar") + str(r, "matn_ar");
    const qsizetype cut = reading.chain.sanadEnd;
    if (cut > 0 && !text.mid(cut).trimmed().isEmpty() && cut != str(r, "sanad_ar").size()) {
      r["sanad_ar"] = s(text.left(cut));
      r["matn_ar"] = s(text.mid(cut));
      ++report.split;
    }
    const ResolvedLink& top = reading.routes.front().front();
    const ResolvedLink& companionLink =
        top.narrator == kProphet && reading.routes.front().size() > 1 ? reading.routes.front()[1] : top;
    if (!r.contains("companion") && companionLink.narrator >= 0 && lexicon.at(companionLink.narrator).isCompanion())
      r["companion"] = s(keyOf(companionLink.narrator));
    if (collection == IsnadCollection::Other) continue;
    if (r.contains("chains")) {
      ++report.curated;
      continue;
    }
    std::vector<ResolvedRoute> routes = reading.routes;
    if (kind == ChainKind::Leaning) {
      for (ResolvedRoute& route : routes) {
        const ResolvedLink& junction = route.front();
        for (auto earlier = recent.rbegin(); earlier != recent.rend(); ++earlier) {
          auto at = std::find_if(earlier->begin(), earlier->end(), [&](const ResolvedLink& l) {
            return (junction.narrator >= 0 && l.narrator == junction.narrator) ||
                   (!junction.mention.form.isEmpty() && l.mention.form == junction.mention.form);
          });
          if (at == earlier->end()) continue;
          ResolvedRoute above(earlier->begin(), at);
          route.front().via = at->via;
          route.insert(route.begin(), above.begin(), above.end());
          ++report.leaningJoined;
          break;
        }
      }
    } else {
      recent = routes;
    }
    Json chains = Json::array();
    std::set<std::string> seenRoutes;
    const QString compiler = collection == IsnadCollection::Bukhari ? QStringLiteral("bukhari") : QStringLiteral("muslim");
    for (const ResolvedRoute& route : routes) {
      Json links = Json::array();
      std::set<std::string> inRoute;
      std::string routeKey;  // who the route passes through, to drop one read twice
      bool bad = false;
      for (size_t k = 0; k < route.size(); ++k) {
        const ResolvedLink& l = route[k];
        Json link;
        std::string id;
        if (l.narrator == kProphet) {
          link["narrator"] = "prophet";
          id = "prophet";
        } else if (l.narrator >= 0 && !inRoute.count(s(keyOf(l.narrator)))) {
          // (one man twice in a route is a misreading of the second mention: it stays as written)
          link["narrator"] = s(keyOf(l.narrator));
          link["name"] = s(l.mention.written);
          id = link["narrator"].get<std::string>();
          ++formsUsed[l.narrator][l.mention.written];
          ++report.resolvedMentions;
        } else {
          link["name"] = s(l.mention.written);
          id = "~" + s(l.mention.written);
          ++report.unresolvedMentions;
        }
        if (k > 0 && !l.via.isEmpty()) link["via"] = s(l.via);
        if (!inRoute.insert(id).second || id == s(compiler)) bad = true;
        routeKey += id + "\n";
        links.push_back(std::move(link));
      }
      Json last;
      last["narrator"] = s(compiler);
      // how the compiler received this route: the word before its first narrator
      const QString compilerWord = route.back().mention.wordBefore;
      last["via"] = s(compilerWord.isEmpty() ? QStringLiteral("حدثنا") : compilerWord);
      links.push_back(std::move(last));
      if (bad || links.size() < 2 || !seenRoutes.insert(routeKey).second) {
        ++report.droppedRoutes;
        continue;
      }
      chains.push_back(std::move(links));
    }
    if (!chains.empty()) {
      r["chains"] = std::move(chains);
      ++report.withChains;
    }
  }
  for (size_t f = 0; f < size_t(files.size()); ++f)
    writeLines(hadithDir.filePath(files[qsizetype(f)]), records[f]);

  std::vector<Json> narrators;
  std::map<QString, int> curatedIndex;
  for (const auto& [index, key] : curatedKeyOf) curatedIndex[key] = index;
  for (Json n : curated) {
    auto it = curatedIndex.find(str(n, "key"));
    if (it != curatedIndex.end()) fillFromLexicon(n, lexicon.at(it->second), report.curatedDisagreements);
    narrators.push_back(std::move(n));
  }
  // A name shown in lists and trees tells its narrator apart: where two share
  // one, the nisba, then the kunya, then the grandfather are added.
  QSet<QString> taken;
  for (const Json& n : narrators) taken.insert(str(n, "display_name_ar"));
  std::map<int, QString> display;
  QHash<QString, int> seenDisplay;
  for (int index : used) ++seenDisplay[displayName(lexicon.at(index))];
  for (int index : used) {
    const LexiconNarrator& n = lexicon.at(index);
    QString name = displayName(n);
    const QStringList more = QStringList(n.nisbas.value(0)) << n.kunya_ar << n.parts.value(2);
    for (qsizetype k = 0; (taken.contains(name) || seenDisplay.value(name) > 1) && k < more.size(); ++k)
      if (!more[k].isEmpty() && !name.contains(more[k])) name += u' ' + (k == 2 ? QStringLiteral("بن ") : QString()) + more[k];
    taken.insert(name);
    display[index] = name;
  }
  for (int index : used) {
    QString usual;
    int most = 0;
    for (const auto& [form, count] : formsUsed[index])
      if (count > most && !isKinForm(form)) {
        most = count;
        usual = form;
      }
    narrators.push_back(lexiconRecord(lexicon.at(index), display[index], usual == display[index] ? QString() : usual));
  }
  writeLines(corpusDir + QStringLiteral("/narrators.json"), narrators);
  report.narrators = narrators.size();
  return report;
}

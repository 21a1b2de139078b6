/*
 * Reads a corpus folder into a Corpus: collections.json, books.json, every *.json under hadiths/
 * in name order, narrators.json, glossaries.json, and the first catalog file found from
 * kCatalogFileNames, kept as raw bytes. Each file is parsed with parseBoundedJson and must be a
 * top-level array of objects. Each object is read through a JsonRecord that files its faults into
 * one shared IssueList, and glossary entries are read the same way inside their glossary. Faults
 * from every file are gathered before readCorpus throws; then checkCorpus runs and may throw a
 * second time.
 */
#include "corpus_reader.h"

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

#include "core/bounded_json.h"
#include "corpus_checks.h"
#include "json_record.h"

namespace {

using Json = nlohmann::json;

// A file that cannot be opened or parsed adds one issue and yields nullopt, so its records are
// skipped without further messages.
std::optional<Json> readJsonFile(const QString& dir, const QString& name, IssueList& issues) {
  QFile file(QDir(dir).filePath(name));
  if (!file.open(QIODevice::ReadOnly)) {
    issues.add(name, {}, {}, QStringLiteral("cannot read the file (%1)").arg(file.errorString()));
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  try {
    return parseBoundedJson<Json>(std::string_view(bytes.constData(), size_t(bytes.size())));
  } catch (const Json::exception& error) {  // also a number out of range, or nesting too deep
    issues.add(name, {}, {}, QStringLiteral("not valid JSON: %1").arg(QString::fromUtf8(error.what())));
    return std::nullopt;
  }
}

// Calls read(record) for every object of a top-level array.
template <typename Read>
void forEachRecord(const Json* document, const QString& file, const QString& kind, IssueList& issues, Read read) {
  // A null document means readJsonFile has already reported the file.
  if (!document) return;
  if (!document->is_array()) {
    issues.add(file, {}, {}, QStringLiteral("expected an array of %1 objects").arg(kind));
    return;
  }
  for (size_t i = 0; i < document->size(); ++i) {
    const Json& item = (*document)[i];
    // The record is built before the type test, so a non-object item is located by its index like
    // any other record.
    JsonRecord record(item, JsonRecord::locate(item, file, kind, i), issues);
    if (!item.is_object()) {
      record.fail({}, QStringLiteral("expected an object, got %1").arg(jsonTypeName(item)));
      continue;
    }
    read(record);
    record.rejectUnknownKeys();
  }
}

template <typename Read>
void readRecordFile(const QString& dir, const QString& file, const QString& kind, IssueList& issues, Read read) {
  const std::optional<Json> document = readJsonFile(dir, file, issues);
  forEachRecord(document ? &*document : nullptr, file, kind, issues, read);
}

CorpusCollection readCollection(JsonRecord& r) {
  CorpusCollection c;
  c.source = r.source();
  c.id = r.requireInt("id");
  c.slug = r.requireText("slug");
  c.title_ar = r.requireText("title_ar");
  c.author_ar = r.requireText("author_ar");
  c.author_death_hijri = r.optionalInt("author_death_hijri");
  c.has_full_isnad = r.requireFlag("has_full_isnad");
  return c;
}

CorpusBook readBook(JsonRecord& r) {
  CorpusBook b;
  b.source = r.source();
  b.id = r.requireInt("id");
  b.collection_id = r.requireInt("collection_id");
  b.book_number = r.requireInt("book_number");
  b.title_ar = r.requireText("title_ar");
  return b;
}

// A link is {"narrator": KEY, "via": WORD} or the bare KEY; "name" keeps how the
// chain writes him, and alone ({"name": AS WRITTEN, "via": WORD}) stands for a
// narrator the chain names but no record identifies.
std::optional<ChainLink> readLink(const Json& item, const QString& field, JsonRecord& r) {
  // A bare string is a narrator key, trimmed like the keys of narrators.json so that the lookup in
  // resolveChains matches.
  if (item.is_string()) return ChainLink{QString::fromStdString(item.get<std::string>()).trimmed(), 0, {}, {}};
  if (!item.is_object()) {
    r.fail(field, QStringLiteral("expected a narrator key or a link object, got %1").arg(jsonTypeName(item)));
    return std::nullopt;
  }
  ChainLink link;
  for (auto it = item.begin(); it != item.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    // Keys starting with an underscore are allowed. Any other unknown key is reported, but reading
    // the link goes on.
    const bool known = key == QLatin1String("narrator") || key == QLatin1String("via") || key == QLatin1String("name");
    if (!known && !key.startsWith(QLatin1Char('_'))) r.fail(field + QLatin1Char('.') + key, QStringLiteral("unknown key"));
  }
  auto narrator = item.find("narrator");
  auto name = item.find("name");
  if (name != item.end() && !name->is_null()) {
    if (!name->is_string() || QString::fromStdString(name->get<std::string>()).trimmed().isEmpty()) {
      r.fail(field + QStringLiteral(".name"), QStringLiteral("expected the name as written (a non-empty string)"));
      return std::nullopt;
    }
    link.name_ar = QString::fromStdString(name->get<std::string>()).trimmed();
  }
  // There are three cases. A string narrator gives a key link. A narrator of any other type, null
  // included, fails. No narrator at all is accepted only when a name was given, which makes a
  // name-only link with an empty key.
  if (narrator != item.end() && narrator->is_string()) {
    link.narrator_key = QString::fromStdString(narrator->get<std::string>()).trimmed();
  } else if (narrator != item.end() || link.name_ar.isEmpty()) {
    r.fail(field + QStringLiteral(".narrator"), QStringLiteral("a narrator key (string) or a name (string) is required"));
    return std::nullopt;
  }
  auto via = item.find("via");
  // A null via is treated as absent and leaves via empty.
  if (via != item.end() && !via->is_null()) {
    if (!via->is_string()) {
      r.fail(field + QStringLiteral(".via"), QStringLiteral("expected a string, got %1").arg(jsonTypeName(*via)));
      return std::nullopt;
    }
    link.via = QString::fromStdString(via->get<std::string>()).trimmed();
  }
  return link;
}

// A missing chains key gives no chains; each chain that is given must be an array of links.
std::vector<Chain> readChains(JsonRecord& r) {
  std::vector<Chain> chains;
  const Json* list = r.array("chains", false);
  if (!list) return chains;
  for (size_t c = 0; c < list->size(); ++c) {
    const QString chainField = QStringLiteral("chains[%1]").arg(c);
    const Json& links = (*list)[c];
    if (!links.is_array()) {
      r.fail(chainField, QStringLiteral("expected an array of links, got %1").arg(jsonTypeName(links)));
      continue;
    }
    Chain chain;
    bool complete = true;
    for (size_t l = 0; l < links.size(); ++l) {
      auto link = readLink(links[l], chainField + QStringLiteral("[%1]").arg(l), r);
      if (link) chain.push_back(*link);
      else complete = false;
    }
    // A chain with any bad link is dropped, since its faults were already reported.
    if (complete) chains.push_back(std::move(chain));
    else chains.push_back({});  // keeps the chain indexes of later messages right
  }
  return chains;
}

CorpusHadith readHadith(JsonRecord& r) {
  CorpusHadith h;
  h.source = r.source();
  h.id = r.requireInt("id");
  h.book_id = r.requireInt("book_id");
  // The number is trimmed, so the per-collection uniqueness check ignores surrounding spaces.
  h.hadith_number = r.requireText("hadith_number").trimmed();
  h.explicit_order = r.optionalInt("hadith_order");
  h.sanad_ar = r.requireText("sanad_ar", true);
  h.matn_ar = r.requireText("matn_ar");
  h.companion_key = r.optionalText("companion");
  // Trimmed so that it matches a trimmed narrator key.
  if (h.companion_key) h.companion_key = h.companion_key->trimmed();
  h.source_citation_ar = r.optionalText("source_citation_ar");
  h.linked_hadith_id = r.optionalInt("linked_hadith_id");
  h.chains = readChains(r);
  return h;
}

CorpusNarrator readNarrator(JsonRecord& r) {
  CorpusNarrator n;
  n.source = r.source();
  n.id = r.requireInt("id");
  // Keys are trimmed here, and so are the companion and chain keys that refer to them, so stray
  // spaces do not break resolution.
  n.key = r.requireText("key").trimmed();
  n.name_ar = r.requireText("name_ar");
  n.display_name_ar = r.requireText("display_name_ar");
  n.shuhra_ar = r.optionalText("shuhra_ar");
  n.kunya_ar = r.optionalText("kunya_ar");
  n.nasab_ar = r.optionalText("nasab_ar");
  n.laqab_ar = r.optionalText("laqab_ar");
  n.tabaqa_ar = r.optionalText("tabaqa_ar");
  n.tabaqa_rank = r.optionalInt("tabaqa_rank");
  n.birth_hijri = r.optionalText("birth_hijri");
  n.death_hijri = r.optionalText("death_hijri");
  n.death_hijri_num = r.optionalInt("death_hijri_num");
  n.city_ar = r.optionalText("city_ar");
  n.grade_ar = r.optionalText("grade_ar");
  n.grade_tier = r.requireText("grade_tier");
  n.bio_ar = r.optionalText("bio_ar");
  return n;
}

CorpusGlossary readGlossary(JsonRecord& r, IssueList& issues) {
  CorpusGlossary g;
  g.source = r.source();
  g.id = r.requireInt("id");
  g.slug = r.requireText("slug");
  g.title_ar = r.requireText("title_ar");
  g.author_ar = r.requireText("author_ar");
  g.author_death_hijri = r.optionalInt("author_death_hijri");
  g.description_ar = r.requireText("description_ar");
  // Entries go through the same forEachRecord as top-level files. Each entry is located with the
  // glossary's file and the kind "glossary N entry".
  const Json* entries = r.array("entries", true);
  if (!entries) return g;
  const QString kind = QStringLiteral("glossary %1 entry").arg(g.id);
  forEachRecord(entries, r.source().file, kind, issues, [&](JsonRecord& e) {
    CorpusGlossaryEntry entry;
    entry.source = e.source();
    entry.id = e.requireInt("id");
    entry.headword_ar = e.requireText("headword_ar").trimmed();
    entry.root_ar = e.optionalText("root_ar");
    entry.definition_ar = e.requireText("definition_ar");
    entry.explicit_letter = e.optionalText("letter_ar");
    // The explicit letter is trimmed before checkGlossaries tests it for a single Arabic letter.
    if (entry.explicit_letter) entry.explicit_letter = entry.explicit_letter->trimmed();
    g.entries.push_back(std::move(entry));
  });
  return g;
}

// The first name in kCatalogFileNames that exists wins. If none is found there is no catalog,
// which is not a fault.
std::optional<QString> findCatalogFile(const QDir& dir) {
  for (const char* name : kCatalogFileNames)
    if (dir.exists(QString::fromUtf8(name))) return QString::fromUtf8(name);
  return std::nullopt;
}

}  // namespace

// Files are read in a fixed order, but no file depends on another here; every reference is
// resolved later in checkCorpus.
Corpus readCorpus(const QString& dirPath) {
  IssueList issues;
  Corpus corpus;
  const QDir dir(dirPath);
  // A missing folder throws at once, since no file below it could be read.
  if (!dir.exists()) {
    issues.add(dirPath, {}, {}, QStringLiteral("no such corpus folder"));
    issues.throwIfAny();
  }

  const QString collectionsFile = QStringLiteral("collections.json");
  readRecordFile(dirPath, collectionsFile, QStringLiteral("collection"), issues,
                [&](JsonRecord& r) { corpus.collections.push_back(readCollection(r)); });

  const QString booksFile = QStringLiteral("books.json");
  readRecordFile(dirPath, booksFile, QStringLiteral("book"), issues,
                [&](JsonRecord& r) { corpus.books.push_back(readBook(r)); });

  const QDir hadithDir(dir.filePath(QStringLiteral("hadiths")));
  // A missing hadiths folder is reported; entryList on it then lists nothing, so reading
  // continues.
  if (!hadithDir.exists()) issues.add(QStringLiteral("hadiths/"), {}, {}, QStringLiteral("missing folder"));
  for (const QString& name : hadithDir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    const QString file = QStringLiteral("hadiths/") + name;
    readRecordFile(dirPath, file, QStringLiteral("hadith"), issues,
                  [&](JsonRecord& r) { corpus.hadiths.push_back(readHadith(r)); });
  }

  const QString narratorsFile = QStringLiteral("narrators.json");
  readRecordFile(dirPath, narratorsFile, QStringLiteral("narrator"), issues,
                [&](JsonRecord& r) { corpus.narrators.push_back(readNarrator(r)); });

  const QString glossariesFile = QStringLiteral("glossaries.json");
  readRecordFile(dirPath, glossariesFile, QStringLiteral("glossary"), issues,
                [&](JsonRecord& r) { corpus.glossaries.push_back(readGlossary(r, issues)); });

  // The catalog bytes are kept unparsed here; checkCatalog parses them as the app does.
  if (auto catalogFile = findCatalogFile(dir)) {
    QFile file(dir.filePath(*catalogFile));
    if (file.open(QIODevice::ReadOnly)) {
      corpus.catalogJson = file.readAll();
      corpus.catalogFile = *catalogFile;
    } else {
      issues.add(*catalogFile, {}, {}, QStringLiteral("cannot read the file (%1)").arg(file.errorString()));
    }
  }

  // Cross-checks would only repeat the faults already found, so they run on
  // a corpus whose records all read cleanly.
  issues.throwIfAny();
  // checkCorpus fills in derived fields and adds cross-record faults; the second throwIfAny
  // reports those.
  checkCorpus(corpus, issues);
  issues.throwIfAny();
  return corpus;
}

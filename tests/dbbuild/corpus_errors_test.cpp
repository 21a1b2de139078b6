// The builder refuses a corpus the app would trip over, says exactly where
// the fault is, and writes nothing.
#include <gtest/gtest.h>

#include "dbbuild_test_support.h"

namespace {

using Json = nlohmann::json;

// One refusal case: the corpus file to damage, given relative to the corpus root, the edit that
// damages it, and the fragments the first error line must contain.
struct BadCorpus {
  const char* name;
  const char* file;
  // The edit receives the whole parsed file. For the array files, j[0] is the first record; for
  // the catalog, which is an object, j["books"] is a key.
  std::function<void(Json&)> damage;
  QStringList expected;  // fragments the message must hold: the file, the record, the field, the fault
};

// Each case damages one thing in one file of the tiny corpus. Indexes are positions in that file's
// array and ids are the fixture's own. For example, "duplicate hadith id across files" sets the
// first Muslim record's id to 2, an id the Bukhari file already holds, so the message must name
// both files.
const BadCorpus kBadCorpora[] = {
    {"hadith in a missing book", "hadiths/1-bukhari.json", [](Json& j) { j[0]["book_id"] = 99; },
     {"hadiths/1-bukhari.json", "hadith id 1", "book_id", "no book with id 99"}},
    {"chain through an unknown narrator", "hadiths/2-muslim.json", [](Json& j) { j[0]["chains"][1][3] = "nobody"; },
     {"hadiths/2-muslim.json", "hadith id 3", "chains[1][3].narrator", "\"nobody\""}},
    {"companion without a narrator", "hadiths/3-riyad.json", [](Json& j) { j[0]["companion"] = "omar"; },
     {"hadiths/3-riyad.json", "hadith id 4", "companion", "no narrator with key \"omar\""}},
    {"link to a missing hadith", "hadiths/3-riyad.json", [](Json& j) { j[0]["linked_hadith_id"] = 77; },
     {"hadith id 4", "linked_hadith_id", "no hadith with id 77"}},
    {"book of a missing collection", "books.json", [](Json& j) { j[3]["collection_id"] = 4; },
     {"books.json", "book id 4", "collection_id", "no collection with id 4"}},
    {"duplicate hadith id across files", "hadiths/2-muslim.json", [](Json& j) { j[0]["id"] = 2; },
     {"hadiths/2-muslim.json", "hadith id 2", "id", "duplicate hadith id 2", "hadiths/1-bukhari.json"}},
    {"duplicate hadith number in a collection", "hadiths/1-bukhari.json", [](Json& j) { j[2]["hadith_number"] = "9"; },
     {"hadiths/1-bukhari.json", "hadith id 5", "hadith_number", "duplicate hadith number 9"}},
    {"duplicate narrator key", "narrators.json", [](Json& j) { j[15]["key"] = "umar"; },
     {"narrators.json", "narrator id 16", "key", "duplicate narrator key umar"}},
    {"hadith number written as a number", "hadiths/1-bukhari.json", [](Json& j) { j[0]["hadith_number"] = 1; },
     {"hadith id 1", "hadith_number", "expected a string, got integer 1"}},
    {"id written as text", "books.json", [](Json& j) { j[1]["collection_id"] = "1"; },
     {"books.json", "book id 2", "collection_id", "expected an integer"}},
    {"fractional order", "hadiths/2-muslim.json", [](Json& j) { j[0]["hadith_order"] = 1.5; },
     {"hadith id 3", "hadith_order", "expected an integer, got real number"}},
    {"missing display name", "narrators.json", [](Json& j) { j[3].erase("display_name_ar"); },
     {"narrators.json", "narrator id 4", "display_name_ar", "missing"}},
    {"missing definition", "glossaries.json", [](Json& j) { j[0]["entries"][1].erase("definition_ar"); },
     {"glossaries.json", "glossary 1 entry id 11", "definition_ar", "missing"}},
    {"empty text", "collections.json", [](Json& j) { j[0]["title_ar"] = "  "; },
     {"collections.json", "collection id 1", "title_ar", "must not be empty"}},
    {"record without an id", "hadiths/1-bukhari.json", [](Json& j) { j[1].erase("id"); },
     {"hadith at index 1", "id", "missing"}},
    {"misspelt optional key", "hadiths/3-riyad.json",
     [](Json& j) { j[0]["source_citation"] = j[0]["source_citation_ar"]; j[0].erase("source_citation_ar"); },
     {"hadith id 4", "source_citation", "unknown key"}},
    {"unknown grade tier", "narrators.json", [](Json& j) { j[15]["grade_tier"] = "Weak"; },
     {"narrator id 16", "grade_tier", "unknown tier \"Weak\""}},
    {"narrator twice in one chain", "hadiths/2-muslim.json", [](Json& j) { j[0]["chains"][0][4] = "abu-hurayra"; },
     {"hadith id 3", "chains[0][4].narrator", "appears twice"}},
    {"chain of one link", "hadiths/1-bukhari.json", [](Json& j) { j[1]["chains"][0] = Json::array({"prophet"}); },
     {"hadith id 2", "chains[0]", "at least two links"}},
    {"same chain twice", "hadiths/1-bukhari.json", [](Json& j) { j[1]["chains"].push_back(j[1]["chains"][0]); },
     {"hadith id 2", "chains[1]", "repeats an earlier chain"}},
    {"letter that is not one letter", "glossaries.json", [](Json& j) { j[0]["entries"][4]["letter_ar"] = "حا"; },
     {"glossary 1 entry id 14", "letter_ar", "one Arabic letter"}},
    {"headword without a letter to file it under", "glossaries.json", [](Json& j) { j[1]["entries"][0]["headword_ar"] = "2:5"; },
     {"glossary 2 entry id 20", "headword_ar", "give letter_ar"}},
    {"catalog the app cannot load", "orvane_books_catalog.json", [](Json& j) { j["books"][0]["editions"][0]["volumes"] = "9"; },
     {"orvane_books_catalog.json", "the app cannot load this catalog"}},
};

// Parameterised over kBadCorpora; each instance reads its case through GetParam.
class RefusedCorpus : public ::testing::TestWithParam<BadCorpus> {};

TEST_P(RefusedCorpus, NamesTheFaultAndWritesNothing) {
  const BadCorpus& bad = GetParam();
  // A fresh copy for each case, so no damage carries over to the next case and the fixture itself
  // stays intact.
  CorpusCopy corpus(tinyCorpusDir());
  corpus.editJson(QString::fromUtf8(bad.file), bad.damage);
  // Both outputs go into a new, empty temporary directory, so the listing at the end catches any
  // file the builder leaves behind.
  QTemporaryDir out;
  const QString db = out.filePath("orvane.sqlite");
  const QString catalog = out.filePath("catalog.json");

  // --catalog-out is passed as well, so a refused build must not write the catalog either.
  const BuildRun run = runBuilder({"--corpus", corpus.path(), "--out", db, "--catalog-out", catalog});

  EXPECT_EQ(run.exitCode, kExitBadCorpus);
  // section(..., 0, 0) keeps the text before the first newline, or the whole text if there is
  // none. The fault under test must therefore be the first one reported; a fragment that appears
  // only on a later line does not count.
  const QString firstLine = run.err.section(QLatin1Char('\n'), 0, 0);
  // Each fragment is checked on its own and their order is not checked; the failure message prints
  // the line and the fragment it lacks.
  for (const QString& fragment : bad.expected) EXPECT_TRUE(firstLine.contains(fragment)) << firstLine.toStdString() << "\n lacks " << fragment.toStdString();
  // QDir::Hidden makes dot-files count too, so a hidden temporary file left behind also fails the
  // test.
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "files were written";
}

INSTANTIATE_TEST_SUITE_P(BadInput, RefusedCorpus, ::testing::ValuesIn(kBadCorpora),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // gtest accepts only letters, digits and underscores in parameter
                           // names. Every other byte becomes '_', so "hadith in a missing book"
                           // becomes "hadith_in_a_missing_book". The cast to unsigned char keeps
                           // std::isalnum away from negative char values.
                           for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Two faults in two different files: both must appear in stderr, so the builder keeps going after
// the first fault. Each is reported as "file: record: field".
TEST(CorpusRefusal, ReportsEveryFaultInOneRun) {
  CorpusCopy corpus(tinyCorpusDir());
  // A number where text is expected; the same kind of fault is made in narrators.json below.
  corpus.editJson("books.json", [](Json& j) { j[0]["title_ar"] = 5; });
  corpus.editJson("narrators.json", [](Json& j) { j[2]["display_name_ar"] = 7; });
  QTemporaryDir out;
  const BuildRun run = runBuilder({"--corpus", corpus.path(), "--out", out.filePath("db.sqlite")});
  EXPECT_EQ(run.exitCode, kExitBadCorpus);
  EXPECT_TRUE(run.err.contains("books.json: book id 1: title_ar")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("narrators.json: narrator id 3: display_name_ar")) << run.err.toStdString();
}

TEST(CorpusRefusal, ReportsJsonThatDoesNotParseWithItsPlace) {
  CorpusCopy corpus(tinyCorpusDir());
  // writeText is used because editJson parses the file first and writes it back through nlohmann,
  // so it can never produce invalid JSON.
  corpus.writeText("books.json", "[{\"id\": 1,,}]");
  QTemporaryDir out;
  const BuildRun run = runBuilder({"--corpus", corpus.path(), "--out", out.filePath("db.sqlite")});
  EXPECT_EQ(run.exitCode, kExitBadCorpus);
  EXPECT_TRUE(run.err.contains("books.json: not valid JSON")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("line 1")) << run.err.toStdString();
}

// A file already present at --out must still hold its old bytes after a refused build, and no
// other file may appear beside it.
TEST(CorpusRefusal, LeavesAnEarlierDatabaseUntouched) {
  CorpusCopy corpus(tinyCorpusDir());
  corpus.editJson("hadiths/1-bukhari.json", [](Json& j) { j[0]["book_id"] = 99; });
  QTemporaryDir out;
  const QString db = out.filePath("orvane.sqlite");
  {
    QFile earlier(db);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier database");
  }
  EXPECT_EQ(runBuilder({"--corpus", corpus.path(), "--out", db}).exitCode, kExitBadCorpus);
  QFile earlier(db);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier database"));
  // Only the earlier file remains, so no temporary or side file is left next to it.
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"orvane.sqlite"}));
}

// JSON that parses in a permissive reader but that the app refuses (or that
// would overflow the stack while a record is described) is a corpus fault
// naming its file, never a crash or a write failure.
TEST(CorpusRefusal, JsonTheAppWouldRefuseIsAFaultOfItsFile) {
  // Two hundred thousand nested arrays is far beyond the 200-level limit the expected message
  // names, and deep enough that describing it recursively could exhaust the stack. The 300-level
  // value is used only for the catalog.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::string catalogDeep = std::string(300, '[') + std::string(300, ']');
  const struct {
    const char* name;
    const char* file;
    std::string raw;  // replaces the value of a comment key added to the file
    const char* says;
  } cases[] = {
      {"field nested 200,000 levels", "hadiths/1-bukhari.json", deep, "nested deeper than 200 levels"},
      {"number out of range", "hadiths/2-muslim.json", "1e400", "number overflow"},
      {"catalog nested 300 levels", "orvane_books_catalog.json", catalogDeep, "the app cannot load this catalog"},
  };
  // Every case gets its own corpus copy and its own output directory.
  for (const auto& c : cases) {
    // Tags any failure in this iteration with the case name.
    SCOPED_TRACE(c.name);
    CorpusCopy corpus(tinyCorpusDir());
    QFile in(QDir(corpus.path()).filePath(c.file));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The fixture file is valid JSON, so the ordinary parser reads it here.
    Json document = Json::parse(in.readAll().toStdString());
    (document.is_array() ? document[0] : document)["_note"] = "@@";
    // nlohmann cannot produce the raw values itself: 1e400 does not fit a double, and 200,000
    // levels of nesting are not built here. So the document is dumped and the quoted marker is
    // swapped for the raw text by plain string replacement.
    const QString text = QString::fromStdString(document.dump()).replace("\"@@\"", QString::fromStdString(c.raw));
    corpus.writeText(c.file, text.toUtf8());
    QTemporaryDir out;

    const BuildRun run = runBuilder({"--corpus", corpus.path(), "--out", out.filePath("db.sqlite")});

    EXPECT_EQ(run.exitCode, kExitBadCorpus) << run.err.toStdString();
    // The message must start with the file name and ": ", so the fault is laid to that file rather
    // than reported as a crash or a write failure.
    EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.file) + ": ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    // An empty listing: neither the database nor any side file was created.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }
}

}  // namespace

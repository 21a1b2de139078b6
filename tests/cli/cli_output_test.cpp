// What the queries of velmora-cli print: one JSON object per record and line,
// keyed by the record's field names in its order, absent values as null.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/cli_run.h"
#include "support/fixture_db.h"

namespace {

using nlohmann::ordered_json;

// Walks the object's items in iteration order. ordered_json keeps insertion order, so this is the
// order the CLI printed the fields, and that order is what the field-order assertions compare.
std::vector<std::string> keysOf(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Uses at("id"), so a record without an "id" throws and fails the test instead of yielding a
// default id.
std::vector<qint64> idsOf(const std::vector<ordered_json>& records) {
  std::vector<qint64> ids;
  for (const ordered_json& record : records) ids.push_back(record.at("id").get<qint64>());
  return ids;
}

// The fixture database is built once per suite and shared by every test in it, so tests only read
// from it. Each query is pointed at it through "--db".
class CliOnFixture : public ::testing::Test {
 protected:
  // The data is shaped for the counts asserted below. Two hadiths contain the searched phrase.
  // There are 62 hadiths in all, so a book listing fills one page of 60 and offset 60 leaves ids
  // 61 and 62. The letter ب has two entries and أ has one, and only entry 1 has a root.
  static void SetUpTestSuite() {
    fixture_ = new FixtureDb;
    fixture_->addCollection({});
    fixture_->addBook({.id = 1, .title_ar = "كتاب بدء الوحي"});
    fixture_->addNarrator({.id = 7, .display_name_ar = "عمر بن الخطاب", .grade_tier = "sahabi"});
    fixture_->addNarrator({.id = 8, .display_name_ar = "علقمة بن وقاص", .grade_tier = "thiqah"});
    fixture_->addHadith({.id = 1, .matn_ar = "إنما الأعمال بالنيات", .primary_companion_id = 7});
    fixture_->addHadith({.id = 2, .matn_ar = "الأعمال بخواتيمها", .source_citation_ar = "رواه البخاري"});
    // Ids 3 to 62 are blank, so they pad the book without matching any search.
    for (qint64 id = 3; id <= 62; ++id) fixture_->addHadith({.id = id});
    // Node "a" stores its own label "x" and tier "weak" beside nid 7. The tree test expects both
    // to be replaced by narrator 7's name and tier. Node "b" has no nid at all.
    fixture_->addTree(1,
                      R"({"nodes":[{"id":"a","nid":7,"lbl":"x","t":"weak","l":0,"x":0.5,"y":0},)"
                      R"({"id":"b","l":1,"x":0.25,"y":1}],"edges":[{"f":"a","t":"b","r":"عن"}]})",
                      2, 1, 1);
    fixture_->addDictionary({});
    fixture_->addEntry({.id = 1, .letter_ar = "ب", .headword_ar = "بضع", .root_ar = "بضع"});
    fixture_->addEntry({.id = 2, .letter_ar = "ب", .headword_ar = "بوائق"});
    fixture_->addEntry({.id = 3, .letter_ar = "أ", .headword_ar = "أثر"});
  }
  static void TearDownTestSuite() { delete fixture_; }

  // Asserts rather than skips, so a missing binary fails each test and prints the bundle directory
  // it looked in.
  void SetUp() override { ASSERT_TRUE(cliIsBuilt()) << "velmora-cli is not in " << bundleDir().toStdString(); }

  // Takes the arguments by value so that "--db" can be appended. A nonzero exit is reported with
  // stderr, but the run is still returned so the caller's own checks run too.
  static CliRun query(QStringList arguments) {
    arguments << "--db" << fixture_->path();
    CliRun run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run;
  }

  // Inline static, so it needs no out-of-class definition. It is created in SetUpTestSuite and
  // deleted in TearDownTestSuite.
  static inline FixtureDb* fixture_ = nullptr;
};

// Hadith 1 has no citation and no linked hadith, yet both keys must still appear, holding null, as
// the last two fields.
TEST_F(CliOnFixture, HadithPrintsTheRecordFieldsInOrderWithNullForAbsentValues) {
  const std::vector<ordered_json> records = query({"hadith", "1"}).records();
  ASSERT_EQ(records.size(), 1u);
  const ordered_json& hadith = records[0];
  EXPECT_EQ(keysOf(hadith),
            (std::vector<std::string>{"id", "collection_id", "collection_slug", "collection_title_ar", "book_title_ar",
                                      "hadith_number", "sanad_ar", "matn_ar", "primary_companion_id",
                                      "primary_companion_name_ar", "source_citation_ar", "linked_sahih_hadith_id"}));
  EXPECT_EQ(hadith["book_title_ar"], "كتاب بدء الوحي");
  // The hadith number is compared as the string "1", not as a number.
  EXPECT_EQ(hadith["hadith_number"], "1");
  EXPECT_EQ(hadith["primary_companion_id"], 7);
  EXPECT_EQ(hadith["primary_companion_name_ar"], "عمر بن الخطاب");
  EXPECT_TRUE(hadith["source_citation_ar"].is_null());
  EXPECT_TRUE(hadith["linked_sahih_hadith_id"].is_null());
}

// Two matches must give exactly two newline-terminated lines. The ids are sorted because search
// order is not what this test checks.
TEST_F(CliOnFixture, ListsPrintOneRecordPerLine) {
  const CliRun search = query({"search", "الأعمال"});
  EXPECT_EQ(std::count(search.out.begin(), search.out.end(), '\n'), 2);
  std::vector<qint64> found = idsOf(search.records());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<qint64>{1, 2}));

  // With 62 hadiths and pages of 60, the first page is full and offset 60 leaves only 61 and 62.
  EXPECT_EQ(query({"book", "1"}).records().size(), 60u);
  EXPECT_EQ(idsOf(query({"book", "1", "--offset", "60"}).records()), (std::vector<qint64>{61, 62}));
  // A collection filter that excludes every hit prints nothing, not even a newline. The exit code
  // is still required to be 0 by query.
  EXPECT_EQ(query({"search", "الأعمال", "--collection", "2"}).out, "");
}

// Only narrator 7 has tier "sahabi", and the name fragment matches only narrator 8. Narrator 8 has
// no biography, so bio_ar must be printed as null.
TEST_F(CliOnFixture, NarratorsFilterByTierAndNarratorPrintsOne) {
  EXPECT_EQ(idsOf(query({"narrators", "--tier", "sahabi"}).records()), std::vector<qint64>{7});
  EXPECT_EQ(idsOf(query({"narrators", "علقمة"}).records()), std::vector<qint64>{8});
  const std::vector<ordered_json> narrator = query({"narrator", "8"}).records();
  ASSERT_EQ(narrator.size(), 1u);
  EXPECT_EQ(narrator[0]["display_name_ar"], "علقمة بن وقاص");
  EXPECT_EQ(narrator[0]["grade_tier"], "thiqah");
  EXPECT_TRUE(narrator[0]["bio_ar"].is_null());
}

// The stored short keys l, lbl and t come out as level, label and tier. Edge keys f, t and r come
// out as fromId, toId and label.
TEST_F(CliOnFixture, TreePrintsOneObjectWithNodesLabelledFromTheNarratorTable) {
  const std::vector<ordered_json> records = query({"tree", "1"}).records();
  ASSERT_EQ(records.size(), 1u);
  const ordered_json& tree = records[0];
  EXPECT_EQ(keysOf(tree),
            (std::vector<std::string>{"hadith_id", "node_count", "chain_count", "max_depth", "nodes", "edges"}));
  ASSERT_EQ(tree["nodes"].size(), 2u);
  EXPECT_EQ(
      tree["nodes"][0],
      ordered_json::parse(R"({"id":"a","nid":7,"label":"عمر بن الخطاب","tier":"sahabi","level":0,"x":0.5,"y":0.0})"));
  EXPECT_TRUE(tree["nodes"][1]["nid"].is_null());
  // A node without a nid has no narrator row, so its tier falls back to "unknown".
  EXPECT_EQ(tree["nodes"][1]["tier"], "unknown");
  EXPECT_EQ(tree["edges"], ordered_json::parse(R"([{"fromId":"a","toId":"b","label":"عن"}])"));
}

TEST_F(CliOnFixture, GlossaryLettersPagesAndSearch) {
  // The output is compared byte for byte: compact JSON with one line per letter. أ precedes ب
  // because of alphabet order, not insertion order.
  EXPECT_EQ(query({"letters"}).out, "{\"letter\":\"أ\",\"count\":1}\n{\"letter\":\"ب\",\"count\":2}\n");
  EXPECT_EQ(idsOf(query({"letter", "ب", "--dictionary", "1"}).records()), (std::vector<qint64>{1, 2}));
  // Offset 2 is past both ب entries, so nothing is printed.
  EXPECT_EQ(query({"letter", "ب", "--offset", "2"}).out, "");
  const std::vector<ordered_json> hits = query({"dict-search", "بضع"}).records();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["root_ar"], "بضع");
  // The slug "gharib" comes from addDictionary({}) with no slug given, as the dictionary tests
  // also show.
  EXPECT_EQ(hits[0]["dictionary_slug"], "gharib");
  EXPECT_TRUE(query({"dict-search", "بوائق"}).records()[0]["root_ar"].is_null());
}

// The shipped database, read from outside the app as a researcher would.
TEST(CliOnBundledDatabase, FindsBukhariOneAndPrintsItsTreeWithNarratorTableNames) {
  // The shipped data is not fixed here, so the test checks only relations between outputs. Hadith
  // 1 of collection 1 must be among the first three hits. Each tree node's label and tier must
  // equal what the narrator command prints for that nid.
  ASSERT_TRUE(cliIsBuilt());
  const CliRun search = runCli({"search", "إنما الأعمال بالنيات", "--db", bundledDatabase()});
  ASSERT_EQ(search.exitCode, 0) << search.err;
  const std::vector<ordered_json> hits = search.records();
  // The window is clamped to min(size, 3), so fewer than three hits never reads past the end.
  const auto bukhariOne =
      std::find_if(hits.begin(), hits.begin() + std::min<size_t>(hits.size(), 3),
                   [](const auto& h) { return h["collection_id"] == 1 && h["hadith_number"] == "1"; });
  ASSERT_NE(bukhariOne, hits.begin() + std::min<size_t>(hits.size(), 3)) << search.out;

  const CliRun treeRun =
      runCli({"tree", QString::number((*bukhariOne)["id"].get<qint64>()), "--db", bundledDatabase()});
  ASSERT_EQ(treeRun.exitCode, 0) << treeRun.err;
  const ordered_json tree = treeRun.records().at(0);
  ASSERT_FALSE(tree["nodes"].empty());
  // Every node must carry a nid, and one narrator process is run per node to compare against.
  for (const ordered_json& node : tree["nodes"]) {
    ASSERT_FALSE(node["nid"].is_null()) << node.dump();
    const CliRun narrator = runCli({"narrator", QString::number(node["nid"].get<qint64>()), "--db", bundledDatabase()});
    ASSERT_EQ(narrator.exitCode, 0) << narrator.err;
    EXPECT_EQ(node["label"], narrator.records().at(0)["display_name_ar"]);
    EXPECT_EQ(node["tier"], narrator.records().at(0)["grade_tier"]);
  }
}

}  // namespace

// A name as chains write it, and what the reader makes of a pasted chain.
TEST(CliLexicon, ListsTheNarratorsANameMayMean) {
  // This test passes no "--db" and skips, rather than fails, when the binary is absent.
  if (!cliIsBuilt()) GTEST_SKIP() << "velmora-cli is not built";
  const CliRun run = runCli({"lexicon", "سفيان بن عيينة"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto records = run.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["key"], "taqrib-2451");
  EXPECT_EQ(records[0]["death"], 198);
  EXPECT_EQ(records[0]["tier"], "thiqah");
}

// route[0] holds the name written last in the pasted text, so a route runs from the end of the
// chain back to its start. route[2] carries the transmission word that preceded its name.
TEST(CliIsnad, PrintsRoutesWithTheirNarrators) {
  if (!cliIsBuilt()) GTEST_SKIP() << "velmora-cli is not built";
  const CliRun run = runCli({"isnad", "حدثنا الحميدي قال حدثنا سفيان قال حدثنا يحيى بن سعيد الأنصاري"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto records = run.records();
  ASSERT_EQ(records.size(), 1u);
  const auto& route = records[0]["routes"][0];
  ASSERT_EQ(route.size(), 3u);
  EXPECT_EQ(route[0]["name"], "يحيى بن سعيد الأنصاري");
  EXPECT_EQ(route[2]["via"], "حدثنا");
  // «سفيان» is Ibn Uyayna, or one of the candidates when the clues leave two
  const auto& sufyan = route[1];
  // The ambiguous name passes if it is resolved to the expected key or if it is offered among the
  // candidates.
  const bool named = sufyan["narrator"].is_object() && sufyan["narrator"]["key"] == "taqrib-2451";
  const bool offered = sufyan.contains("candidates") &&
                       std::any_of(sufyan["candidates"].begin(), sufyan["candidates"].end(),
                                   [](const auto& c) { return c["key"] == "taqrib-2451"; });
  EXPECT_TRUE(named || offered) << sufyan.dump();
}

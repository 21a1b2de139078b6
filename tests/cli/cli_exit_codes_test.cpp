// Exit codes and streams of velmora-cli: 0 with records on stdout, 1 with one
// line on stderr for a value it cannot use, 2 with the usage text for a call
// it cannot parse.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "cli/cli_run.h"
#include "support/fixture_db.h"

namespace {

// One row of the parameterised table; name becomes the generated test's name, so it holds only
// letters and digits.
struct ExitCase {
  const char* name;
  QStringList arguments;  // "@DB" stands for the fixture database
  int exitCode;
  std::string stdoutText;  // exact, for exit code 0
  std::string stderrPart;  // for exit codes 1 and 2
};

// Rows are grouped by exit code: 2 for calls that cannot be parsed, 1 for values that cannot be
// used, 0 for output. An offset past a book's end is exit 0 with empty output, and a
// whitespace-only isnad text counts as empty. The 100001-character text is just over a length the
// CLI refuses.
const std::vector<ExitCase> kCases = {
    // Usage errors.
    {"NoArguments", {}, 2, "", "no command given"},
    {"UnknownCommand", {"serch", "x"}, 2, "", "unknown command serch"},
    {"MissingText", {"search", "--db", "@DB"}, 2, "", "search: missing argument"},
    {"MissingDatabase", {"hadith", "1"}, 2, "", "hadith needs --db PATH"},
    {"TwoTexts", {"normalize", "إنما", "الأعمال"}, 2, "", "unexpected argument"},
    {"UnknownOption", {"search", "x", "--limit", "5", "--db", "@DB"}, 2, "", "unknown option --limit"},
    {"OptionOfAnotherCommand", {"hadith", "1", "--offset", "2", "--db", "@DB"}, 2, "", "hadith does not take --offset"},
    {"OptionWithoutValue", {"search", "x", "--db", "@DB", "--collection"}, 2, "", "--collection needs a value"},
    // Values that cannot be used.
    {"IdNotANumber", {"hadith", "abc", "--db", "@DB"}, 1, "", "ID must be a whole number"},
    {"CollectionNotANumber", {"search", "x", "--collection", "2a", "--db", "@DB"}, 1, "", "--collection must be"},
    {"NegativeOffset", {"book", "1", "--offset", "-1", "--db", "@DB"}, 1, "", "--offset must not be negative"},
    {"UnknownHadith", {"hadith", "99", "--db", "@DB"}, 1, "", "no hadith with id 99"},
    {"UnknownNarrator", {"narrator", "99", "--db", "@DB"}, 1, "", "no narrator with id 99"},
    {"HadithWithoutTree", {"tree", "2", "--db", "@DB"}, 1, "", "no isnad tree for hadith 2"},
    {"UnknownBook", {"book", "99", "--db", "@DB"}, 1, "", "no book with id 99"},
    {"NegativeBook", {"book", "-5", "--db", "@DB"}, 1, "", "no book with id -5"},
    {"BookPastItsEnd", {"book", "1", "--offset", "500", "--db", "@DB"}, 0, "", ""},
    {"MissingDatabaseFile",
     {"search", "x", "--db", "/nonexistent/orvane.sqlite"},
     1,
     "",
     "no database file at /nonexistent/orvane.sqlite"},
    // Text commands, which need no database.
    {"Normalize", {"normalize", "إِنَّمَا الْأَعْمَالُ بِالنِّيَّاتِ"}, 0, "انما الاعمال بالنيات\n", ""},
    {"NormalizeNothingSearchable", {"normalize", "hello"}, 0, "\n", ""},
    {"TextAfterDoubleDash", {"normalize", "--", "-قالَ"}, 0, "قال\n", ""},
    {"FtsQueryPrefix", {"fts-query", "إنما الأعمال"}, 0, "انما الاعمال*\n", ""},
    {"FtsQueryWholeWords", {"fts-query", "إنما الأعمال", "--whole-words"}, 0, "انما الاعمال\n", ""},
    // A query that finds nothing is an empty list, not a failure.
    {"SearchWithoutHits", {"search", "زكاة", "--db", "@DB"}, 0, "", ""},
    // The sanad reader and the lexicon: text that holds no chain is an empty reading.
    {"IsnadEmpty", {"isnad", "  "}, 1, "", "the text is empty"},
    {"IsnadNotArabic", {"isnad", "The quick brown fox"}, 0,
     "{\"kind\":\"none\",\"sanad_end\":0,\"compiler_via\":\"\",\"routes\":[]}\n", ""},
    {"IsnadTooLong", {"isnad", QString(100001, u'a')}, 1, "", "the text is too long for a chain"},
    {"LexiconWithoutLetters", {"lexicon", "123"}, 1, "", "the name has no Arabic letters"},
    {"LexiconMissing", {"lexicon", "سفيان", "--lexicon", "/nonexistent"}, 1, "", "no narrator lexicon at /nonexistent"},
};

class CliExitCodes : public ::testing::TestWithParam<ExitCase> {
 protected:
  // One fixture database serves every row of the suite; it holds only hadiths 1 and 2 and no isnad
  // tree, so ids 99 and the tree of hadith 2 are unknown.
  static void SetUpTestSuite() {
    fixture_ = new FixtureDb;
    fixture_->addCollection({});
    fixture_->addBook({});
    fixture_->addHadith({.id = 1, .matn_ar = "إنما الأعمال بالنيات"});
    fixture_->addHadith({.id = 2, .matn_ar = "الحياء من الإيمان"});
  }
  static void TearDownTestSuite() { delete fixture_; }
  static inline FixtureDb* fixture_ = nullptr;
};

TEST_P(CliExitCodes, AnswerWithTheirCodeOnTheRightStream) {
  ASSERT_TRUE(cliIsBuilt()) << "velmora-cli is not in " << bundleDir().toStdString();
  const ExitCase& c = GetParam();
  QStringList arguments = c.arguments;
  // Replaces "@DB" inside every argument with the fixture's path before the run.
  arguments.replaceInStrings("@DB", fixture_->path());
  const CliRun run = runCli(arguments);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  // Exit 0 checks stdout exactly and needs silent stderr. Exit 1 needs empty stdout and one
  // prefixed line naming the problem. Any other code needs the usage text on stderr.
  switch (c.exitCode) {
    case 0:
      EXPECT_EQ(run.out, c.stdoutText);
      EXPECT_EQ(run.err, "");
      break;
    case 1:
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.find("velmora-cli: "), 0u) << run.err;
      // The first newline must be the last byte. An empty stderr would also pass this line, since
      // both sides are npos; the prefix check above rules that out.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
      EXPECT_NE(run.err.find(c.stderrPart), std::string::npos) << run.err;
      break;
    default:
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(c.stderrPart), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("usage: velmora-cli"), std::string::npos) << run.err;
  }
}

// The lambda turns each row's name into the test name suffix.
INSTANTIATE_TEST_SUITE_P(Calls, CliExitCodes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A value echoed in a message is cut short and its control characters are
// written out: a 100 KB value or a terminal escape stays one short line.
TEST(CliFailures, EchoedValuesAreCutAndTheirControlCharactersEscaped) {
  // The fixture is empty; each case fails on its argument before any row would be read.
  FixtureDb db;
  const QString huge(100000, 'x');
  const QString escape = QStringLiteral("\x1b[31mred\nline");
  const struct {
    const char* name;
    QStringList arguments;
    const char* shows;
  } cases[] = {
      {"huge id", {"hadith", huge, "--db", db.path()}, "got \"xxxxxxxxxx"},
      {"escape in an id", {"hadith", escape, "--db", db.path()}, "\\x1b[31mred\\nline"},
      {"escape in a theme", {"tree-image", "1", "--out", "t.svg", "--theme", escape, "--db", db.path()}, "\\x1b"},
      {"huge database path", {"search", "x", "--db", huge}, "no database file at xxx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    // The 100000-byte values must be echoed cut short and the whole message kept under 200 bytes.
    EXPECT_LT(run.err.size(), 200u) << run.err.substr(0, 200);
    EXPECT_NE(run.err.find(c.shows), std::string::npos) << run.err.substr(0, 200);
    // Bytes are cast to uchar because a plain char may be signed, and UTF-8 bytes from 0x80
    // upwards would then look below 0x20. The escape and the newline in the value must appear as
    // backslash text.
    EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(), [](char ch) { return uchar(ch) < 0x20; }), 1)
        << "only the closing newline";
  }
}

TEST(CliFailures, AFileThatIsNoDatabaseIsOneLineWithCodeOne) {
  ASSERT_TRUE(cliIsBuilt());
  QTemporaryDir dir;
  const QString path = dir.filePath("orvane.sqlite");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 4096 bytes of 'x' carry no SQLite header, so opening fails and the message must start with the
  // path it could not open.
  file.write(QByteArray(4096, 'x'));
  file.close();
  const CliRun run = runCli({"letters", "--db", path});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.find("velmora-cli: cannot open " + path.toStdString()), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(CliFailures, ADamagedRowIsATypeErrorNamingTheColumnNotACrash) {
  ASSERT_TRUE(cliIsBuilt());
  FixtureDb fixture;
  fixture.addCollection({});
  fixture.addBook({});
  fixture.addHadith({.id = 1, .matn_ar = "إنما الأعمال بالنيات"});
  // Once the column's affinity is gone, SQLite keeps the integer 7 as given, so the row holds a
  // value of a type the reader does not expect; the CLI must name the column and exit 1.
  fixture.removeColumnAffinity("hadiths");
  fixture.exec("UPDATE hadiths SET hadith_number = 7 WHERE id = 1");
  const CliRun run = runCli({"search", "الأعمال", "--db", fixture.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("hadith_number"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(CliFailures, OutputThatCannotBeWrittenIsCodeOne) {
  ASSERT_TRUE(cliIsBuilt());
  // QProcess is used directly so stdout can go to /dev/full; stderr is still read back.
  QProcess process;
  process.setStandardOutputFile(QStringLiteral("/dev/full"));  // every write fails with ENOSPC
  process.start(cliProgram(), {"normalize", "إنما الأعمال بالنيات"});
  ASSERT_TRUE(process.waitForFinished(60000));
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(err.find("velmora-cli: cannot write the output"), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST(CliFailures, ATreeDocumentWithANumberOutOfRangeIsATreeFormatError) {
  ASSERT_TRUE(cliIsBuilt());
  FixtureDb fixture;
  fixture.addCollection({});
  fixture.addBook({});
  fixture.addHadith({.id = 1});
  // 1e400 is beyond any double, so the tree document fails to parse and the error is prefixed with
  // the hadith and "isnad tree".
  fixture.addTree(1, R"({"nodes": [{"id": "a", "nid": 1e400, "l": 0, "x": 0, "y": 0}]})");
  const CliRun run = runCli({"tree", "1", "--db", fixture.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.find("velmora-cli: hadith 1: isnad tree: not valid JSON"), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(CliHelp, ListsEveryCommandAndTheOutputFormOnStdout) {
  ASSERT_TRUE(cliIsBuilt());
  const CliRun run = runCli({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  // "letters [" matches the start of the usage line with its optional argument; "JSON Lines" names
  // the output form.
  for (const char* command :
       {"normalize TEXT", "fts-query TEXT", "search TEXT", "hadith ID", "book ID", "narrators [TEXT]", "narrator ID",
        "tree HADITH_ID", "dict-search TEXT", "letters [", "letter L", "JSON Lines"}) {
    EXPECT_NE(run.out.find(command), std::string::npos) << command;
  }
}

}  // namespace

/*
 * Implements the CLI's commands as free functions with one signature, plus a static table. Each
 * table entry gives a command's synopsis, its text counts, the options it accepts, whether it
 * needs the database, and its function. Each function takes its texts and options from
 * CliArguments, queries the database or the narrator lexicon, and prints one compact JSON object
 * per line. Single-record lookups throw CliError when nothing is found, and list queries print
 * nothing when empty. Most functions index a.texts[0] without checking, so the minTexts of their
 * entry must be enforced before run is called.
 */
#include "cli_commands.h"

#include <algorithm>
#include <optional>

#include <QDir>
#include <QFileInfo>

#include "core/arabic_norm.h"
#include "isnad/isnad_json.h"
#include "isnad/isnad_tokens.h"
#include "data/orvane_db.h"
#include "record_json.h"
#include "tree_image_command.h"

namespace {

// One record per line: the output of every query can be streamed and read
// line by line, and an empty list prints nothing.
void printRecord(std::ostream& out, const nlohmann::ordered_json& record) {
  // An indent of -1 gives a single line. The replace handler writes U+FFFD for invalid UTF-8
  // instead of throwing, so one bad string cannot abort a listing.
  out << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

template <typename Record>
void printRecords(std::ostream& out, const QList<Record>& records) {
  for (const Record& record : records) printRecord(out, toJson(record));
}

// An absent option gives nullopt, meaning no filter. A value that is present but not a number
// throws CliError from parseId.
std::optional<qint64> optionalId(const CliArguments& arguments, const QString& option) {
  if (!arguments.values.contains(option)) return std::nullopt;
  return parseId(option, arguments.values.value(option));
}

qint64 offsetOf(const CliArguments& arguments) {
  return arguments.values.contains("--offset") ? parseOffset(arguments.values.value("--offset")) : 0;
}

// notFound("hadith with id ", 7) gives "no hadith with id 7"; the caller's text supplies the
// trailing space.
std::string notFound(const char* what, qint64 id) { return std::string("no ") + what + std::to_string(id); }

void normalize(const CliArguments& a, OrvaneDatabase*, std::ostream& out) {
  out << normalizeArabic(a.texts[0]).toStdString() << '\n';
}

void ftsQuery(const CliArguments& a, OrvaneDatabase*, std::ostream& out) {
  out << buildSafeFtsQuery(a.texts[0], !a.flags.contains("--whole-words")).toStdString() << '\n';
}

void search(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  printRecords(out, db->searchHadiths(a.texts[0], optionalId(a, "--collection")));
}

void hadith(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  const qint64 id = parseId("ID", a.texts[0]);
  const std::optional<HadithRecord> record = db->getHadithById(id);
  if (!record) throw CliError(notFound("hadith with id ", id));
  printRecord(out, toJson(*record));
}

// Visits every book of every collection, with one getBooks call per collection. It runs only after
// an empty page, so a non-empty page never pays this cost.
bool bookExists(OrvaneDatabase* db, qint64 id) {
  for (const CollectionInfo& collection : db->getCollections()) {
    for (const BookInfo& book : db->getBooks(collection.id)) {
      if (book.id == id) return true;
    }
  }
  return false;
}

void book(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  const qint64 id = parseId("ID", a.texts[0]);
  const QList<HadithRecord> page = db->getHadithsByBook(id, offsetOf(a));
  // An empty page is an answer for a book that exists, past its end or empty.
  if (page.isEmpty() && !bookExists(db, id)) throw CliError(notFound("book with id ", id));
  printRecords(out, page);
}

void narrators(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  std::optional<QString> tier;
  if (a.values.contains("--tier")) tier = a.values.value("--tier");
  // texts.value(0) is an empty string when no TEXT is given, which this command allows because its
  // minTexts is 0.
  printRecords(out, db->searchNarrators(a.texts.value(0), tier));
}

void narrator(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  const qint64 id = parseId("ID", a.texts[0]);
  const std::optional<NarratorRecord> record = db->getNarratorById(id);
  if (!record) throw CliError(notFound("narrator with id ", id));
  printRecord(out, toJson(*record));
}

void tree(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  const qint64 id = parseId("HADITH_ID", a.texts[0]);
  const std::optional<IsnadTree> record = db->getIsnadTree(id);
  if (!record) throw CliError(notFound("isnad tree for hadith ", id));
  printRecord(out, toJson(*record));
}

void dictSearch(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  printRecords(out, db->searchDictionary(a.texts[0], optionalId(a, "--dictionary")));
}

void letters(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  printRecords(out, db->getDictionaryLetters(optionalId(a, "--dictionary")));
}

void letter(const CliArguments& a, OrvaneDatabase* db, std::ostream& out) {
  printRecords(out, db->getDictionaryEntriesByLetter(a.texts[0], optionalId(a, "--dictionary"), offsetOf(a)));
}

// The lexicon given with --lexicon, or the one the build places beside the program.
NarratorLexicon loadLexicon(const CliArguments& a) {
  // (no QCoreApplication runs for the text commands: the program's own folder from the kernel)
  const QString dir = a.values.contains("--lexicon")
                          ? a.values.value("--lexicon")
                          : QDir(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()).filePath("data/assets/lexicon");
  // Without --lexicon, the directory comes from /proc/self/exe, which Linux provides. Checking for
  // narrators.json first gives a wrong directory a clear message. Errors from load are rethrown as
  // CliError so they take that exit path.
  if (!QFileInfo(dir + "/narrators.json").isFile()) throw CliError("no narrator lexicon at " + shownArgument(dir));
  try {
    return NarratorLexicon::load(dir);
  } catch (const std::exception& error) {
    throw CliError(std::string("cannot read the lexicon: ") + error.what());
  }
}

// A chain is a paragraph, not a book: longer texts are refused, not read.
constexpr qsizetype kMaxIsnadText = 100000;

void lexicon(const CliArguments& a, OrvaneDatabase*, std::ostream& out) {
  // The test runs on the reduced name form. It needs at least one character in U+0621–U+064A, so a
  // name of only Latin letters, digits or marks above U+064A is refused before the lexicon is
  // loaded.
  const QString form = narratorNameForm(a.texts[0]);
  if (!std::any_of(form.begin(), form.end(), [](QChar c) { return c.unicode() >= 0x0621 && c.unicode() <= 0x064A; }))
    throw CliError("the name has no Arabic letters");
  const NarratorLexicon lexicon = loadLexicon(a);
  // candidates yields indices into the lexicon, each printed on its own line, so a name with no
  // candidates prints nothing.
  for (int index : lexicon.candidates(form)) printRecord(out, lexiconNarratorJson(lexicon.at(index)));
}

void isnad(const CliArguments& a, OrvaneDatabase*, std::ostream& out) {
  const QString& text = a.texts[0];
  // Length is checked before trimming or loading the lexicon, so 100001 characters are refused at
  // once.
  if (text.size() > kMaxIsnadText)
    throw CliError("the text is too long for a chain (" + std::to_string(text.size()) + " characters; at most " +
                   std::to_string(kMaxIsnadText) + ")");
  if (text.trimmed().isEmpty()) throw CliError("the text is empty");
  const NarratorLexicon lexicon = loadLexicon(a);
  IsnadReader reader(lexicon);
  printRecord(out, isnadReadingJson(reader.readOne(text, IsnadCollection::Other), lexicon));
}

}  // namespace

const QList<CliCommand>& cliCommands() {
  // Built once on first call. Fields follow the struct order: name, synopsis, summary, minTexts,
  // maxTexts, options, needsDatabase, run. For example, "narrators" takes 0–1 texts and "letters"
  // takes none.
  static const QList<CliCommand> commands = {
      {"normalize", "TEXT", "TEXT in the normalised form the searches compare", 1, 1, {}, false, normalize},
      {"fts-query", "TEXT [--whole-words]", "the full-text match expression built from TEXT", 1, 1,
       {"--whole-words"}, false, ftsQuery},
      {"search", "TEXT [--collection N]", "hadiths matching TEXT, best first (at most 60)", 1, 1,
       {"--collection"}, true, search},
      {"hadith", "ID", "one hadith", 1, 1, {}, true, hadith},
      {"book", "ID [--offset N]", "a page of 60 hadiths of a book, from the N-th", 1, 1, {"--offset"}, true, book},
      {"narrators", "[TEXT] [--tier T]", "narrators matching TEXT, or the most prolific (at most 100)", 0, 1,
       {"--tier"}, true, narrators},
      {"narrator", "ID", "one narrator", 1, 1, {}, true, narrator},
      {"tree", "HADITH_ID", "the isnad tree of a hadith, as one object", 1, 1, {}, true, tree},
      {"tree-image", "HADITH_ID --out FILE.svg|FILE.png [--theme warmPaper|light|dark]",
       "the isnad tree drawn as the app draws it, to an SVG or PNG file", 1, 1, {"--out", "--theme"}, true,
       runTreeImageCommand},
      {"dict-search", "TEXT [--dictionary N]", "glossary entries matching TEXT (at most 60)", 1, 1,
       {"--dictionary"}, true, dictSearch},
      {"letters", "[--dictionary N]", "the glossary letters with their entry counts", 0, 0, {"--dictionary"}, true,
       letters},
      {"letter", "L [--dictionary N] [--offset N]", "a page of 60 entries filed under the letter L", 1, 1,
       {"--dictionary", "--offset"}, true, letter},
      {"lexicon", "NAME [--lexicon DIR]", "the narrators of the rijal books a chain's NAME may mean", 1, 1,
       {"--lexicon"}, false, lexicon},
      {"isnad", "TEXT [--lexicon DIR]", "what the sanad reader makes of TEXT: routes and narrators, as one object", 1,
       1, {"--lexicon"}, false, isnad},
  };
  return commands;
}

const CliCommand* findCliCommand(const QString& name) {
  for (const CliCommand& command : cliCommands()) {
    // Exact, case-sensitive match. The pointer refers into the static list, so it stays valid for
    // the rest of the run.
    if (command.name == name) return &command;
  }
  return nullptr;
}

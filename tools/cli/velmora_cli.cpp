/*
 * Runs one velmora-cli invocation: parse the arguments, check them against the command table from
 * cliCommands(), open the database only when the command needs one, run it, then flush.
 * runVelmoraCli turns each exception into an exit code and text on err. A CliUsageError gives its
 * reason plus the usage text, which is built from the same table. Any other failure gives one
 * line.
 */
#include "velmora_cli.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>

#include "cli_commands.h"
#include "data/orvane_db.h"

namespace {

void appendCommands(std::string& text, bool needsDatabase) {
  for (const CliCommand& command : cliCommands()) {
    // Called once for each flag value, so each command appears in exactly one of the two lists.
    if (command.needsDatabase != needsDatabase) continue;
    const std::string call = (command.name + " " + command.synopsis).toStdString();
    // Puts the summaries in one column. A 25-character call gets 15 spaces, so with the two-space
    // indent its summary starts after 42 characters. A call of 40 characters or more gets a single
    // space.
    const size_t pad = call.size() < 40 ? 40 - call.size() : 1;
    text += "  " + call + std::string(pad, ' ') + command.summary.toStdString() + "\n";
  }
}

std::string usageText() {
  std::string text = "usage: velmora-cli COMMAND [ARGUMENTS] [--db PATH]\n\nText commands:\n";
  appendCommands(text, false);
  text += "\nDatabase commands (read the database file given with --db PATH, read-only):\n";
  appendCommands(text, true);
  text +=
      "\n"
      "Output: normalize and fts-query print one line of text. Every query prints\n"
      "JSON Lines: one JSON object per record, one record per line, in the query's\n"
      "order; a list without records prints nothing. Keys are the record's field\n"
      "names in the record's order; an absent value is null.\n"
      "\n"
      "Exit codes: 0 success; 1 a bad argument value, no record with the given id,\n"
      "or a database error, with one line on standard error; 2 a usage error.\n"
      "Text arguments are UTF-8; put \"--\" before a text that starts with \"-\".\n";
  return text;
}

// Messages from SQLite or the tree parser may span lines; the failure stays one.
std::string oneLine(std::string message) {
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return message;
}

// The checks run in a fixed order and stop at the first failure: a command is present, the command
// is known, the text count is within minTexts..maxTexts, every option is accepted, and --db is
// given if the database is needed.
const CliCommand& checkedCommand(const CliArguments& arguments) {
  if (arguments.command.isEmpty()) throw CliUsageError("no command given");
  const CliCommand* command = findCliCommand(arguments.command);
  if (!command) throw CliUsageError("unknown command " + shownArgument(arguments.command));
  const std::string name = command->name.toStdString();
  if (arguments.texts.size() < command->minTexts) throw CliUsageError(name + ": missing argument");
  if (arguments.texts.size() > command->maxTexts) {
    // value(maxTexts) is the first surplus text. For example, with maxTexts 1 and texts a and b,
    // it shows b.
    throw CliUsageError(name + ": unexpected argument \"" + shownArgument(arguments.texts.value(command->maxTexts)) +
                        "\" (quote a text that holds spaces)");
  }
  for (const QString& option : arguments.optionsGiven()) {
    // --db passes for every command, even one that never opens a database; such a command then
    // ignores it.
    if (option != QLatin1String("--db") && !command->options.contains(option)) {
      throw CliUsageError(name + " does not take " + option.toStdString());
    }
  }
  if (command->needsDatabase && !arguments.has("--db")) throw CliUsageError(name + " needs --db PATH");
  return *command;
}

// SQLite's message for a missing file ("unable to open database file") does
// not name the file; say which one, and which file failed to open.
std::unique_ptr<OrvaneDatabase> openDatabase(const QString& path) {
  if (!QFileInfo(path).isFile()) throw CliError("no database file at " + shownArgument(path));
  try {
    return OrvaneDatabase::openAtPath(path);
  } catch (const std::exception& error) {
    throw CliError("cannot open " + shownArgument(path) + ": " + error.what());
  }
}

// Output to a full disk fails only when the buffer is written out: a command
// whose output is lost must not report success.
void flushOutput(std::ostream& out) {
  // errno is cleared first so that a value left by earlier calls is not reported; a failure that
  // sets none gives the bare message. A stream already failed by an earlier write also fails here.
  errno = 0;
  if (out.flush()) return;
  const int code = errno;
  throw CliError(std::string("cannot write the output") + (code ? std::string(": ") + std::strerror(code) : ""));
}

int run(const QStringList& arguments, std::ostream& out) {
  const CliArguments parsed = parseCliArguments(arguments);
  // Help is answered before the command checks, so it needs no command.
  if (parsed.help) {
    out << usageText();
    flushOutput(out);
    return kCliExitOk;
  }
  const CliCommand& command = checkedCommand(parsed);
  std::unique_ptr<OrvaneDatabase> database;
  // A text command gets a null database pointer.
  if (command.needsDatabase) database = openDatabase(parsed.values.value("--db"));
  command.run(parsed, database.get(), out);
  flushOutput(out);
  return kCliExitOk;
}

}  // namespace

int runVelmoraCli(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  try {
    // The catch order matters: CliUsageError comes first, so it gets the usage text and exit code
    // 2 before the general handler can take it.
    return run(arguments, out);
  } catch (const CliUsageError& error) {
    err << "velmora-cli: " << error.what() << "\n\n" << usageText();
    return kCliExitUsage;
  } catch (const std::exception& error) {
    err << "velmora-cli: " << oneLine(error.what()) << '\n';
    return kCliExitFailed;
  } catch (...) {
    err << "velmora-cli: unexpected failure\n";
    return kCliExitFailed;
  }
}

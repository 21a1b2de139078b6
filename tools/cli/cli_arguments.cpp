/*
 * Splits a command line into one command word, positional texts, options that take a value, and
 * flags. Malformed input becomes an exception whose message quotes the argument in a short,
 * escaped form. The first non-option is the command and every later one is a text; options may
 * appear anywhere until "--". Every error here quotes user input through shownArgument, and
 * parseId and parseOffset reuse it for numbers.
 */
#include "cli_arguments.h"

namespace {

const QStringList kValueOptions = {"--db", "--collection", "--offset", "--tier", "--dictionary", "--out", "--theme", "--lexicon"};
const QStringList kFlagOptions = {"--whole-words"};

// "-5" is a (negative) number, not an option.
bool looksLikeOption(const QString& argument) {
  // A lone "-" is positional because a second character is required: "-x" is an option, while "-5"
  // and "-" are texts.
  return argument.size() > 1 && argument.startsWith('-') && !argument.at(1).isDigit();
}

constexpr qsizetype kShownCharacters = 60;

}  // namespace

std::string shownArgument(const QString& argument) {
  // For example, a 70-character argument keeps its first 60 characters, escaped, followed by "…".
  // Other control characters are written with two hex digits, so U+001B becomes \x1b.
  const bool cut = argument.size() > kShownCharacters;
  QString shown;
  for (const QChar c : argument.left(kShownCharacters)) {
    if (c == '\n') shown += QStringLiteral("\\n");
    else if (c == '\t') shown += QStringLiteral("\\t");
    else if (c.category() == QChar::Other_Control) shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
    else shown += c;
  }
  if (cut) shown += QChar(0x2026);
  return shown.toStdString();
}

QStringList CliArguments::optionsGiven() const {
  QStringList given = values.keys();
  given.append(flags.values());
  return given;
}

CliArguments parseCliArguments(const QStringList& arguments) {
  CliArguments parsed;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // For example, "search -- -foo" gives the command "search" and the text "-foo".
    if (optionsEnded || !looksLikeOption(argument)) {
      if (parsed.command.isEmpty()) parsed.command = argument;
      else parsed.texts.append(argument);
    } else if (argument == QLatin1String("--")) {
      optionsEnded = true;
    } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      parsed.help = true;
    } else if (kFlagOptions.contains(argument)) {
      parsed.flags.insert(argument);
    } else if (kValueOptions.contains(argument)) {
      if (i + 1 >= arguments.size()) throw CliUsageError(shownArgument(argument) + " needs a value");
      if (parsed.values.contains(argument)) throw CliUsageError(shownArgument(argument) + " given twice");
      // ++i takes the next argument as the value even if it looks like an option, so "--out --db"
      // sets --out to "--db".
      parsed.values.insert(argument, arguments[++i]);
    } else {
      throw CliUsageError("unknown option " + shownArgument(argument));
    }
  }
  return parsed;
}

qint64 parseId(const QString& what, const QString& text) {
  bool ok = false;
  // Surrounding whitespace is ignored. "-5" parses, while "5x", an empty text and out-of-range
  // values set ok to false.
  const qint64 value = text.trimmed().toLongLong(&ok, 10);
  if (!ok) throw CliError(what.toStdString() + " must be a whole number, got \"" + shownArgument(text) + "\"");
  return value;
}

qint64 parseOffset(const QString& text) {
  const qint64 offset = parseId("--offset", text);
  // parseId accepts negative numbers, so offsets need this separate check.
  if (offset < 0) throw CliError("--offset must not be negative, got " + std::to_string(offset));
  return offset;
}

#include "cli_arguments.h"

namespace {

const QStringList kValueOptions = {"--db", "--collection", "--offset", "--tier", "--dictionary", "--out", "--theme"};
const QStringList kFlagOptions = {"--whole-words"};

bool looksLikeOption(const QString& argument) { return argument.size() > 1 && argument.startsWith('-'); }

}  // namespace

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
      if (i + 1 >= arguments.size()) throw CliUsageError(argument.toStdString() + " needs a value");
      if (parsed.values.contains(argument)) throw CliUsageError(argument.toStdString() + " given twice");
      parsed.values.insert(argument, arguments[++i]);
    } else {
      throw CliUsageError("unknown option " + argument.toStdString());
    }
  }
  return parsed;
}

qint64 parseId(const QString& what, const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok, 10);
  if (!ok) throw CliError(what.toStdString() + " must be a whole number, got \"" + text.toStdString() + "\"");
  return value;
}

qint64 parseOffset(const QString& text) {
  const qint64 offset = parseId("--offset", text);
  if (offset < 0) throw CliError("--offset must not be negative, got " + std::to_string(offset));
  return offset;
}

#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

// A call the tool cannot make sense of: unknown command or option, missing or
// surplus argument. Answered with the usage text and exit code 2.
class CliUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A well-formed call that cannot be answered: a value that is not a number,
// a record that does not exist, a database that fails. Exit code 1.
class CliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command line split into its parts; nothing is checked against a command yet.
struct CliArguments {
  QString command;
  QStringList texts;              // positional arguments after the command
  QMap<QString, QString> values;  // "--collection" → "2"
  QSet<QString> flags;            // "--whole-words"
  bool help = false;

  bool has(const QString& option) const { return values.contains(option) || flags.contains(option); }
  QStringList optionsGiven() const;
};

// Options may come anywhere after the program name; "--" ends them, so that a
// text may start with "-". Throws CliUsageError.
CliArguments parseCliArguments(const QStringList& arguments);

// An argument as an error message may quote it: at most 60 characters (the
// rest cut, with "…"), control characters written as \n, \t or \xNN, so that
// a huge or hostile value cannot flood or steer the terminal.
std::string shownArgument(const QString& argument);

// Decimal integers only; `what` names the argument in the error. Throw CliError.
qint64 parseId(const QString& what, const QString& text);
qint64 parseOffset(const QString& text);

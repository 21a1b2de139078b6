#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

#include "cli_arguments.h"

class OrvaneDatabase;

// One command of velmora-cli: what it takes, and how it answers on `out`.
struct CliCommand {
  QString name;
  QString synopsis;  // its arguments as the usage text shows them
  QString summary;
  int minTexts = 0;
  int maxTexts = 0;
  QStringList options;  // accepted besides the global --db
  bool needsDatabase = false;
  // `database` is null for commands that do not need one. Throws CliError or a database error.
  void (*run)(const CliArguments& arguments, OrvaneDatabase* database, std::ostream& out) = nullptr;
};

const QList<CliCommand>& cliCommands();
const CliCommand* findCliCommand(const QString& name);  // null when unknown

#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <nlohmann/json.hpp>

#include "data/sqlite_db.h"
#include "dbbuild/dbbuild_cli.h"

// The handwritten corpus beside these tests: three collections, two chains
// of one hadith sharing their upper narrators, two chains of different
// lengths in another, a linked hadith, two glossaries and a catalog.
inline QString tinyCorpusDir() {
  return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/tiny"));
}

struct BuildRun {
  int exitCode = -1;
  QString out;
  QString err;
};

inline BuildRun runBuilder(const QStringList& arguments) {
  BuildRun run;
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  run.exitCode = runDbBuild(arguments, out, err);
  return run;
}

// A writable copy of a corpus, so that a test can damage one file of it.
class CorpusCopy {
 public:
  explicit CorpusCopy(const QString& source) {
    copyTree(QDir(source), QDir(root_.path()));
  }
  QString path() const { return root_.path(); }

  void editJson(const QString& file, const std::function<void(nlohmann::json&)>& edit) const {
    QFile in(QDir(path()).filePath(file));
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file.toStdString());
    nlohmann::json document = nlohmann::json::parse(in.readAll().toStdString());
    in.close();
    edit(document);
    writeText(file, QByteArray::fromStdString(document.dump(1)));
  }
  void writeText(const QString& file, const QByteArray& bytes) const {
    QFile out(QDir(path()).filePath(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write " + file.toStdString());
    out.write(bytes);
  }

 private:
  static void copyTree(const QDir& from, const QDir& to) {
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (entry.isDir()) {
        to.mkpath(entry.fileName());
        copyTree(QDir(entry.filePath()), QDir(to.filePath(entry.fileName())));
      } else {
        QFile::copy(entry.filePath(), to.filePath(entry.fileName()));
      }
    }
  }
  QTemporaryDir root_;
};

// First column of every row, as text (integers in decimal).
inline QStringList column(SqliteConnection& db, const QString& sql, const QList<SqlParam>& params = {}) {
  QStringList values;
  for (const SqlRow& row : db.query(sql, params)) {
    const SqlValue& value = row.at(0);
    switch (value.type()) {
      case SqlValue::Type::Integer: values << QString::number(value.asInteger()); break;
      case SqlValue::Type::Text: values << value.asText(); break;
      case SqlValue::Type::Null: values << QStringLiteral("NULL"); break;
      default: values << QStringLiteral("?");
    }
  }
  return values;
}

inline QString scalar(SqliteConnection& db, const QString& sql, const QList<SqlParam>& params = {}) {
  const QStringList values = column(db, sql, params);
  return values.isEmpty() ? QString() : values.front();
}

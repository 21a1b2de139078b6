#pragma once

#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "corpus.h"
#include "corpus_error.h"

// Strict reads of one corpus record (a JSON object). Every fault is reported
// against the record's file and label, naming the field; a failed read returns
// a neutral value so that reading can go on and report further faults.
class JsonRecord {
 public:
  JsonRecord(const nlohmann::json& object, SourceRef source, IssueList& issues)
      : object_(object), source_(std::move(source)), issues_(issues) {}

  // A record is labelled by its id ("hadith id 17") when it has a readable
  // one, else by its position ("hadith at index 3").
  static SourceRef locate(const nlohmann::json& object, const QString& file, const QString& kind, size_t index);

  qint64 requireInt(const char* key);
  std::optional<qint64> optionalInt(const char* key);
  // Required text must hold something other than white space unless allowEmpty.
  QString requireText(const char* key, bool allowEmpty = false);
  // Absent, null or empty text all mean "no value".
  std::optional<QString> optionalText(const char* key);
  bool requireFlag(const char* key);
  // The array under key, or null (reported when required) if absent or not an array.
  const nlohmann::json* array(const char* key, bool required);

  // Reports every key that no read asked for: a misspelt optional key would
  // otherwise lose its value silently. Keys starting with "_" are comments.
  void rejectUnknownKeys();

  void fail(const QString& field, const QString& message) const;
  const SourceRef& source() const { return source_; }

 private:
  const nlohmann::json* value(const char* key);  // null when absent or JSON null

  const nlohmann::json& object_;
  SourceRef source_;
  IssueList& issues_;
  QSet<QString> readKeys_;
};

// Names the JSON type of a value for messages: "string", "number", ...
QString jsonTypeName(const nlohmann::json& value);

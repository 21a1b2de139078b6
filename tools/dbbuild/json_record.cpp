/*
 * Implements JsonRecord's strict reads. Every typed read goes through value(), which marks the key
 * as read before looking it up. Because of that, rejectUnknownKeys, called after the reads,
 * reports only keys that no read asked for. Each fault is passed to the IssueList with the
 * record's file and label, and the read returns 0, empty, false, nullopt or null so that checking
 * can go on.
 */
#include "json_record.h"

#include <limits>

namespace {

// Long values are cut to 37 characters plus "...", 40 in all, so a large array cannot swamp a
// message.
QString describe(const nlohmann::json& value) {
  QString text = QString::fromStdString(value.dump());
  if (text.size() > 40) text = text.left(37) + QStringLiteral("...");
  return jsonTypeName(value) + QStringLiteral(" ") + text;
}

}  // namespace

// nlohmann's type_name calls integers and reals both "number", so those two are told apart here.
QString jsonTypeName(const nlohmann::json& value) {
  if (value.is_number_integer()) return QStringLiteral("integer");
  if (value.is_number_float()) return QStringLiteral("real number");
  return QString::fromUtf8(value.type_name());
}

// Only an integer id labels the record; a string or real id falls back to the index label.
SourceRef JsonRecord::locate(const nlohmann::json& object, const QString& file, const QString& kind, size_t index) {
  if (object.is_object()) {
    auto id = object.find("id");
    if (id != object.end() && id->is_number_integer())
      return {file, QStringLiteral("%1 id %2").arg(kind).arg(id->get<qint64>())};
  }
  return {file, QStringLiteral("%1 at index %2").arg(kind).arg(index)};
}

// The key is recorded even when it turns out absent, so a key that was looked for is never
// reported as unknown.
const nlohmann::json* JsonRecord::value(const char* key) {
  readKeys_.insert(QString::fromUtf8(key));
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

void JsonRecord::fail(const QString& field, const QString& message) const {
  issues_.add(source_.file, source_.record, field, message);
}

qint64 JsonRecord::requireInt(const char* key) {
  const nlohmann::json* v = value(key);
  if (!v) {
    fail(key, QStringLiteral("missing; an integer is required"));
    return 0;
  }
  if (!v->is_number_integer()) {
    fail(key, QStringLiteral("expected an integer, got %1").arg(describe(*v)));
    return 0;
  }
  // An unsigned value above the qint64 maximum, such as 2^63, would wrap if read as qint64, so it
  // is reported instead.
  if (v->is_number_unsigned() && v->get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
    fail(key, QStringLiteral("integer out of range"));
    return 0;
  }
  return v->get<qint64>();
}

// Absent or null gives nullopt without a fault; any other value goes through requireInt, which
// reports a wrong type and then yields an engaged 0.
std::optional<qint64> JsonRecord::optionalInt(const char* key) {
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) {
    readKeys_.insert(QString::fromUtf8(key));
    return std::nullopt;
  }
  return requireInt(key);
}

QString JsonRecord::requireText(const char* key, bool allowEmpty) {
  const nlohmann::json* v = value(key);
  if (!v) {
    fail(key, QStringLiteral("missing; a string is required"));
    return {};
  }
  if (!v->is_string()) {
    fail(key, QStringLiteral("expected a string, got %1").arg(describe(*v)));
    return {};
  }
  QString text = QString::fromStdString(v->get<std::string>());
  // Text that is only white space is reported but still returned as read.
  if (!allowEmpty && text.trimmed().isEmpty()) fail(key, QStringLiteral("must not be empty"));
  return text;
}

std::optional<QString> JsonRecord::optionalText(const char* key) {
  const nlohmann::json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) {
    fail(key, QStringLiteral("expected a string, got %1").arg(describe(*v)));
    return std::nullopt;
  }
  QString text = QString::fromStdString(v->get<std::string>());
  // Unlike requireText, white space alone silently counts as no value.
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}

bool JsonRecord::requireFlag(const char* key) {
  const nlohmann::json* v = value(key);
  if (!v) {
    fail(key, QStringLiteral("missing; true or false is required"));
    return false;
  }
  if (v->is_boolean()) return v->get<bool>();
  // 0 and 1 are accepted too, as the database itself stores flags.
  if (v->is_number_integer() && (v->get<qint64>() == 0 || v->get<qint64>() == 1)) return v->get<qint64>() == 1;
  fail(key, QStringLiteral("expected true or false, got %1").arg(describe(*v)));
  return false;
}

const nlohmann::json* JsonRecord::array(const char* key, bool required) {
  const nlohmann::json* v = value(key);
  if (!v) {
    if (required) fail(key, QStringLiteral("missing; an array is required"));
    return nullptr;
  }
  if (!v->is_array()) {
    fail(key, QStringLiteral("expected an array, got %1").arg(describe(*v)));
    return nullptr;
  }
  return v;
}

// Must run after every read of the record, or keys that are read later would be reported too.
void JsonRecord::rejectUnknownKeys() {
  if (!object_.is_object()) return;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (key.startsWith(QLatin1Char('_')) || readKeys_.contains(key)) continue;
    fail(key, QStringLiteral("unknown key"));
  }
}

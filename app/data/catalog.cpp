/*
 * Builds the catalog records from parsed JSON. Each fromJson wraps its object in Fields, which
 * reads one key at a time: an absent or null key gives the default, and a wrong type throws
 * CatalogFormatError whose message starts with the key. Lists and nested records go through the
 * record's own fromJson. Their errors are rethrown with the key and index prefixed, so one message
 * names the whole path, e.g. "books[2].editions[0].year: expected a number, got string".
 */
#include "data/catalog.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string typeName(const CatalogJson& value) {
  return value.is_number() ? "number" : value.type_name();
}

[[noreturn]] void fail(const std::string& path, const std::string& message) {
  throw CatalogFormatError(path + ": " + message);
}

[[noreturn]] void failType(const std::string& path, const char* expected, const CatalogJson& value) {
  fail(path, std::string("expected ") + expected + ", got " + typeName(value));
}

// Nested records report their errors relative to themselves; the caller adds
// where the nested object sits, so the message names the full key path.
[[noreturn]] void rethrowUnder(const std::string& prefix, const CatalogFormatError& error) {
  throw CatalogFormatError(prefix + "." + error.what());
}

// Strings are taken as they are and null becomes an empty QString. Any other value becomes its
// compact JSON text, so 3 reads as "3" and true as "true", and invalid UTF-8 is replaced rather
// than thrown; text fields therefore never fail on type.
QString textForm(const CatalogJson& value) {
  if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
  if (value.is_null()) return QString();
  return QString::fromStdString(value.dump(-1, ' ', false, CatalogJson::error_handler_t::replace));
}

// Reads the keys of one JSON object with the catalog's rules: a missing key
// or null takes the default, and a present value must have the right type.
class Fields {
 public:
  explicit Fields(const CatalogJson& object) : object_(object) {
    if (!object.is_object()) throw CatalogFormatError("expected an object, got " + typeName(object));
  }

  QString text(const char* key, const QString& fallback = {}) const {
    const CatalogJson* value = find(key);
    return value ? textForm(*value) : fallback;
  }

  std::optional<QString> optionalText(const char* key) const {
    const CatalogJson* value = find(key);
    if (!value) return std::nullopt;
    return textForm(*value);
  }

  // Integers are accepted too and converted to double.
  std::optional<double> optionalReal(const char* key) const {
    const CatalogJson* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_number()) failType(key, "a number", *value);
    return value->get<double>();
  }

  // Real numbers are cut toward zero; values no integer can hold fail.
  std::optional<qint64> optionalInteger(const char* key) const {
    const CatalogJson* value = find(key);
    if (!value) return std::nullopt;
    // Unsigned values above qint64's maximum, e.g. 2^63, cannot be held and fail.
    if (value->is_number_unsigned()) {
      if (value->get<quint64>() > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
        fail(key, "number out of the integer range");
      }
      return static_cast<qint64>(value->get<quint64>());
    }
    if (value->is_number_integer()) return value->get<qint64>();
    if (!value->is_number()) failType(key, "a number", *value);
    // Cuts toward zero: 3.7 becomes 3 and -2.9 becomes -2.
    const double real = std::trunc(value->get<double>());
    // trunc leaves infinity and NaN as they are, so they are caught here; NaN would otherwise pass
    // the range test below, since both of its comparisons are false.
    if (!std::isfinite(real)) fail(key, "number is not finite");
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (real < -9223372036854775808.0 || real >= 9223372036854775808.0) {
      fail(key, "number out of the integer range");
    }
    return static_cast<qint64>(real);
  }

  // The fallback applies only to an absent or null key; a present value of the wrong type still
  // throws.
  qint64 integer(const char* key, qint64 fallback) const { return optionalInteger(key).value_or(fallback); }

  // An absent object reads as an empty one, so every nested key takes its default.
  const CatalogJson& object(const char* key) const {
    // Static, because the result is returned by reference and must outlive the call.
    static const CatalogJson kEmpty = CatalogJson::object();
    const CatalogJson* value = find(key);
    if (!value) return kEmpty;
    if (!value->is_object()) failType(key, "an object", *value);
    return *value;
  }

  template <typename Record>
  QList<Record> list(const char* key) const {
    QList<Record> records;
    const CatalogJson* value = find(key);
    // An absent or null list is an empty list, not an error.
    if (!value) return records;
    if (!value->is_array()) failType(key, "an array", *value);
    records.reserve(static_cast<qsizetype>(value->size()));
    for (std::size_t i = 0; i < value->size(); ++i) {
      const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
      const CatalogJson& element = (*value)[i];
      // Checked here so that a non-object element is reported with its path, rather than with the
      // pathless message of the Fields constructor.
      if (!element.is_object()) failType(path, "an object", element);
      try {
        records.append(Record::fromJson(element));
      } catch (const CatalogFormatError& error) {
        rethrowUnder(path, error);
      }
    }
    return records;
  }

  template <typename Record>
  Record nested(const char* key) const {
    // An absent object yields a record with every field at its default, because object() returns
    // the empty object.
    const CatalogJson& value = object(key);
    try {
      return Record::fromJson(value);
    } catch (const CatalogFormatError& error) {
      rethrowUnder(key, error);
    }
  }

 private:
  const CatalogJson* find(const char* key) const {
    const auto it = object_.find(key);
    // Null counts as absent, so explicit nulls take the defaults just as missing keys do.
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  // Only a reference: each Fields lives inside one fromJson call, while the JSON it reads outlives
  // it.
  const CatalogJson& object_;
};

}  // namespace

CatalogDistributor CatalogDistributor::fromJson(const CatalogJson& object) {
  const Fields fields(object);
  CatalogDistributor distributor;
  distributor.name = fields.text("name");
  distributor.region = fields.text("region");
  distributor.url = fields.text("url");
  return distributor;
}

CatalogEdition CatalogEdition::fromJson(const CatalogJson& object) {
  const Fields fields(object);
  CatalogEdition edition;
  edition.publisher = fields.text("publisher");
  edition.muhaqqiq_or_translator = fields.text("muhaqqiq_or_translator");
  edition.volumes = fields.integer("volumes", 1);
  edition.year = fields.optionalInteger("year");
  edition.isbn = fields.optionalText("isbn");
  edition.indicative_price = fields.optionalReal("indicative_price");
  // The defaults here and below equal the struct member defaults, so an absent key and a
  // default-constructed record agree.
  edition.currency = fields.text("currency", QStringLiteral("USD"));
  edition.distributors = fields.list<CatalogDistributor>("distributors");
  return edition;
}

CatalogAuthor CatalogAuthor::fromJson(const CatalogJson& object) {
  const Fields fields(object);
  CatalogAuthor author;
  author.name_ar = fields.text("name_ar");
  author.death_hijri = fields.optionalInteger("death_hijri");
  author.death_gregorian = fields.optionalInteger("death_gregorian");
  author.bio_ar = fields.text("bio_ar");
  return author;
}

CatalogBook CatalogBook::fromJson(const CatalogJson& object) {
  const Fields fields(object);
  CatalogBook book;
  book.title_ar = fields.text("title_ar");
  // ordered_json keeps the file's key order in this list. A non-string title is stored in its JSON
  // text form, and an absent map adds nothing.
  for (const auto& [language, title] : fields.object("title_localized").items()) {
    book.title_localized.append({QString::fromStdString(language), textForm(title)});
  }
  book.language = fields.text("language", QStringLiteral("ar"));
  book.category = fields.text("category", QStringLiteral("hadith_collection"));
  book.author = fields.nested<CatalogAuthor>("author");
  book.summary_ar = fields.text("summary_ar");
  book.editions = fields.list<CatalogEdition>("editions");
  return book;
}

CatalogData CatalogData::fromJson(const CatalogJson& object) {
  const Fields fields(object);
  CatalogData data;
  data.books = fields.list<CatalogBook>("books");
  return data;
}

// An unknown code is returned unchanged, so a new code still shows something readable.
QString catalogLanguageLabelAr(const QString& code) {
  if (code == QLatin1String("ar")) return QStringLiteral("العربية");
  if (code == QLatin1String("fr")) return QStringLiteral("الفرنسية");
  if (code == QLatin1String("en")) return QStringLiteral("الإنجليزية");
  if (code == QLatin1String("ar-fr")) return QStringLiteral("عربي / فرنسي");
  if (code == QLatin1String("ar-en")) return QStringLiteral("عربي / إنجليزي");
  if (code == QLatin1String("multilingual")) return QStringLiteral("متعدد اللغات");
  return code;
}

QString catalogCategoryLabelAr(const QString& code) {
  if (code == QLatin1String("hadith_collection")) return QStringLiteral("متون الحديث");
  if (code == QLatin1String("sharh")) return QStringLiteral("الشروح");
  if (code == QLatin1String("sira")) return QStringLiteral("السيرة والشمائل");
  if (code == QLatin1String("translation")) return QStringLiteral("التراجم");
  if (code == QLatin1String("rijal")) return QStringLiteral("علم الرجال");
  if (code == QLatin1String("mustalah")) return QStringLiteral("مصطلح الحديث");
  return code;
}

/*
 * Converts the database's record types into nlohmann::ordered_json objects for the CLI. Keys
 * appear in the order written here because ordered_json keeps insertion order. The helpers below
 * turn optional values into JSON null and QStrings into UTF-8 strings. arrayOf lets a tree's node
 * and edge lists reuse the converters for single elements.
 */
#include "record_json.h"

using nlohmann::ordered_json;

namespace {

// toStdString encodes the QString as UTF-8, the form nlohmann::json expects for strings.
ordered_json text(const QString& value) { return value.toStdString(); }

// An empty optional becomes null rather than "", so a missing field and an empty one stay
// distinct.
ordered_json text(const std::optional<QString>& value) { return value ? text(*value) : ordered_json(nullptr); }

ordered_json integer(const std::optional<qint64>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

// nid is optional, so a node without one prints "nid": null; level, x and y are written unchanged.
ordered_json toJson(const IsnadTreeNode& node) {
  return {{"id", text(node.id)},
          {"nid", integer(node.nid)},
          {"label", text(node.label)},
          {"tier", text(node.tier)},
          {"level", node.level},
          {"x", node.x},
          {"y", node.y}};
}

ordered_json toJson(const IsnadTreeEdge& edge) {
  return {{"fromId", text(edge.fromId)}, {"toId", text(edge.toId)}, {"label", text(edge.label)}};
}

// Needs a toJson overload for Record; here it is used only for IsnadTreeNode and IsnadTreeEdge
// lists.
template <typename Record>
ordered_json arrayOf(const QList<Record>& records) {
  ordered_json array = ordered_json::array();
  for (const Record& record : records) array.push_back(toJson(record));
  return array;
}

}  // namespace

// id and collection_id are written as plain numbers, while the optional ids go through integer()
// and may be null.
ordered_json toJson(const HadithRecord& r) {
  return {{"id", r.id},
          {"collection_id", r.collection_id},
          {"collection_slug", text(r.collection_slug)},
          {"collection_title_ar", text(r.collection_title_ar)},
          {"book_title_ar", text(r.book_title_ar)},
          {"hadith_number", text(r.hadith_number)},
          {"sanad_ar", text(r.sanad_ar)},
          {"matn_ar", text(r.matn_ar)},
          {"primary_companion_id", integer(r.primary_companion_id)},
          {"primary_companion_name_ar", text(r.primary_companion_name_ar)},
          {"source_citation_ar", text(r.source_citation_ar)},
          {"linked_sahih_hadith_id", integer(r.linked_sahih_hadith_id)}};
}

// The four hadith counts are written as numbers even when zero; only the text fields can become
// null.
ordered_json toJson(const NarratorRecord& r) {
  return {{"id", r.id},
          {"name_ar", text(r.name_ar)},
          {"display_name_ar", text(r.display_name_ar)},
          {"shuhra_ar", text(r.shuhra_ar)},
          {"kunya_ar", text(r.kunya_ar)},
          {"nasab_ar", text(r.nasab_ar)},
          {"laqab_ar", text(r.laqab_ar)},
          {"tabaqa_ar", text(r.tabaqa_ar)},
          {"birth_hijri", text(r.birth_hijri)},
          {"death_hijri", text(r.death_hijri)},
          {"city_ar", text(r.city_ar)},
          {"grade_ar", text(r.grade_ar)},
          {"grade_tier", text(r.grade_tier)},
          {"bio_ar", text(r.bio_ar)},
          {"hadith_count_total", r.hadith_count_total},
          {"hadith_count_bukhari", r.hadith_count_bukhari},
          {"hadith_count_muslim", r.hadith_count_muslim},
          {"hadith_count_riyad", r.hadith_count_riyad}};
}

// node_count, chain_count and max_depth are copied from the record, not recomputed from the nodes
// and edges arrays.
ordered_json toJson(const IsnadTree& r) {
  return {{"hadith_id", r.hadith_id}, {"node_count", r.node_count}, {"chain_count", r.chain_count},
          {"max_depth", r.max_depth}, {"nodes", arrayOf(r.nodes)},  {"edges", arrayOf(r.edges)}};
}

ordered_json toJson(const DictionaryEntry& r) {
  return {{"id", r.id},
          {"dictionary_slug", text(r.dictionary_slug)},
          {"dictionary_title_ar", text(r.dictionary_title_ar)},
          {"letter_ar", text(r.letter_ar)},
          {"headword_ar", text(r.headword_ar)},
          {"root_ar", text(r.root_ar)},
          {"definition_ar", text(r.definition_ar)}};
}

// One object per letter, for example {"letter": "ب", "count": 12}.
ordered_json toJson(const DictionaryLetterCount& r) { return {{"letter", text(r.letter)}, {"count", r.count}}; }

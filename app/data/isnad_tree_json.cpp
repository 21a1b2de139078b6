/*
 * Parses an isnad tree document with nlohmann::json into lists of nodes and edges. Every helper
 * throws IsnadTreeFormatError through fail on a wrong type, so the first bad node or edge stops
 * the whole parse and no partial document is returned. A node reads its narrator id first, because
 * a summary found for that id overrides the document's label and tier.
 */
#include "data/isnad_tree_json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/bounded_json.h"

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& message) { throw IsnadTreeFormatError("isnad tree: " + message); }

// The elements of "nodes" or "edges"; absent or null is an empty list.
const Json& arrayAt(const Json& root, const char* key) {
  // Static, so that the returned reference outlives the call.
  static const Json kEmpty = Json::array();
  const auto it = root.find(key);
  if (it == root.end() || it->is_null()) return kEmpty;
  if (!it->is_array()) fail(std::string("\"") + key + "\" is not an array");
  return *it;
}

const Json* optionalMember(const Json& object, const char* key) {
  const auto it = object.find(key);
  // A null member counts as absent, so optional fields fall back and required ones fail in the
  // same way.
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString requiredString(const Json& object, const char* key, const char* what) {
  const Json* value = optionalMember(object, key);
  if (!value || !value->is_string()) fail(std::string(what) + " needs a string \"" + key + "\"");
  return QString::fromStdString(value->get<std::string>());
}

double requiredNumber(const Json& object, const char* key, const char* what) {
  const Json* value = optionalMember(object, key);
  if (!value || !value->is_number()) fail(std::string(what) + " needs a number \"" + key + "\"");
  return value->get<double>();
}

// Written as integers or reals; reals are truncated toward zero.
qint64 truncatedInteger(const Json& value, const char* key) {
  // Only an unsigned integer can exceed the signed 64-bit maximum, so that is the one integer case
  // checked.
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
      fail(std::string("\"") + key + "\" is out of range");
    }
    return value.get<qint64>();
  }
  // Truncation comes before the range test, so 3.9 gives 3 and -3.9 gives -3, while 1e19 or an
  // infinity fails.
  const double truncated = std::trunc(value.get<double>());
  // 2^63 is exact as a double; anything at or beyond it does not fit.
  if (!std::isfinite(truncated) || truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0) {
    fail(std::string("\"") + key + "\" is out of range");
  }
  return qint64(truncated);
}

QString optionalString(const Json& object, const char* key, const QString& fallback) {
  const Json* value = optionalMember(object, key);
  return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : fallback;
}

IsnadTreeNode readNode(const Json& element, const NarratorSummaries& summaries) {
  if (!element.is_object()) fail("a node is not an object");
  IsnadTreeNode node;
  std::optional<NarratorSummary> summary;
  // A "nid" that is not a number is ignored rather than rejected, and the node then has neither a
  // narrator id nor a summary.
  if (const Json* nid = optionalMember(element, "nid"); nid && nid->is_number()) {
    node.nid = truncatedInteger(*nid, "nid");
    summary = summaries.find(*node.nid);
  }
  node.id = requiredString(element, "id", "a node");
  // With a summary, "lbl" and "t" are never read. Without one, a missing label is empty and a
  // missing tier is "unknown", which gradeTierLabelAr and gradeTierColor treat as unclassified.
  node.label = summary ? summary->display_name_ar : optionalString(element, "lbl", QString());
  node.tier = summary ? summary->grade_tier : optionalString(element, "t", QStringLiteral("unknown"));
  const Json* level = optionalMember(element, "l");
  // The level is checked here rather than through requiredNumber because it is truncated to an
  // integer instead of being kept as a real.
  if (!level || !level->is_number()) fail("a node needs a number \"l\"");
  node.level = truncatedInteger(*level, "l");
  node.x = requiredNumber(element, "x", "a node");
  node.y = requiredNumber(element, "y", "a node");
  return node;
}

IsnadTreeEdge readEdge(const Json& element) {
  if (!element.is_object()) fail("an edge is not an object");
  IsnadTreeEdge edge;
  edge.fromId = requiredString(element, "f", "an edge");
  edge.toId = requiredString(element, "t", "an edge");
  // "f" and "t" must be strings; "r" may be absent, null or not a string, and then reads as empty.
  edge.label = optionalString(element, "r", QString());
  return edge;
}

}  // namespace

IsnadTreeDocument parseIsnadTreeJson(const QString& json, const NarratorSummaries& summaries) {
  Json root;
  try {
    root = parseBoundedJson<Json>(json.toStdString());
  } catch (const Json::exception& error) {  // also a number out of range, or nesting too deep
    fail(std::string("not valid JSON: ") + error.what());
  }
  // An array or scalar root is rejected before any list is read, while {} parses to an empty
  // document.
  if (!root.is_object()) fail("the document is not an object");

  IsnadTreeDocument document;
  for (const Json& element : arrayAt(root, "nodes")) document.nodes.append(readNode(element, summaries));
  for (const Json& element : arrayAt(root, "edges")) document.edges.append(readEdge(element));
  return document;
}

/*
 * Parses JSON through a callback that throws out_of_range 406 as soon as an object or array opens
 * at depth kMaxJsonDepth or deeper, before deeper values are built.
 */
#include "core/bounded_json.h"

using Json = nlohmann::ordered_json;

Json parseBoundedJson(std::string_view text) {
  const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) {
      throw Json::out_of_range::create(406, "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                                       nullptr);
    }
    return true;
  };
  return Json::parse(text.begin(), text.end(), limitDepth);
}

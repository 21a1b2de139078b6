#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Parses JSON text whose nesting is bounded: the JSON library recurses on
// nested values (printing, comparing), so a hostile file nested a hundred
// thousand levels deep would overflow the stack. Every JSON file the app or
// its tools read goes through here, so they all refuse the same documents.
// Throws nlohmann's json::exception for invalid text, a number out of range
// and nesting deeper than kMaxJsonDepth.
inline constexpr int kMaxJsonDepth = 200;

template <typename Json = nlohmann::ordered_json>
Json parseBoundedJson(std::string_view text) {
  const typename Json::parser_callback_t limitDepth = [](int depth, typename Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) {
      throw Json::out_of_range::create(406, "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                                       nullptr);
    }
    return true;
  };
  return Json::parse(text.begin(), text.end(), limitDepth);
}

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

// True when no array or object of `text` opens inside kMaxJsonDepth others.
// One pass over the bytes that skips strings; exact for valid JSON, and on
// invalid text the parse that follows refuses it anyway.
inline bool jsonNestingWithinLimit(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (depth >= kMaxJsonDepth) return false;
        ++depth;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return true;
}

// The depth is checked by a scan before a plain parse: the library's parse
// callback, the other way to see depth, rescans the enclosing array after
// every value, which turns a long flat array quadratic.
template <typename Json = nlohmann::ordered_json>
Json parseBoundedJson(std::string_view text) {
  if (!jsonNestingWithinLimit(text)) {
    throw Json::out_of_range::create(406, "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                                     nullptr);
  }
  return Json::parse(text.begin(), text.end());
}

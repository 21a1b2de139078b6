#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

// Parses JSON text whose nesting is bounded: the JSON library recurses on
// nested values, so a hostile file nested a hundred thousand levels deep would
// overflow the stack. Throws nlohmann::json::exception for invalid text and
// for nesting deeper than kMaxJsonDepth.
inline constexpr int kMaxJsonDepth = 200;

nlohmann::ordered_json parseBoundedJson(std::string_view text);

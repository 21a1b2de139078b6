/*
 * Checks that parseBoundedJson refuses text nested deeper than kMaxJsonDepth and accepts text
 * exactly at it. The table covers plain arrays, objects, brackets inside strings, escaped quotes
 * and backslashes, and siblings. Each refusal must be an nlohmann::json exception whose message
 * mentions the depth of 200.
 */
#include "core/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps inner in the given number of bracket pairs. For example, nested(2) gives "[[]]", so
// nested(kMaxJsonDepth) reaches exactly the limit.
std::string nested(int levels, const std::string& inner = "") {
  return std::string(size_t(levels), '[') + inner + std::string(size_t(levels), ']');
}

// The depth check is a scan of its own: it must count only the brackets that
// open values, never those inside strings.
TEST(BoundedJson, RefusesOnlyNestingBeyondTheLimit) {
  const struct {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      {"at the limit", nested(kMaxJsonDepth), true},
      {"one level beyond", nested(kMaxJsonDepth + 1), false},
      {"objects beyond", "{\"a\":" + nested(kMaxJsonDepth) + "}", false},
      {"brackets inside a string", nested(10, "\"" + std::string(500, '[') + "\""), true},
      {"brackets after an escaped quote", nested(10, R"("\"[[[[{{")"), true},
      {"an escaped backslash ends the string", R"(["\\",)" + nested(kMaxJsonDepth) + "]", false},
      {"siblings do not add up", "[" + nested(kMaxJsonDepth - 1) + "," + nested(kMaxJsonDepth - 1) + "]", true},
  };
  // Depth is counted along one path of open values, so the outer object adds one level to
  // nested(kMaxJsonDepth) and goes past the limit. Two sibling arrays each one below the limit,
  // plus their shared parent, reach exactly the limit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.accepted) {
      EXPECT_NO_THROW(parseBoundedJson(c.text));
      continue;
    }
    try {
      parseBoundedJson(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const nlohmann::json::exception& error) {
      EXPECT_NE(std::string(error.what()).find("deeper than 200"), std::string::npos) << error.what();
    }
  }
}

}  // namespace

// A strict little JSON reader for checking korva's --json output in tests.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korva::test {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // strings, UTF-8
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // The member name; throws when this is not an object holding it.
  const JsonValue& operator[](const std::string& name) const;
  const JsonValue& operator[](size_t index) const;
};

// Parses exactly one JSON document (surrounding whitespace allowed);
// throws std::runtime_error with the offset on anything else.
JsonValue ParseJson(std::string_view text);

}  // namespace korva::test

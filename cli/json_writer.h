// A minimal streaming JSON writer for the --json document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korva::cli {

// text as a JSON string literal, quotes included. Quotes, backslashes and
// control characters are escaped; bytes that are not well-formed UTF-8
// become U+FFFD, so the result is always valid UTF-8.
std::string JsonString(std::string_view text);

// Writes values in order and puts the commas; the caller keeps the nesting
// balanced (Key before every value inside an object).
class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(std::string_view name);
  void String(std::string_view value);
  void Number(uint64_t value);
  void Bool(bool value);
  void Null();

  const std::string& Text() const { return out_; }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  std::string out_;
  std::vector<bool> hasMembers_;  // one entry per open object or array
  bool afterKey_ = false;
};

}  // namespace korva::cli

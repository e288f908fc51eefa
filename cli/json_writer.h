// A minimal streaming JSON writer for the --json document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korva::cli {

// text as a JSON string literal, quotes included. Quotes, backslashes and
// control characters are escaped; bytes that are not well-formed UTF-8
// become U+FFFD, so the result is always valid UTF-8.
std::string JsonString(std::string_view text);

// One JSON string literal written in pieces, for a text too big to hold: a
// UTF-8 sequence cut at the end of a piece is completed by the next one.
class JsonStringPieces {
 public:
  static constexpr std::string_view kBegin = "\"";
  // Appends the escaped piece to out, holding back a cut sequence.
  void Append(std::string_view piece, std::string& out);
  // Appends what is held back (a cut sequence becomes U+FFFD) and the quote.
  void End(std::string& out);

 private:
  std::string held_;
};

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

  // Puts text as it is where a value goes (a value written by other means).
  void RawValue(std::string_view text);

  const std::string& Text() const { return out_; }
  // Hands the text written so far over, to print it before going on.
  std::string TakeText() { return std::exchange(out_, {}); }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  std::string out_;
  std::vector<bool> hasMembers_;  // one entry per open object or array
  bool afterKey_ = false;
};

}  // namespace korva::cli

/*
 * Parses JSON for tests by recursive descent: Parser walks a string_view with a single position,
 * and Value dispatches on the next non-space character to Object, Array, String, the three
 * literals or Number. Every failure throws std::runtime_error naming the offset, and Document
 * accepts only whitespace after the value. JsonValue holds every kind in one struct; its
 * operator[] overloads throw rather than return a default, so a test on the wrong shape fails
 * loudly.
 */
#include "tests/cli/mini_json.h"

#include <cstdlib>
#include <stdexcept>

namespace korva::test {
namespace {

class Parser {
 public:
  // Only a view is kept: the text must outlive the Parser, which ParseJson guarantees by using it
  // within one expression.
  explicit Parser(std::string_view text) : text_(text) {}

  JsonValue Document() {
    JsonValue value = Value();
    SkipSpace();
    // Catches inputs such as "{}{}" and "{} x".
    if (pos_ != text_.size()) Fail("text after the document");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    // The offset is pos_ at the moment of failure, after any characters already consumed.
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(pos_));
  }
  void SkipSpace() {
    while (pos_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos)
      ++pos_;
  }
  // Skips whitespace first, so pos_ points at the returned character and callers can consume it
  // with ++pos_.
  char Peek() {
    SkipSpace();
    if (pos_ >= text_.size()) Fail("unexpected end");
    return text_[pos_];
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++pos_;
  }
  // Matches at pos_ without skipping whitespace, which callers have already done through Peek;
  // substr clamps at the end, so a short input such as "nul" just fails to match.
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  JsonValue Value() {
    JsonValue v;
    const char c = Peek();
    if (c == '{') return Object();
    if (c == '[') return Array();
    if (c == '"') {
      v.kind = JsonValue::Kind::kString;
      v.text = String();
    } else if (Literal("null")) {
      v.kind = JsonValue::Kind::kNull;
    } else if (Literal("true")) {
      v.kind = JsonValue::Kind::kBool;
      v.boolean = true;
    } else if (Literal("false")) {
      v.kind = JsonValue::Kind::kBool;
    } else {
      // Anything not recognised above is tried as a number, so a stray character fails in Number
      // as "unexpected character".
      v.kind = JsonValue::Kind::kNumber;
      v.number = Number();
    }
    return v;
  }

  double Number() {
    const size_t start = pos_;
    // Takes the longest run of number characters and lets strtod judge it: "1-2" is taken whole
    // and fails as a bad number because strtod stops after "1".
    while (pos_ < text_.size() &&
           std::string_view("-+.eE0123456789").find(text_[pos_]) != std::string_view::npos)
      ++pos_;
    if (start == pos_) Fail("unexpected character");
    const std::string digits(text_.substr(start, pos_ - start));
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size()) Fail("bad number");
    return value;
  }

  // Exactly four hex digits in either case: "00e4" gives 0xE4.
  unsigned Hex4() {
    if (pos_ + 4 > text_.size()) Fail("short \\u escape");
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      value <<= 4;
      if (h >= '0' && h <= '9')
        value |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f')
        value |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        value |= static_cast<unsigned>(h - 'A' + 10);
      else
        Fail("bad hex digit");
    }
    return value;
  }

  // Picks the byte count by range: 0xE4 is below 0x800 and becomes C3 A4.
  static void AppendUtf8(unsigned cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::string String() {
    Expect('"');
    std::string out;
    while (true) {
      if (pos_ >= text_.size()) Fail("unterminated string");
      const char c = text_[pos_++];
      if (c == '"') return out;
      // Bytes below 0x20 are refused raw; bytes from 0x80 upwards are copied as they stand.
      if (static_cast<unsigned char>(c) < 0x20) Fail("raw control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) Fail("unterminated escape");
      const char e = text_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xD800 && cp <= 0xDBFF && Literal("\\u")) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (Hex4() - 0xDC00);
          }
          AppendUtf8(cp, out);
          break;
        }
        default:
          Fail("bad escape");
      }
    }
  }

  JsonValue Array() {
    JsonValue v;
    v.kind = JsonValue::Kind::kArray;
    Expect('[');
    // An empty array is accepted only straight after '['; after a comma a value must follow, so
    // "[1,]" fails in Value.
    if (Peek() == ']') {
      ++pos_;
      return v;
    }
    while (true) {
      v.items.push_back(Value());
      if (Peek() == ']') {
        ++pos_;
        return v;
      }
      Expect(',');
    }
  }

  JsonValue Object() {
    JsonValue v;
    v.kind = JsonValue::Kind::kObject;
    Expect('{');
    if (Peek() == '}') {
      ++pos_;
      return v;
    }
    while (true) {
      // Also catches a trailing comma in an object, as in {"a":1,}.
      if (Peek() != '"') Fail("expected a member name");
      std::string name = String();
      Expect(':');
      // emplace never overwrites, so a repeated name is detected and refused.
      if (!v.members.emplace(name, Value()).second) Fail("duplicate member " + name);
      if (Peek() == '}') {
        ++pos_;
        return v;
      }
      Expect(',');
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

// Non-objects have an empty map, so the lookup is harmless there and the kind check throws either
// way.
const JsonValue& JsonValue::operator[](const std::string& name) const {
  const auto found = members.find(name);
  if (kind != Kind::kObject || found == members.end()) {
    throw std::runtime_error("JSON: no member " + name);
  }
  return found->second;
}

const JsonValue& JsonValue::operator[](size_t index) const {
  if (kind != Kind::kArray || index >= items.size()) {
    throw std::runtime_error("JSON: no element " + std::to_string(index));
  }
  return items[index];
}

JsonValue ParseJson(std::string_view text) {
  return Parser(text).Document();
}

}  // namespace korva::test

/*
 * Writes JSON text into a growing string. JsonWriter places commas by tracking, for each open
 * container, whether it has a member yet, and whether a key is waiting for its value. JsonString
 * and JsonStringPieces escape text into string literals and replace each byte that starts no
 * well-formed UTF-8 sequence with U+FFFD. JsonStringPieces holds back the tail of a piece that may
 * be a cut sequence until the next piece completes it.
 */
#include "cli/json_writer.h"

#include <algorithm>

namespace korva::cli {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one
// (stray continuation, overlong form, surrogate, beyond U+10FFFF, truncated).
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2; the bytes
  // 80 to C1 and F5 to FF reach the final branch as invalid.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    // E0 needs a second byte of at least A0 to rule out overlong forms, and ED one of at most 9F
    // to rule out the surrogates U+D800 to U+DFFF.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // F4 with at most 8F keeps the value at or below U+10FFFF.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  // Only the second byte has a narrowed range; the others are plain continuations.
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

void AppendEscaped(unsigned char c, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    default:
      break;
  }
  if (c < 0x20) {
    out += "\\u00";
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
  } else {
    out += static_cast<char>(c);
  }
}

// The inside of a JSON string literal for text, appended to out.
void AppendStringBody(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    // Each invalid byte costs one U+FFFD and the scan goes on at the next byte, so a truncated E2
    // 82 becomes two replacements.
    if (length == 0) {
      out += kReplacement;
      ++i;
    } else if (length == 1) {
      AppendEscaped(static_cast<unsigned char>(text[i]), out);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
}

// Where an incomplete UTF-8 sequence at the end of text begins, or text.size().
size_t CompleteUtf8Prefix(std::string_view text) {
  // Only the last three bytes can belong to a cut sequence. For text ending E2 82, back 1 is a
  // continuation and back 2 is an E2 lead wanting 3 bytes, so the cut falls two bytes before the
  // end; for text ending E2 82 AC, 3 is not more than 3 and nothing is held.
  const size_t lookBack = std::min<size_t>(text.size(), 3);
  for (size_t back = 1; back <= lookBack; ++back) {
    const auto c = static_cast<unsigned char>(text[text.size() - back]);
    if (c < 0x80) break;
    if (c < 0xC0) continue;  // continuation byte: its lead lies further back
    const size_t wanted = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    return wanted > back ? text.size() - back : text.size();
  }
  return text.size();
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  AppendStringBody(text, out);
  out += '"';
  return out;
}

void JsonStringPieces::Append(std::string_view piece, std::string& out) {
  held_.append(piece);
  const size_t cut = CompleteUtf8Prefix(held_);
  AppendStringBody(std::string_view(held_).substr(0, cut), out);
  held_.erase(0, cut);
}

void JsonStringPieces::End(std::string& out) {
  AppendStringBody(held_, out);
  held_.clear();
  out += '"';
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasMembers_.empty()) {
    if (hasMembers_.back()) out_ += ',';
    hasMembers_.back() = true;
  }
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  hasMembers_.push_back(false);
}

void JsonWriter::Close(char bracket) {
  out_ += bracket;
  if (!hasMembers_.empty()) hasMembers_.pop_back();
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  out_ += JsonString(name);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  out_ += JsonString(value);
}

void JsonWriter::Number(uint64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::RawValue(std::string_view text) {
  BeforeValue();
  out_ += text;
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

}  // namespace korva::cli

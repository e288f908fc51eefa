// The content report of any bytes: it must close with the status a fresh
// decoder ends with on the same bytes, hold one "Message n (global)" line per
// message that decoder delivers (numbered from 0, with its global number), and
// end every line with the line end asked for.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/report/decoder.h"
#include "engine/report/report.h"
#include "fuzz/fuzz_checks.h"

namespace {

struct Expected {
  std::vector<uint16_t> globals;
  int status = 0;
};

// A fresh decoder fed eight bytes at a time, as the report feeds its decoder.
Expected Decode(const uint8_t* data, size_t size) {
  Expected e;
  korva::FitStreamDecoder decoder;
  decoder.Reset();
  korva::DecodeStatus status = korva::DecodeStatus::Continue;
  for (size_t at = 0; at < size;) {
    const auto length = static_cast<uint32_t>(std::min<size_t>(8, size - at));
    status = decoder.Feed(data + at, length);
    while (status == korva::DecodeStatus::MessageAvailable) {
      e.globals.push_back(decoder.CurrentGlobalNumber());
      status = decoder.Feed(data + at, length);
    }
    if (status != korva::DecodeStatus::Continue) break;
    at += length;
  }
  e.status = static_cast<int>(status);
  return e;
}

std::string Report(const uint8_t* data, size_t size, const char* lineEnd, int& status) {
  char* text = nullptr;
  size_t textSize = 0;
  std::FILE* out = open_memstream(&text, &textSize);
  std::FILE* fit = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!out || !fit) std::abort();
  // The engine's decoder keeps local definitions across files; start it
  // afresh so that the report depends on these bytes alone.
  korva::EngineDecoder() = korva::FitStreamDecoder();
  status = korva::WriteReport(fit, out, lineEnd);
  std::fclose(fit);
  std::fclose(out);
  std::string report(text, textSize);
  std::free(text);
  return report;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen needs at least one byte
  const bool crlf = data[0] & 1;
  const std::string_view lineEnd = crlf ? "\r\n" : "\n";
  int status = -1;
  const std::string report = Report(data, size, lineEnd.data(), status);
  const Expected expected = Decode(data, size);
  if (status != expected.status)
    korva::fuzz::Fail("report status " + std::to_string(status) + ", decoder status " +
                      std::to_string(expected.status));
  const size_t closing = report.rfind(lineEnd);
  if (closing == std::string::npos || closing + lineEnd.size() == report.size())
    korva::fuzz::Fail("the report does not close with its status text");

  size_t messages = 0;
  for (size_t at = 0; at < report.size();) {
    const size_t end = report.find(lineEnd, at);
    if (end == std::string::npos) break;  // the closing text ends without a line end
    const std::string_view line(report.data() + at, end - at);
    if (line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos)
      korva::fuzz::Fail("a line holds a stray line-end character");
    if (line.starts_with("Message ")) {
      if (messages >= expected.globals.size())
        korva::fuzz::Fail("more message lines than the decoder delivers messages");
      const std::string head = "Message " + std::to_string(messages) + " (" +
                               std::to_string(expected.globals[messages]) + ") - ";
      if (!line.starts_with(head))
        korva::fuzz::Fail("message line " + std::to_string(messages) + " should begin " + head);
      ++messages;
    }
    at = end + lineEnd.size();
  }
  if (messages != expected.globals.size())
    korva::fuzz::Fail(std::to_string(messages) + " message lines for " +
                      std::to_string(expected.globals.size()) + " messages");
  return 0;
}

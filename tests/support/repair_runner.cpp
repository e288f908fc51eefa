/*
 * Runs RepairEntry once and records every callback message for a test to inspect. RunRepairEntry
 * converts the paths, builds the masked parameter block and passes Record with a CallbackState
 * pointer as user data; Record appends each message to the run and answers stop queries. The
 * state, path strings and options live on RunRepairEntry's stack, so they are valid only during
 * the call. The RepairRun methods then filter the recorded messages.
 */
#include "tests/support/repair_runner.h"

#include <algorithm>
#include <cstring>

namespace korva::test {

namespace {

struct CallbackState {
  RepairRun* run;
  // A negative value never requests a stop; otherwise it is the zero-based index of the first
  // query answered with a stop.
  long stopAtQuery;
  long queries = 0;
};

std::string ToUtf8(const char16_t* text) {
  std::string out;
  for (; *text; ++text) {
    char32_t c = *text;
    // A valid surrogate pair is combined, e.g. D83D DE00: 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600, encoded as four bytes; any other unit is encoded on its own.
    if (c >= 0xD800 && c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
      ++text;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromPath(const std::filesystem::path& path) {
  std::u16string out;
  // Each byte becomes one UTF-16 code unit.
  for (char c : path.string()) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;  // tests use ASCII paths only
}

int32_t Record(int32_t msg, uintptr_t wparam, uintptr_t userData) {
  auto* state = reinterpret_cast<CallbackState*>(userData);
  if (msg == MSG_QUERY_STOP) {
    const long index = state->queries++;
    // E.g. stopAtQuery 2: queries 0 and 1 get 0, query 2 and every later one get 1; queries are
    // not recorded as messages.
    return state->stopAtQuery >= 0 && index >= state->stopAtQuery ? 1 : 0;
  }
  RecordedMessage m{msg, 0, {}};
  switch (msg) {
    case MSG_PROGRESS:
      m.number = *reinterpret_cast<const uint8_t*>(wparam);
      break;
    case MSG_FINISHED:
      m.number = *reinterpret_cast<const uint32_t*>(wparam);
      break;
    case MSG_RECOVERY_SUMMARY:
      // The summary is copied into run.summary, and the message is still recorded with number 0.
      state->run->summary = *reinterpret_cast<const KorvaRecoverySummary*>(wparam);
      break;
    default:
      m.text = ToUtf8(reinterpret_cast<const char16_t*>(wparam));
  }
  state->run->messages.push_back(std::move(m));
  return 0;
}

}  // namespace

std::vector<std::string> RepairRun::Texts(int32_t msg) const {
  std::vector<std::string> out;
  for (const auto& m : messages)
    if (m.msg == msg) out.push_back(m.text);
  return out;
}

std::vector<uint32_t> RepairRun::Progress() const {
  std::vector<uint32_t> out;
  for (const auto& m : messages)
    if (m.msg == MSG_PROGRESS) out.push_back(m.number);
  return out;
}

// Returns the first finish count, or UINT32_MAX when no finish message arrived.
uint32_t RepairRun::FinishedCount() const {
  for (const auto& m : messages)
    if (m.msg == MSG_FINISHED) return m.number;
  return UINT32_MAX;
}

std::vector<int32_t> RepairRun::Sequence(bool withProgress) const {
  std::vector<int32_t> out;
  for (const auto& m : messages)
    if (withProgress || m.msg != MSG_PROGRESS) out.push_back(m.msg);
  return out;
}

RepairRun RunRepairEntry(const std::filesystem::path& source,
                         const std::filesystem::path& destination, const RepairOptions& options) {
  RepairRun run;
  CallbackState state{&run, options.stopAtQuery};
  const std::u16string src = FromPath(source);
  const std::u16string dst = FromPath(destination);
  TOptionsStruct opts{options.reserved, options.langId, nullptr};

  // The masked block is built here byte by byte from the documented layout
  // (six little-endian pointer slots, every byte XORed with 0xD6), not with
  // the header's helper, so that a fault shared by both sides shows.
  const uintptr_t slots[6] = {
      reinterpret_cast<uintptr_t>(src.c_str()),
      reinterpret_cast<uintptr_t>(&opts),
      options.unusedSlot,
      reinterpret_cast<uintptr_t>(dst.c_str()),
      options.withCallback ? reinterpret_cast<uintptr_t>(&Record) : 0,
      reinterpret_cast<uintptr_t>(&state),
  };
  // The block must be exactly six pointer-sized slots for the byte copy below to fill it.
  static_assert(sizeof(RepairParamBlock) == sizeof slots);
  alignas(RepairParamBlock) unsigned char masked[sizeof slots];
  for (size_t slot = 0; slot < 6; ++slot)
    for (size_t byte = 0; byte < sizeof(uintptr_t); ++byte)
      masked[slot * sizeof(uintptr_t) + byte] =
          static_cast<unsigned char>((slots[slot] >> (8 * byte)) & 0xFF) ^ 0xD6;
  RepairParamBlock block;
  std::memcpy(&block, masked, sizeof block);
  // src, dst, opts and state must stay alive until this call returns, since the block holds their
  // addresses.
  run.result = RepairEntry(&block);
  return run;
}

}  // namespace korva::test

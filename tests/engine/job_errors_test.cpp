// The job's three error cases, driven by a caller whose callback fails when
// the run starts: a described error, running out of memory, and an
// exception of a kind the engine does not know.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/io/platform/utf16.h"
#include "engine/job.h"
#include "engine/messages/errors.h"
#include "tests/support/fit_builder.h"
#include "tests/support/test_files.h"

namespace korva {
namespace {

// The finished status starts at 99, so a missing MSG_FINISHED fails the check against 0.
struct Recorder {
  std::function<void()> failAtStart;
  std::vector<std::pair<int32_t, std::string>> texts;
  uint32_t finished = 99;

  static int32_t Callback(int32_t msg, uintptr_t wparam, uintptr_t user) {
    auto& self = *reinterpret_cast<Recorder*>(user);
    // std::exchange clears failAtStart before calling it, so the throw happens only on the first
    // MSG_START, and a second start message runs normally.
    if (msg == MSG_START && self.failAtStart) std::exchange(self.failAtStart, nullptr)();
    if (msg == MSG_ERROR_LINE || msg == MSG_USER_MESSAGE || msg == MSG_REPORT_READY)
      self.texts.emplace_back(
          msg, platform::ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(wparam))));
    // MSG_FINISHED passes a pointer to a uint32_t status, not the value itself.
    if (msg == MSG_FINISHED) self.finished = *reinterpret_cast<const uint32_t*>(wparam);
    return 0;
  }
};

struct Case {
  const char* name;
  std::function<void()> fail;
  std::string text;  // both the error line and the user message
};

TEST(JobErrors, EachKindOfFailureGivesItsText) {
  test::TemporaryDirectory dir;
  test::ScopedTempDirEnv tmp;
  test::FitBuilder fit;
  // One definition (local 0, global 20, one uint8 field 3) and one data record give the run a
  // well-formed input.
  fit.Definition(0, 20, {{3, 1, 0x02}}).Data(0, {1});
  test::WriteFile(dir / "in.fit", fit.Build());
  const std::u16string longText(5000, u'x');

  // The last case shows the described text is cut to 4095 characters: 5000 x's produce 4095.
  const Case cases[] = {
      {"described", [] { throw DescribedError(u"The disk went away."); },
       "Error 2: General error. The disk went away."},
      {"described without a text", [] { throw DescribedError(u""); },
       "Error 2: General error. No error message is available."},
      {"out of memory", [] { throw std::bad_alloc(); }, "Error 2: General error. Out of memory."},
      {"foreign", [] { throw 42; }, "Error 3: Unknown error in whole recovery process."},
      {"described beyond the cap", [&] { throw DescribedError(longText); },
       "Error 2: General error. " + std::string(4095, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    recorder.failAtStart = c.fail;
    // The recorder's address travels as the user value and is cast back inside Callback.
    CCommunicator channel(&Recorder::Callback, reinterpret_cast<uintptr_t>(&recorder));
    CFITFile5 session(&channel);
    const TOptionsStruct options{0, 0x0409, nullptr};
    const int32_t result =
        RunRepair(platform::FromUtf8((dir / "in.fit").string()),
                  platform::FromUtf8((dir / "out.fit").string()), options, session);
    // Every failure kind still returns 0 and reports status 0. It sends exactly the error line and
    // the user message, with no report, and leaves no output file.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(recorder.finished, 0u);
    EXPECT_EQ(recorder.texts, (std::vector<std::pair<int32_t, std::string>>{
                                  {MSG_ERROR_LINE, c.text}, {MSG_USER_MESSAGE, c.text}}));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.fit"));
  }
}

}  // namespace
}  // namespace korva

// Running out of memory while the report is written must reach the job as
// such (which reports "Out of memory." and announces no report), never pass
// for a finished report. This program replaces the global allocator so that
// allocations can be made to fail on purpose.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/messages/communicator.h"
#include "engine/report/report.h"
#include "tests/support/fit_builder.h"
#include "tests/support/test_files.h"

namespace {
std::atomic<bool> failAllocations{false};
}  // namespace

// The replacement allocates with malloc and frees with free throughout; GCC
// cannot see that the two sides belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (failAllocations.load()) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace korva {
namespace {

TEST(ReportMemory, RunningOutWhileWritingRaisesInsteadOfPassingForDone) {
  test::TemporaryDirectory dir;
  test::FitBuilder fit;
  fit.Definition(0, 21, {{253, 4, 0x86}});
  for (uint32_t i = 0; i < 50; ++i) fit.Data(0, test::U32(1000 + i));
  test::WriteFile(dir / "in.fit", fit.Build());
  const int report = open((dir / "out.log").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(report, 0);
  const std::u16string fitPath = (dir / "in.fit").u16string();
  CCommunicator channel(nullptr, 0);
  CFITDecoder decoder;

  bool raised = false;
  failAllocations = true;
  try {
    decoder.DecodeToLog(fitPath, report, u"out.log", channel);
  } catch (const std::bad_alloc&) {
    raised = true;
  }
  failAllocations = false;
  close(report);
  EXPECT_TRUE(raised) << "a report that could not be written passed for written";
}

}  // namespace
}  // namespace korva

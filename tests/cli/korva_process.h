// Runs the built korva program the way a user would, for end-to-end tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korva::test {

struct KorvaRun {
  int exitCode = -1;  // 128 + signal number when a signal ended it
  std::string out;
  std::string err;
};

// A korva process started in the background, for tests that signal it.
class KorvaProcess {
 public:
  // locale: "NAME=value" entries that replace the default LC_ALL=C.UTF-8.
  KorvaProcess(const std::vector<std::string>& args, const std::filesystem::path& workDir,
               const std::filesystem::path& tempDir, const std::vector<std::string>& locale = {});
  ~KorvaProcess();
  KorvaProcess(const KorvaProcess&) = delete;
  KorvaProcess& operator=(const KorvaProcess&) = delete;

  void Signal(int signal) const;
  // Waits for the end and collects the output; call once.
  KorvaRun Wait();

 private:
  int pid_ = -1;
  std::filesystem::path capture_;
};

// Runs korva with args in workDir, stdin from /dev/null, a fixed C.UTF-8
// locale and TMPDIR set to tempDir, so a test can see what the engine leaves
// in its temporary folder. A run that takes over a minute is killed.
KorvaRun RunKorva(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                  const std::filesystem::path& tempDir,
                  const std::vector<std::string>& locale = {});

}  // namespace korva::test

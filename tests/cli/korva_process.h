// Runs the built korva program the way a user would, for end-to-end tests.
#pragma once

#include <filesystem>
#include <functional>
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
  // stderrOnTerminal: standard error is a pseudo-terminal, so korva draws its
  // progress bar there (see WaitForTerminal); Wait's err is what it showed.
  KorvaProcess(const std::vector<std::string>& args, const std::filesystem::path& workDir,
               const std::filesystem::path& tempDir, const std::vector<std::string>& locale = {},
               bool stderrOnTerminal = false);
  ~KorvaProcess();
  KorvaProcess(const KorvaProcess&) = delete;
  KorvaProcess& operator=(const KorvaProcess&) = delete;

  void Signal(int signal) const;
  // Reads the terminal until ready(everything shown so far) holds; false when
  // korva closed it (or a minute passed) first.
  bool WaitForTerminal(const std::function<bool(const std::string&)>& ready);
  // Waits for the end and collects the output; call once.
  KorvaRun Wait();

 private:
  // Appends what the terminal has to show within timeoutMs; false at its end.
  bool ReadTerminal(int timeoutMs);

  int pid_ = -1;
  std::filesystem::path capture_;
  int terminal_ = -1;  // the pseudo-terminal's controlling side
  std::string shown_;
};

// Runs korva with args in workDir, stdin from /dev/null, a fixed C.UTF-8
// locale and TMPDIR set to tempDir, so a test can see what the engine leaves
// in its temporary folder. A run that takes over a minute is killed.
KorvaRun RunKorva(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                  const std::filesystem::path& tempDir,
                  const std::vector<std::string>& locale = {});

}  // namespace korva::test

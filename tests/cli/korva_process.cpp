/*
 * Starts the built korva binary as a child process for end-to-end tests and collects what it
 * printed. The constructor forks; the child points stdin at /dev/null, stdout at a capture file
 * and stderr at a capture file or a pseudo-terminal, then execs with a small fixed environment.
 * Wait drains the terminal, reaps the child, reads the captures and deletes the capture folder;
 * the destructor kills and reaps a child that nobody waited for. shown_ gathers terminal output
 * for both WaitForTerminal and Wait.
 */
#include "tests/cli/korva_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifndef KORVA_CLI_PATH
#error "KORVA_CLI_PATH must name the korva binary"
#endif

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because the stream yields end of input at
// once.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs only in the forked child and leaves through _exit, so the parent's exit handlers and copied
// stdio buffers never run here; 127 marks any setup or exec failure.
[[noreturn]] void ExecChild(const std::vector<std::string>& args, const fs::path& workDir,
                            const fs::path& outPath, const fs::path& errPath,
                            const std::vector<std::string>& environment) {
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // errPath may name a pseudo-terminal: no O_CREAT there.
  const int err =
      open(errPath.c_str(),
           O_WRONLY | O_NOCTTY | (fs::is_character_file(errPath) ? 0 : O_CREAT | O_TRUNC), 0600);
  // A failed open, redirection or chdir ends the child with 127 before korva starts.
  if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
      chdir(workDir.c_str()) != 0) {
    _exit(127);
  }
  // argv[0] is the binary's path; the other entries point into the caller's strings, which live
  // until execve replaces the process.
  std::vector<char*> argv;
  std::string program = KORVA_CLI_PATH;
  argv.push_back(program.data());
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // The child's environment is exactly these entries; nothing else is inherited from the test
  // process.
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  alarm(60);  // survives exec: a hanging korva dies of SIGALRM
  execve(program.c_str(), argv.data(), envp.data());
  _exit(127);
}

}  // namespace

KorvaProcess::KorvaProcess(const std::vector<std::string>& args, const fs::path& workDir,
                           const fs::path& tempDir, const std::vector<std::string>& locale,
                           bool stderrOnTerminal)
    // The captured streams live beside tempDir, never inside the folders under test.
    : capture_(tempDir.parent_path() / (tempDir.filename().string() + ".capture")) {
  fs::create_directories(capture_);
  const char* path = std::getenv("PATH");
  // PATH falls back to /usr/bin:/bin when the test process has none.
  std::vector<std::string> environment = {"PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                                          "TMPDIR=" + tempDir.string()};
  // Caller locale entries replace the C.UTF-8 default instead of adding to it.
  if (locale.empty()) environment.push_back("LC_ALL=C.UTF-8");
  environment.insert(environment.end(), locale.begin(), locale.end());
  fs::path errPath = capture_ / "stderr";
  if (stderrOnTerminal) {
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal; O_CLOEXEC keeps
    // this side out of korva after exec.
    terminal_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    // The child opens the terminal's other side by this name as its standard error.
    errPath = ptsname(terminal_);
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // The parent returns at once; the child never returns from ExecChild.
  if (pid_ == 0) ExecChild(args, workDir, capture_ / "stdout", errPath, environment);
}

bool KorvaProcess::ReadTerminal(int timeoutMs) {
  pollfd ready{terminal_, POLLIN, 0};
  // A timeout or poll failure counts as still open: true with nothing read.
  if (poll(&ready, 1, timeoutMs) <= 0) return true;
  char buffer[4096];
  const ssize_t got = read(terminal_, buffer, sizeof buffer);
  if (got == 0) return false;
  if (got < 0) return errno == EINTR;  // EIO once korva is gone
  shown_.append(buffer, static_cast<size_t>(got));
  return true;
}

bool KorvaProcess::WaitForTerminal(const std::function<bool(const std::string&)>& ready) {
  // 60,000 rounds of at most 1 ms each bound a quiet terminal to about a minute.
  for (int rounds = 0; rounds < 60000; ++rounds) {
    if (ready(shown_)) return true;
    // At the terminal's end, whatever was shown so far gets one last check.
    if (!ReadTerminal(1)) return ready(shown_);
  }
  return false;
}

KorvaProcess::~KorvaProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
}

void KorvaProcess::Signal(int signal) const {
  kill(pid_, signal);
}

KorvaRun KorvaProcess::Wait() {
  int status = 0;
  // Drained to its end (EIO once korva has exited): a full terminal would
  // block korva's writes.
  if (terminal_ >= 0) {
    while (ReadTerminal(100)) {
    }
  }
  // Retries when a signal interrupts the wait.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Marks the child reaped so the destructor neither kills nor waits again.
  pid_ = -1;
  KorvaRun run;
  // A death by SIGKILL, for example, gives 128 + 9 = 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = Slurp(capture_ / "stdout");
  if (terminal_ >= 0) {
    run.err = shown_;
    close(terminal_);
    terminal_ = -1;
  } else {
    run.err = Slurp(capture_ / "stderr");
  }
  std::error_code ignored;
  // Errors are ignored: the folder only holds this run's captures.
  fs::remove_all(capture_, ignored);
  return run;
}

KorvaRun RunKorva(const std::vector<std::string>& args, const fs::path& workDir,
                  const fs::path& tempDir, const std::vector<std::string>& locale) {
  return KorvaProcess(args, workDir, tempDir, locale).Wait();
}

}  // namespace korva::test

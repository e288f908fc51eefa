/*
 * Runs outside programs as child processes through posix_spawnp: a long-lived node helper that
 * answers one line per file request, and one-shot gpsbabel runs judged only by their exit status.
 * Spawn wires the child's standard streams, Wait reaps it and turns its exit into a status, and
 * ReadLine reads one reply. FitSdkChecker's constructor must read "READY" from the helper before
 * Check sends anything, and any failed write or empty reply marks it unavailable for every later
 * call. The destructor closes the request stream first, so the helper sees end of input, and then
 * waits for it.
 */
#include "tests/damage/external_checks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace korva::test {
namespace {

// Spawns argv with the given descriptors as its standard input and output
// (-1 keeps the test's own); standard error goes to /dev/null when quiet.
pid_t Spawn(const std::vector<std::string>& args, int in, int out, bool quiet) {
  std::vector<char*> argv;
  // The strings in `args` outlive the spawn call, so these pointers stay valid for as long as
  // posix_spawnp needs them.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  if (quiet) {
    // Only standard error is silenced unless no output descriptor was given, in which case
    // standard output goes to /dev/null as well.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (out < 0)
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  // A failed spawn gives -1, which callers test as `pid > 0` or `pid_ < 0`.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  // A signal interrupting the wait is retried; any other error gives -1.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child killed by a signal also gives -1, the same as a failed wait, so only a normal exit of
  // 0 reads as success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadLine(FILE* from) {
  std::string line;
  // The newline is dropped, and end of input before any byte gives an empty string, which Check
  // takes to mean the helper stopped.
  for (int c; (c = std::fgetc(from)) != EOF && c != '\n';) line += static_cast<char>(c);
  return line;
}

}  // namespace

FitSdkChecker::FitSdkChecker(const std::filesystem::path& sdkRoot,
                             const std::filesystem::path& script) {
  if (!std::filesystem::exists(sdkRoot / "node_modules/@garmin/fitsdk/package.json")) {
    reason_ = "FIT JavaScript SDK not installed in " + sdkRoot.string();
    return;
  }
  // Ignoring SIGPIPE makes a write to a dead helper fail with an error instead of killing the test
  // process.
  std::signal(SIGPIPE, SIG_IGN);  // a helper that died must fail a check, not the test
  int toChild[2], fromChild[2];
  // Close-on-exec keeps the child from inheriting the parent's pipe ends; the dup2 onto
  // descriptors 0 and 1 still hands over its own ends. Without this the child would hold the write
  // end of its own input and never see end of input.
  if (pipe2(toChild, O_CLOEXEC) != 0) return;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  pid_ = Spawn({"node", script.string(), sdkRoot.string()}, toChild[0], fromChild[1], false);
  // The parent drops the child's ends so that reading `answers_` hits end of file once the helper
  // exits.
  close(toChild[0]);
  close(fromChild[1]);
  requests_ = fdopen(toChild[1], "w");
  answers_ = fdopen(fromChild[0], "r");
  if (pid_ < 0 || !requests_ || !answers_) {
    reason_ = "cannot start node";
    return;
  }
  // Blocks until the helper writes its first line.
  ready_ = ReadLine(answers_) == "READY";
  if (!ready_) reason_ = "node could not load the FIT JavaScript SDK";
}

FitSdkChecker::~FitSdkChecker() {
  if (requests_) std::fclose(requests_);  // end of input ends the helper
  if (answers_) std::fclose(answers_);
  if (pid_ > 0) Wait(pid_);
}

std::string FitSdkChecker::Check(const std::filesystem::path& file, bool readAll) {
  if (!ready_) return "FAIL " + reason_;
  // The request is "read <path>" with `readAll`, else the bare path, one per line; the flush sends
  // it before the reply is awaited.
  if (std::fprintf(requests_, "%s%s\n", readAll ? "read " : "", file.c_str()) < 0 ||
      std::fflush(requests_) != 0) {
    ready_ = false;
    reason_ = "node helper stopped";
    return "FAIL " + reason_;
  }
  std::string answer = ReadLine(answers_);
  // An empty reply means the helper closed its output; `ready_` becomes false, so later calls fail
  // at once without writing.
  if (answer.empty()) {
    ready_ = false;
    reason_ = "node helper stopped";
    return "FAIL " + reason_;
  }
  return answer;
}

bool GpsbabelAvailable() {
  const pid_t pid = Spawn({"gpsbabel", "-V"}, -1, -1, true);
  return pid > 0 && Wait(pid) == 0;
}

bool GpsbabelReads(const std::vector<std::filesystem::path>& files) {
  std::vector<std::string> args = {"gpsbabel", "-i", "garmin_fit"};
  for (const auto& f : files) {
    args.push_back("-f");
    args.push_back(f.string());
  }
  // The converted output is thrown away, since only gpsbabel's exit status is judged.
  for (const char* a : {"-o", "gpx", "-F", "/dev/null"}) args.push_back(a);
  const pid_t pid = Spawn(args, -1, -1, true);
  return pid > 0 && Wait(pid) == 0;
}

}  // namespace korva::test

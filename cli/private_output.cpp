/*
 * Gives the engine a delivery path inside a fresh folder in the temporary directory, then streams
 * the delivered file to standard output. Create makes the folder and path, the engine writes to
 * Path(), and CopyToStandardOutput opens the file, deletes the folder and copies from the
 * still-open descriptor. The folder moves with the object, and whichever object still holds a
 * non-empty folder_ removes it when destroyed.
 */
#include "cli/private_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "cli/stop_signal.h"
#include "cli/unique_fd.h"

namespace korva::cli {
namespace {

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  // An unset TMPDIR and an empty one both fall back to /tmp.
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// Loops because write may store fewer bytes than asked. EINTR retries the remaining range; any
// other error returns false and leaves errno for the caller's message.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

std::optional<PrivateOutput> PrivateOutput::Create(const std::string& fileName,
                                                   std::string& error) {
  std::string folder = TemporaryDirectory();
  if (folder.back() != '/') folder += '/';
  folder += "korva-XXXXXX";
  // mkdtemp replaces the XXXXXX inside folder's own buffer, so the error text names
  // TemporaryDirectory() instead of the half-built folder.
  if (::mkdtemp(folder.data()) == nullptr) {
    error =
        "cannot create a private folder in '" + TemporaryDirectory() + "': " + std::strerror(errno);
    return std::nullopt;
  }
  std::string path = folder + "/" + fileName;
  return PrivateOutput(std::move(folder), std::move(path));
}

PrivateOutput::PrivateOutput(std::string folder, std::string path)
    : folder_(std::move(folder)), path_(std::move(path)) {}

// Leaving other's folder_ empty makes its destructor's Remove do nothing, so a moved-from object
// never deletes the folder it handed on.
PrivateOutput::PrivateOutput(PrivateOutput&& other) noexcept
    : folder_(std::exchange(other.folder_, {})), path_(std::exchange(other.path_, {})) {}

PrivateOutput& PrivateOutput::operator=(PrivateOutput&& other) noexcept {
  if (this != &other) {
    // This object's own folder goes first so that taking over another one leaks nothing.
    Remove();
    folder_ = std::exchange(other.folder_, {});
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

PrivateOutput::~PrivateOutput() {
  Remove();
}

void PrivateOutput::Remove() {
  if (folder_.empty()) return;
  // With whatever else a failed delivery left in it; nobody else can enter
  // the folder, and remove_all does not follow links.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  // Clearing makes the destructor's later call do nothing once CopyToStandardOutput has already
  // removed the folder.
  folder_.clear();
}

bool PrivateOutput::CopyToStandardOutput(std::string& error) {
  UniqueFd in(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in) {
    error = "cannot open the repaired file: " + std::string(std::strerror(errno));
    return false;
  }
  // The open descriptor keeps the file's data readable after its name and folder are gone.
  Remove();
  std::fflush(stdout);
  std::vector<char> block(1 << 20);
  for (;;) {
    if (StopRequested()) return false;
    const ssize_t got = ::read(in.get(), block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = "cannot read the repaired file: " + std::string(std::strerror(errno));
      return false;
    }
    if (got == 0) return true;
    if (!WriteAll(STDOUT_FILENO, block.data(), static_cast<size_t>(got))) {
      error = "error writing to standard output: " + std::string(std::strerror(errno));
      return false;
    }
  }
}

}  // namespace korva::cli

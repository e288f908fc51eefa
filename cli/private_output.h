// `-o -`: the engine delivers into a folder of this process's own, and the
// repaired bytes go from there to standard output.
#pragma once

#include <optional>
#include <string>

namespace korva::cli {

class PrivateOutput {
 public:
  // Creates a folder only this user can enter (mkdtemp, mode 0700) in the
  // temporary directory ($TMPDIR, else /tmp); fileName is the name the
  // engine is to deliver to inside it. Empty with error set when it fails.
  static std::optional<PrivateOutput> Create(const std::string& fileName, std::string& error);

  PrivateOutput(PrivateOutput&& other) noexcept;
  PrivateOutput& operator=(PrivateOutput&& other) noexcept;
  PrivateOutput(const PrivateOutput&) = delete;
  PrivateOutput& operator=(const PrivateOutput&) = delete;
  // Removes the folder with everything in it.
  ~PrivateOutput();

  const std::string& Path() const { return path_; }

  // Copies the delivered file to standard output. The file and the folder are
  // removed before the first byte is written, so a reader that goes away
  // (SIGPIPE) leaves nothing behind. Stops early, returning false, on a stop
  // request or an error, with error set for the latter.
  bool CopyToStandardOutput(std::string& error);

 private:
  PrivateOutput(std::string folder, std::string path);
  void Remove();

  std::string folder_;
  std::string path_;
};

}  // namespace korva::cli

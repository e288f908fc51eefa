// Temporary folders and file helpers for tests; never touches the user's files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korva::test {

// A fresh folder under the system temporary directory, removed with its contents.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A fresh temporary folder that the engine uses as $TMPDIR while this lives;
// the previous value comes back afterwards.
class ScopedTempDirEnv {
 public:
  ScopedTempDirEnv();
  ~ScopedTempDirEnv();
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  std::optional<std::string> saved_;
  TemporaryDirectory dir_;
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// The shared corpus of real FIT files, when it is present beside the checkout.
std::optional<std::filesystem::path> CorpusDirectory();
// Every .fit file below the corpus folder, sorted; empty when there is no corpus.
std::vector<std::filesystem::path> CorpusFiles();

}  // namespace korva::test

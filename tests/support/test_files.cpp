/*
 * Creates temporary folders and removes them, points $TMPDIR at one for a scope, reads and writes
 * whole files as bytes, and lists corpus FIT files. ScopedTempDirEnv owns a TemporaryDirectory and
 * restores the saved TMPDIR in its destructor.
 */
#include "tests/support/test_files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace korva::test {

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (fs::temp_directory_path() / "korva-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX inside the buffer itself, so pattern ends up holding the created
  // path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ec;
  // Give the owner full access again so remove_all can enter folders a test made read-only; errors
  // go to ec, so the destructor never throws.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

ScopedTempDirEnv::ScopedTempDirEnv() {
  // An unset variable leaves saved_ empty, so the destructor unsets it again.
  if (const char* value = std::getenv("TMPDIR")) saved_ = value;
  setenv("TMPDIR", dir_.path().c_str(), 1);
}

ScopedTempDirEnv::~ScopedTempDirEnv() {
  if (saved_)
    setenv("TMPDIR", saved_->c_str(), 1);
  else
    unsetenv("TMPDIR");
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<fs::path> CorpusDirectory() {
  const char* configured = std::getenv("KORVA_CORPUS_DIR");
  // An empty value counts as no corpus.
  if (configured && *configured && fs::is_directory(configured)) return fs::path(configured);
  return std::nullopt;
}

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  const auto dir = CorpusDirectory();
  if (!dir) return files;
  for (const auto& entry : fs::recursive_directory_iterator(*dir)) {
    std::string ext = entry.path().extension().string();
    // Lowercasing lets ".FIT" match as well.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (entry.is_regular_file() && ext == ".fit") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace korva::test

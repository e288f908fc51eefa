// Runs a fuzz target over every saved input of the folders it is given, so
// that inputs found by fuzzing stay regression tests in every build. A folder
// that is missing or holds no input fails the run: a replay that replays
// nothing would pass whatever the engine does.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
    return 2;
  }
  size_t total = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    if (!fs::is_directory(argv[i], error)) {
      std::fprintf(stderr, "FAIL: %s is not a folder of saved inputs\n", argv[i]);
      return 1;
    }
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (name == "README.md" || name == "MANIFEST.tsv") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
      std::printf("%s\n", entry.path().c_str());
      std::fflush(stdout);
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++count;
    }
    if (count == 0) {
      std::fprintf(stderr, "FAIL: %s holds no saved input\n", argv[i]);
      return 1;
    }
    total += count;
  }
  std::printf("replayed %zu saved inputs\n", total);
  return 0;
}

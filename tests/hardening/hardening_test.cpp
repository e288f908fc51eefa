// The built programs and the engine library carry the hardening the build
// asked for: checked in the files themselves, as a packager's checker would.
#include <elf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/hardening/elf_facts.h"

namespace korva::test {
namespace {

struct Binary {
  std::string path;
  bool program;  // a program must be a PIE; the library is position independent anyway
};

// Lets gtest show a parameter as its path instead of raw bytes.
void PrintTo(const Binary& binary, std::ostream* out) {
  *out << binary.path;
}

std::vector<Binary> BuiltBinaries() {
  // The command-line program and engine library are always checked; the third program only when
  // the build defines its path.
  std::vector<Binary> binaries = {{KORVA_CLI_FILE, true}, {KORVA_ENGINE_FILE, false}};
#ifdef KORVA_FRONT_FILE
  binaries.push_back({KORVA_FRONT_FILE, true});
#endif
  return binaries;
}

// Functions whose checked variant (__name_chk) _FORTIFY_SOURCE can call.
bool IsFortifiable(const std::string& name) {
  // Compared with imported symbol names exactly, so versioned or prefixed spellings do not count.
  static const std::set<std::string> kNames = {
      "memcpy",   "memmove",  "memset",     "strcpy",   "strncpy",   "strcat",
      "read",     "pread64",  "snprintf",   "sprintf",  "vsnprintf", "fprintf",
      "printf",   "fgets",    "fread",      "realpath", "getcwd",    "readlink",
      "mbstowcs", "wcstombs", "strerror_r", "ptsname_r"};
  return kNames.contains(name);
}

class HardeningTest : public ::testing::TestWithParam<Binary> {};

TEST_P(HardeningTest, IsPositionIndependentWithReadOnlyRelocationsBoundNow) {
  const ElfFacts elf = ReadElfFacts(GetParam().path);
  // Both kinds must be ET_DYN; DF_1_PIE then tells a position-independent program from the shared
  // library.
  EXPECT_EQ(elf.type, ET_DYN);
  if (GetParam().program) {
    EXPECT_NE(elf.flags1 & DF_1_PIE, 0u) << "a program built as PIE";
  }
  EXPECT_TRUE(elf.hasRelroSegment) << "GNU_RELRO";
  // Either flag makes the loader resolve every symbol at load, so the RELRO region can be made
  // read-only.
  EXPECT_TRUE((elf.flags & DF_BIND_NOW) != 0 || (elf.flags1 & DF_1_NOW) != 0) << "BIND_NOW";
}

TEST_P(HardeningTest, HasAProtectedNonExecutableStack) {
  const ElfFacts elf = ReadElfFacts(GetParam().path);
  EXPECT_TRUE(elf.hasStackSegment);
  EXPECT_FALSE(elf.executableStack) << "GNU_STACK must not be executable";
  // The stack protector calls __stack_chk_fail on a smashed canary, so importing it shows the
  // protector was compiled in.
  EXPECT_TRUE(elf.imports.contains("__stack_chk_fail")) << "stack protector";
}

TEST_P(HardeningTest, CallsCheckedVariantsWhereItUsesFortifiableFunctions) {
  const ElfFacts elf = ReadElfFacts(GetParam().path);
  std::string fortifiable;
  bool fortified = false;
  for (const std::string& name : elf.imports) {
    if (IsFortifiable(name)) fortifiable += name + " ";
    // One checked import anywhere is enough; the test does not pair each unchecked function with
    // its checked variant.
    fortified = fortified ||
                (name.starts_with("__") && name.ends_with("_chk") && name != "__stack_chk_fail");
  }
  // A file importing none of the listed functions passes with no assertion.
  if (!fortifiable.empty()) {
    EXPECT_TRUE(fortified) << "only unchecked calls: " << fortifiable;
  }
}

#ifdef KORVA_EXPECT_CET
bool HasCetMarks(const ElfFacts& elf) {
  return (elf.x86Features & GNU_PROPERTY_X86_FEATURE_1_IBT) != 0 &&
         (elf.x86Features & GNU_PROPERTY_X86_FEATURE_1_SHSTK) != 0;
}

TEST(CetProperty, IsEmittedForTheProjectsOwnCode) {
  for (const char* object : {KORVA_CLI_OBJECT, KORVA_ENGINE_OBJECT})
    EXPECT_TRUE(HasCetMarks(ReadElfFacts(object))) << object;
}

// The linker keeps the mark only when every object has it, the C library's
// startup files included.
TEST_P(HardeningTest, MarksIndirectBranchTrackingAndShadowStack) {
  // Skips rather than fails, since a missing startup mark would fail every parameter.
  if (!HasCetMarks(ReadElfFacts(KORVA_STARTUP_OBJECT)))
    GTEST_SKIP() << KORVA_STARTUP_OBJECT << " has no CET mark, so no linked file can have one";
  EXPECT_TRUE(HasCetMarks(ReadElfFacts(GetParam().path)));
}
#endif

std::string TestName(const ::testing::TestParamInfo<Binary>& param) {
  std::string name;
  // Uses the text after the last slash, or the whole path when there is none, with
  // non-alphanumerics turned into underscores: "out/a-b.so" gives "a_b_so".
  for (const char c : param.param.path.substr(param.param.path.find_last_of('/') + 1))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(BuiltFiles, HardeningTest, ::testing::ValuesIn(BuiltBinaries()), TestName);

}  // namespace
}  // namespace korva::test

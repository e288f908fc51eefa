// What a built ELF file says about how it was hardened, read from its headers,
// dynamic section, GNU property note and dynamic symbol table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace korva::test {

struct ElfFacts {
  uint16_t type = 0;             // e_type: ET_EXEC, ET_DYN, ...
  bool hasRelroSegment = false;  // PT_GNU_RELRO
  bool hasStackSegment = false;  // PT_GNU_STACK
  bool executableStack = true;   // its PF_X, or no PT_GNU_STACK at all
  uint64_t flags = 0;            // DT_FLAGS
  uint64_t flags1 = 0;           // DT_FLAGS_1
  uint32_t x86Features = 0;      // GNU_PROPERTY_X86_FEATURE_1_AND (IBT, SHSTK)
  // Names of the dynamic symbols the file needs from elsewhere.
  std::set<std::string> imports;
};

// Reads a 64-bit little-endian ELF file (a linked file or an object file); throws
// std::runtime_error on anything it cannot read.
ElfFacts ReadElfFacts(const std::filesystem::path& path);

}  // namespace korva::test

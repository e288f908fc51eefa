/*
 * Reads a whole file into memory and pulls facts about its hardening out of its ELF structures.
 * ReadElfFacts checks the identification bytes, then walks the program headers. It hands the
 * dynamic segment to ReadDynamic and the property segment to ReadPropertyNotes, and finishes with
 * ReadSections for undefined dynamic symbols and, in object files, property notes. Every read goes
 * through Image, which bounds-checks and copies each structure, so a truncated or inconsistent
 * file ends in std::runtime_error. All readers fill the same ElfFacts.
 */
#include "tests/hardening/elf_facts.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace korva::test {
namespace {

// Holds every byte of the file; structures are copied out with memcpy rather than pointed into, so
// the buffer's alignment never matters.
class Image {
 public:
  explicit Image(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // A copy of the T at offset; throws when it does not lie inside the file.
  template <typename T>
  T At(uint64_t offset) const {
    // Written as a subtraction so a huge offset cannot wrap around: with 100 bytes, offset 98 and
    // a 4-byte T, 100 - 98 = 2 < 4, so it throws.
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T))
      throw std::runtime_error("ELF structure beyond the end of the file");
    T value;
    std::memcpy(&value, bytes_.data() + offset, sizeof(T));
    return value;
  }

  std::string StringAt(uint64_t offset) const {
    if (offset >= bytes_.size()) throw std::runtime_error("ELF string beyond the end");
    const char* start = bytes_.data() + offset;
    // strnlen stops at the end of the buffer, so a string with no terminator ends at the file's
    // last byte.
    return std::string(start, strnlen(start, bytes_.size() - offset));
  }

 private:
  std::vector<char> bytes_;
};

// Steps through whole Elf64_Dyn entries within the segment's file bytes until DT_NULL or the
// segment end; a later DT_FLAGS or DT_FLAGS_1 entry overwrites an earlier one.
void ReadDynamic(const Image& image, const Elf64_Phdr& segment, ElfFacts& facts) {
  for (uint64_t at = segment.p_offset;
       at + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz; at += sizeof(Elf64_Dyn)) {
    const auto entry = image.At<Elf64_Dyn>(at);
    if (entry.d_tag == DT_NULL) break;
    if (entry.d_tag == DT_FLAGS) facts.flags = entry.d_un.d_val;
    if (entry.d_tag == DT_FLAGS_1) facts.flags1 = entry.d_un.d_val;
  }
}

// Rounds up to a multiple: Align(13, 4) = 16 / 4 * 4 = 16, and Align(16, 4) stays 16. Callers here
// pass only 4 or 8.
uint64_t Align(uint64_t value, uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// Notes are 4-byte aligned in general, 8-byte where properties are kept.
void ReadPropertyNotes(const Image& image, uint64_t offset, uint64_t size, uint64_t align,
                       ElfFacts& facts) {
  // Any smaller alignment, 0 included, is treated as 4.
  const uint64_t alignment = align >= 8 ? 8 : 4;
  const uint64_t end = offset + size;
  for (uint64_t at = offset; at + sizeof(Elf64_Nhdr) <= end;) {
    const auto note = image.At<Elf64_Nhdr>(at);
    const uint64_t name = at + sizeof(Elf64_Nhdr);
    // Name and description each start at an aligned place within the notes.
    const uint64_t desc = offset + Align(name + note.n_namesz - offset, alignment);
    // The next note's place is computed before the type check, so skipped notes still advance.
    // E.g. offset 0, alignment 4, namesz 4: name at 12, desc at Align(16) = 16, and with descsz 16
    // the next note is at 32.
    at = offset + Align(desc + note.n_descsz - offset, alignment);
    if (note.n_type != NT_GNU_PROPERTY_TYPE_0 || image.StringAt(name) != "GNU") continue;
    // Each property is a 4-byte type, a 4-byte data size, then data padded to 8 bytes.
    for (uint64_t p = desc; p + 8 <= desc + note.n_descsz;) {
      const auto type = image.At<uint32_t>(p);
      const auto dataSize = image.At<uint32_t>(p + 4);
      if (type == GNU_PROPERTY_X86_FEATURE_1_AND && dataSize >= 4)
        facts.x86Features = image.At<uint32_t>(p + 8);
      // E.g. dataSize 4 moves 8 + 8 = 16 bytes on.
      p += 8 + Align(dataSize, 8);
    }
  }
}

// Sections: the dynamic symbols, and in an object file (which has no
// segments) the property note.
void ReadSections(const Image& image, const Elf64_Ehdr& header, ElfFacts& facts) {
  for (uint16_t i = 0; i < header.e_shnum; ++i) {
    const auto section = image.At<Elf64_Shdr>(header.e_shoff + uint64_t{i} * header.e_shentsize);
    // Only relocatable objects read notes here; linked files got theirs from PT_GNU_PROPERTY.
    if (section.sh_type == SHT_NOTE && header.e_type == ET_REL)
      ReadPropertyNotes(image, section.sh_offset, section.sh_size, section.sh_addralign, facts);
    if (section.sh_type != SHT_DYNSYM) continue;
    // A dynamic symbol table's sh_link names its string table section, and st_name is an offset
    // into it.
    const auto strings =
        image.At<Elf64_Shdr>(header.e_shoff + uint64_t{section.sh_link} * header.e_shentsize);
    for (uint64_t at = section.sh_offset;
         at + sizeof(Elf64_Sym) <= section.sh_offset + section.sh_size; at += sizeof(Elf64_Sym)) {
      const auto symbol = image.At<Elf64_Sym>(at);
      // Named undefined symbols are the imports; the set drops duplicates.
      if (symbol.st_shndx == SHN_UNDEF && symbol.st_name != 0)
        facts.imports.insert(image.StringAt(strings.sh_offset + symbol.st_name));
    }
  }
}

}  // namespace

ElfFacts ReadElfFacts(const std::filesystem::path& path) {
  const Image image(path);
  const auto header = image.At<Elf64_Ehdr>(0);
  // Structures are copied raw into Elf64 types with no byte swapping, hence only this class and
  // byte order are accepted.
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB)
    throw std::runtime_error(path.string() + " is not a 64-bit little-endian ELF file");

  ElfFacts facts;
  facts.type = header.e_type;
  for (uint16_t i = 0; i < header.e_phnum; ++i) {
    const auto segment = image.At<Elf64_Phdr>(header.e_phoff + uint64_t{i} * header.e_phentsize);
    switch (segment.p_type) {
      case PT_GNU_RELRO:
        facts.hasRelroSegment = true;
        break;
      case PT_GNU_STACK:
        facts.hasStackSegment = true;
        // Reached only with PT_GNU_STACK; otherwise executableStack keeps its default of true.
        facts.executableStack = (segment.p_flags & PF_X) != 0;
        break;
      case PT_DYNAMIC:
        ReadDynamic(image, segment, facts);
        break;
      case PT_GNU_PROPERTY:
        ReadPropertyNotes(image, segment.p_offset, segment.p_filesz, segment.p_align, facts);
        break;
      default:
        break;
    }
  }
  ReadSections(image, header, facts);
  return facts;
}

}  // namespace korva::test

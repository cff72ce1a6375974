/*
 * Copies one named section out of a library file on disk without loading the library. The ELF
 * header leads to the section header table, and that to the table of section names; the first
 * section named kResourceSectionName is read into the caller's string. A failed check or short
 * read on the way ends the search with false.
 */
#include "RS/ResourceSection.hpp"

#include "RS/Resources.hpp"

#include <elf.h>

#include <cstring>
#include <fstream>

namespace RSPlatform {

// Finds the resource section of a 64-bit little-endian ELF library file.
bool ReadResourceSection(const char* path, std::string& section)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    Elf64_Ehdr header{};
    // sectionAt steps through the table in strides of Elf64_Shdr, so the entry size must match,
    // and the name table's index must lie below e_shnum to stay inside the buffer.
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum)
        return false;
    std::string sectionHeaders(std::size_t(header.e_shnum) * sizeof(Elf64_Shdr), '\0');
    file.seekg(static_cast<std::streamoff>(header.e_shoff));
    if (!file.read(sectionHeaders.data(), static_cast<std::streamsize>(sectionHeaders.size())))
        return false;
    auto sectionAt = [&](std::size_t index) {
        Elf64_Shdr s{};
        std::memcpy(&s, sectionHeaders.data() + index * sizeof(Elf64_Shdr), sizeof s);
        return s;
    };
    const Elf64_Shdr names = sectionAt(header.e_shstrndx);
    std::string nameTable(names.sh_size, '\0');
    file.seekg(static_cast<std::streamoff>(names.sh_offset));
    if (!file.read(nameTable.data(), static_cast<std::streamsize>(nameTable.size())))
        return false;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = sectionAt(i);
        // sh_name is an offset into the name table; the string's own closing zero stops strcmp
        // even at the table's end.
        if (s.sh_name >= nameTable.size() || std::strcmp(nameTable.c_str() + s.sh_name, kResourceSectionName) != 0)
            continue;
        section.assign(s.sh_size, '\0');
        file.seekg(static_cast<std::streamoff>(s.sh_offset));
        return static_cast<bool>(file.read(section.data(), static_cast<std::streamsize>(section.size())));
    }
    return false;
}

}  // namespace RSPlatform

/*
 * Copies one named section out of a library file on disk by walking its headers: DOS header,
 * signature, file header, then the section table, whose entries are read one at a time until a
 * name equals kResourceSectionName. A file for another machine than AMD64 is refused before the
 * table is reached.
 */
#include "RS/ResourceSection.hpp"

#include "IO/NativeFiles.hpp"
#include "RS/Resources.hpp"

#include <windows.h>

#include <cstring>
#include <fstream>

namespace RSPlatform {

namespace {

// Fills value from an absolute offset; false when the file ends before the whole value is read.
template <typename T>
bool ReadAt(std::ifstream& file, std::streamoff offset, T& value)
{
    file.seekg(offset);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(&value), sizeof value));
}

}  // namespace

// Finds the resource section of a PE32+ library file.
bool ReadResourceSection(const char* path, std::string& section)
{
    std::ifstream file(IO::NativePath(path), std::ios::binary);
    if (!file)
        return false;
    IMAGE_DOS_HEADER dosHeader{};
    if (!ReadAt(file, 0, dosHeader) || dosHeader.e_magic != IMAGE_DOS_SIGNATURE || dosHeader.e_lfanew <= 0)
        return false;
    DWORD signature = 0;
    IMAGE_FILE_HEADER fileHeader{};
    if (!ReadAt(file, dosHeader.e_lfanew, signature) || signature != IMAGE_NT_SIGNATURE ||
        !ReadAt(file, dosHeader.e_lfanew + static_cast<std::streamoff>(sizeof signature), fileHeader) ||
        fileHeader.Machine != IMAGE_FILE_MACHINE_AMD64)
        return false;
    // The optional header's length is taken from the file header: with e_lfanew 128 and an
    // optional header of 240 bytes, the table starts at 128 + 4 + 20 + 240 = 392.
    const std::streamoff sections = dosHeader.e_lfanew + static_cast<std::streamoff>(sizeof signature + sizeof fileHeader) +
                                    fileHeader.SizeOfOptionalHeader;
    for (WORD i = 0; i < fileHeader.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER header{};
        if (!ReadAt(file, sections + static_cast<std::streamoff>(i * sizeof header), header))
            return false;
        // A name that fills all eight characters has no closing zero in the header, so the extra
        // byte supplies it for strcmp.
        char name[IMAGE_SIZEOF_SHORT_NAME + 1] = {};
        std::memcpy(name, header.Name, IMAGE_SIZEOF_SHORT_NAME);
        if (std::strcmp(name, kResourceSectionName) != 0)
            continue;
        // The file holds the section padded to the file alignment; its own size is the virtual one.
        const DWORD size = header.Misc.VirtualSize != 0 && header.Misc.VirtualSize < header.SizeOfRawData ? header.Misc.VirtualSize
                                                                                                            : header.SizeOfRawData;
        // With 0x1234 bytes of content padded to 0x1400, size is 0x1234, so no padding reaches the
        // caller.
        section.assign(size, '\0');
        file.seekg(header.PointerToRawData);
        return static_cast<bool>(file.read(section.data(), static_cast<std::streamsize>(section.size())));
    }
    return false;
}

}  // namespace RSPlatform

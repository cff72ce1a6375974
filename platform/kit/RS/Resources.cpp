/*
 * Turns a resource image into a map from type and id to data bytes and answers lookups from that
 * map. Both ways of opening end in ParseImage, which copies the entries' data, so the image may go
 * away once the module is open. A module lives until RSCloseModule deletes it, and the public
 * lookups hand out copies. Two atomic counters shared by all modules track open modules and handle
 * loads.
 */
#include "RS/Resources.hpp"

#include "RS/ResourceSection.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <utility>

// Image layout: "ORSC", UInt32 format 1, UInt32 entry count; then per entry UInt32 type,
// Int32 id, UInt32 data size and the data, padded to a multiple of 4. All little-endian.
struct ResourceModuleTag {
    std::map<std::pair<GSType, GSResID>, std::string> resources;
};

namespace {

std::atomic<Int32> openModules{0};
std::atomic<Int64> resourceLoads{0};

UInt32 ReadUInt32(const unsigned char* p)
{
    // Built byte by byte, so neither the alignment of p nor the byte order of the machine matters.
    return UInt32(p[0]) | (UInt32(p[1]) << 8) | (UInt32(p[2]) << 16) | (UInt32(p[3]) << 24);
}

GSResModule ParseImage(const unsigned char* image, std::size_t size)
{
    // The size test comes before the reads, which need the full 12-byte header.
    if (image == nullptr || size < 12 || std::memcmp(image, "ORSC", 4) != 0 || ReadUInt32(image + 4) != 1)
        return nullptr;
    auto* module = new (std::nothrow) ResourceModuleTag;
    if (module == nullptr)
        return nullptr;
    const UInt32 count = ReadUInt32(image + 8);
    std::size_t offset = 12;
    for (UInt32 i = 0; i < count; ++i) {
        // offset never exceeds size here, so the subtraction cannot wrap around; adding to offset
        // instead could overflow.
        if (size - offset < 12) {
            delete module;
            return nullptr;
        }
        const GSType type = ReadUInt32(image + offset);
        const auto id = static_cast<GSResID>(ReadUInt32(image + offset + 4));
        const UInt32 dataSize = ReadUInt32(image + offset + 8);
        offset += 12;
        if (size - offset < dataSize) {
            delete module;
            return nullptr;
        }
        // When a type and id pair occurs twice, the later entry replaces the earlier one.
        module->resources[{type, id}] = std::string(reinterpret_cast<const char*>(image + offset), dataSize);
        // Skips the padding as well: 5 data bytes advance the offset by 8.
        offset += (dataSize + 3u) & ~std::size_t(3);
        // The last entry may lack its padding. Clamping keeps offset within size, which the
        // subtractions above rely on.
        if (offset > size)
            offset = size;
    }
    ++openModules;
    return module;
}

const std::string* FindResource(GSResModule module, GSType type, GSResID id)
{
    if (module == nullptr)
        return nullptr;
    // The pointer handed out points into the module's map and dies with the module.
    auto found = module->resources.find({type, id});
    return found == module->resources.end() ? nullptr : &found->second;
}

}  // namespace

GSResModule RSOpenModuleFromImage(const void* image, USize size)
{
    return ParseImage(static_cast<const unsigned char*>(image), size);
}

GSResModule RSOpenModuleFromFile(const char* libraryPath)
{
    std::string section;
    if (libraryPath == nullptr || !RSPlatform::ReadResourceSection(libraryPath, section))
        return nullptr;
    return ParseImage(reinterpret_cast<const unsigned char*>(section.data()), section.size());
}

void RSCloseModule(GSResModule module)
{
    if (module == nullptr)
        return;
    delete module;
    --openModules;
}

Int32 RSGetOpenModuleCount()
{
    return openModules.load();
}

Int64 RSGetLoadCount()
{
    return resourceLoads.load();
}

GSHandle RSLoadResource_ParamAdapter(GSType resourceType, GSResModule module, GSResID resourceId)
{
    // Counted before the lookup, so a load that finds nothing counts too.
    ++resourceLoads;
    const std::string* data = FindResource(module, resourceType, resourceId);
    if (data == nullptr)
        return nullptr;
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(data->size()), 0, 0);
    if (handle != nullptr && !data->empty())
        std::memcpy(*handle, data->data(), data->size());
    return handle;
}

bool RSGetIndString_ParamAdapter(GS::UniString* text, GSResID resourceId, Int32 index, GSResModule module)
{
    const std::string* data = FindResource(module, MakeFourCharCode("STRS"), resourceId);
    if (text == nullptr || data == nullptr || data->size() < 4 || index < 1)
        return false;
    const std::size_t count = ReadUInt32(reinterpret_cast<const unsigned char*>(data->data()));
    // A byte count larger than the data is cut back to what is there.
    const std::size_t end = std::min(data->size(), 4 + count);
    std::size_t start = 4;
    // An empty text takes up a number: in "a", "", "b" index 2 answers true with an empty string.
    for (Int32 current = 1; start < end; ++current) {
        const void* nul = std::memchr(data->data() + start, '\0', end - start);
        // A last text without its NUL runs to the end of the list.
        const std::size_t stop = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - data->data()) : end;
        if (current == index) {
            *text = GS::UniString(data->data() + start, static_cast<USize>(stop - start), CC_UTF8);
            return true;
        }
        start = stop + 1;
    }
    return false;
}

bool RSGetResourceData(GSResModule module, GSType resourceType, GSResID resourceId, std::string& data)
{
    const std::string* found = FindResource(module, resourceType, resourceId);
    if (found == nullptr)
        return false;
    data = *found;
    return true;
}

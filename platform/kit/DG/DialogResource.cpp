/*
 * Turns the raw bytes of dialog, help and icon resources into a DialogTemplate. ReadDialogTemplate
 * checks the sizes first, then reads the header, title and items in sequence through a Reader,
 * fetching icon sizes on the way. Help texts are matched to the items last, and the result reaches
 * the caller only when the dialog itself was well formed.
 */
#include "DG/DialogResource.hpp"

#include <cstring>

namespace DG {

namespace {

// A little-endian cursor over data it only refers to. The reads don't check bounds, so Has must
// cover them beforehand.
class Reader {
public:
    explicit Reader(const std::string& data) : data_(data) {}

    bool Has(std::size_t bytes) const { return data_.size() - offset_ >= bytes; }
    UInt16 U16()
    {
        const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + offset_);
        offset_ += 2;
        return static_cast<UInt16>(p[0] | (p[1] << 8));
    }
    Int16 I16() { return static_cast<Int16>(U16()); }
    UInt32 U32()
    {
        // The low half has to be read in its own statement: two U16 calls inside one expression
        // could run in either order.
        const UInt32 low = U16();
        return low | (UInt32(U16()) << 16);
    }
    std::string Bytes(std::size_t count)
    {
        std::string bytes = data_.substr(offset_, count);
        offset_ += count;
        return bytes;
    }

private:
    const std::string& data_;
    std::size_t offset_ = 0;
};

std::vector<GS::UniString> ReadStringList(const std::string& data)
{
    std::vector<GS::UniString> texts;
    if (data.size() < 4)
        return texts;
    Reader reader(data);
    // The stored count is capped by the bytes present, so an overlong count can't lead past the
    // data.
    const std::size_t end = std::min<std::size_t>(data.size(), 4 + reader.U32());
    std::size_t start = 4;
    while (start < end) {
        const void* nul = std::memchr(data.data() + start, '\0', end - start);
        const std::size_t stop = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - data.data()) : end;
        texts.emplace_back(data.data() + start, static_cast<USize>(stop - start), CC_UTF8);
        // Steps over the NUL. Text bytes "A", NUL, NUL, "B", NUL give three texts, "A", an empty
        // one and "B"; the final NUL adds no fourth.
        start = stop + 1;
    }
    return texts;
}

IconInfo ReadIcon(GSResModule module, Int32 id)
{
    IconInfo icon;
    icon.id = id;
    std::string data;
    // ReadPngSize leaves its outputs alone on failure, so a missing or unreadable image keeps the
    // size 0.
    if (RSGetResourceData(module, kIconResourceType, id, data))
        ReadPngSize(data, icon.width, icon.height);
    if (RSGetResourceData(module, kDoubleResolutionIconResourceType, id, data))
        ReadPngSize(data, icon.doubleWidth, icon.doubleHeight);
    return icon;
}

}  // namespace

bool ReadPngSize(const std::string& data, UInt32& width, UInt32& height)
{
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width and height big-endian.
    if (data.size() < 24 || std::memcmp(data.data(), kSignature, sizeof kSignature) != 0 || data.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores integers big-endian, unlike the dialog data: bytes 0, 0, 1, 0 make 256.
    auto bigEndian = [&data](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
        return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]);
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

bool ReadDialogTemplate(GSResModule dialogModule, GSResID resId, GSResModule iconModule, DialogTemplate& dialog)
{
    std::string data;
    if (!RSGetResourceData(dialogModule, kDialogResourceType, resId, data))
        return false;
    Reader reader(data);
    // The 4-byte count plus five 2-byte header fields.
    if (!reader.Has(14))
        return false;
    const UInt32 byteCount = reader.U32();
    if (byteCount != data.size() - 4)
        return false;
    DialogTemplate read;
    read.kind = static_cast<PanelKind>(reader.U16());
    read.width = reader.I16();
    read.height = reader.I16();
    const UInt16 itemCount = reader.U16();
    const UInt16 titleBytes = reader.U16();
    // This one check covers the title and every 16-byte item, so the loop below needs none. A
    // 5-byte title and two items need 37 more bytes.
    if (!reader.Has(titleBytes + std::size_t(itemCount) * 16))
        return false;
    read.title = GS::UniString(reader.Bytes(titleBytes), CC_UTF8);
    for (UInt16 i = 0; i < itemCount; ++i) {
        ItemTemplate item;
        item.kind = static_cast<ItemKind>(reader.U16());
        item.rect.x = reader.I16();
        item.rect.y = reader.I16();
        item.rect.width = reader.I16();
        item.rect.height = reader.I16();
        // Skips the unused field to keep the cursor aligned with the icon id.
        reader.U16();
        const auto iconId = static_cast<Int32>(reader.U32());
        if (item.kind == ItemKind::IconButton)
            item.icon = ReadIcon(iconModule, iconId);
        read.items.push_back(std::move(item));
    }

    // Reuses the buffer the reader refers to, which is fine only because the reader is finished by
    // now.
    if (RSGetResourceData(dialogModule, kDialogHelpResourceType, resId, data)) {
        const std::vector<GS::UniString> texts = ReadStringList(data);
        if (!texts.empty())
            read.helpAnchor = texts[0];
        // An item gets its texts only when both are there: five texts serve two items, four serve
        // just the first.
        for (std::size_t i = 0; i < read.items.size() && 2 + 2 * i < texts.size(); ++i) {
            read.items[i].tooltip = texts[1 + 2 * i];
            read.items[i].helpAnchor = texts[2 + 2 * i];
        }
    }
    dialog = std::move(read);
    return true;
}

}  // namespace DG

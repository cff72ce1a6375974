/*
 * Connects the palette to the host's registry of modeless windows. RegisterPalette hands over a
 * number derived from the palette's identifier, the identifier itself and the callback, through
 * which the host's messages then arrive. The callback reaches the window through PaletteHolder
 * once HasPalette has answered true, or through GetPalette, which may create it.
 */
#include "Src/Palette/Palette.hpp"

#include "HostOperations.hpp"
#include "Src/Palette/OmbravoPalette.hpp"

namespace {
constexpr UInt32 kPaletteFlags = 0x3F7;
}

UInt32 PaletteReferenceId(const GS::Guid& paletteGuid)
{
    const API_Guid guid = GSGuid2APIGuid(paletteGuid);
    const auto& d4 = guid.clock_seq_and_node;
    const UInt32 word0 = guid.time_low;
    // The earlier field is the low half, as on a little-endian machine: time_mid 0x1234 with
    // time_hi_and_version 0xABCD gives 0xABCD1234.
    const UInt32 word1 = UInt32(guid.time_mid) | (UInt32(guid.time_hi_and_version) << 16);
    const UInt32 word2 = UInt32(d4[0]) | (UInt32(d4[1]) << 8) | (UInt32(d4[2]) << 16) | (UInt32(d4[3]) << 24);
    const UInt32 word3 = UInt32(d4[4]) | (UInt32(d4[5]) << 8) | (UInt32(d4[6]) << 16) | (UInt32(d4[7]) << 24);
    return word0 + word1 + word2 + word3;
}

GSErrCode RegisterPalette()
{
    const API_Guid guid = GSGuid2APIGuid(PaletteGuid);
    return HostPaletteRegister(static_cast<Int32>(PaletteReferenceId(PaletteGuid)), PaletteControlCallback, kPaletteFlags,
                               &guid);
}

GSErrCode PaletteControlCallback(Int32 /*referenceId*/, Int32 message, UInt8* answer)
{
    // Only an explicit open makes the palette; every other message leaves a missing one missing.
    switch (message) {
        case API_PaletteMessage_CloseForWork:
            if (HasPalette())
                HidePalette(*PaletteHolder);
            break;
        case API_PaletteMessage_HideForWork:
            if (HasPalette() && PaletteHolder->IsVisible())
                HidePalette(*PaletteHolder);
            break;
        case API_PaletteMessage_ShowAfterWork:
            if (HasPalette() && !PaletteHolder->IsVisible())
                ShowPalette(*PaletteHolder);
            break;
        case API_PaletteMessage_Open:
            if (OmbravoPalette* palette = GetPalette(); palette != nullptr)
                ShowPalette(*palette);
            break;
        case API_PaletteMessage_IsVisible:
            // The conditional operator binds last, so a palette that was not made answers 0
            // without the empty holder being dereferenced.
            if (answer != nullptr)
                *answer = HasPalette() && PaletteHolder->IsVisible() ? 1 : 0;
            break;
        default:
            break;
    }
    return NoError;
}

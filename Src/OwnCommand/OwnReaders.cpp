/*
 * Moves optional request members and texts into host records. The readers answer false for a
 * member that does not read, so a caller can keep its default.
 */
#include "Src/OwnCommand/OwnReaders.hpp"

#include <algorithm>

namespace Ombravo {

// The message is not cleared here, so it must come in empty for a caller to tell an absent colour
// from a bad one. The colour is assigned only after every check has passed.
bool ReadColorField(const GS::ObjectState& parameters, const char* member, API_RGBColor& colour, GS::UniString& message)
{
    GS::ObjectState colourObject;
    if (!parameters.Get(member, colourObject))
        return false;
    double channels[3] = {0.0, 0.0, 0.0};
    const char* names[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        if (!colourObject.Get(names[i], channels[i])) {
            message = GS::UniString(member) + " needs all three of red, green and blue.";
            return false;
        }
    }
    for (double channel : channels) {
        // Negated so that NaN, which fails both comparisons, is refused too.
        if (!(channel >= 0.0 && channel <= 1.0)) {
            message = GS::UniString(member) + " takes 0 to 1 for each channel, not 0 to 255.";
            return false;
        }
    }
    colour.f_red = channels[0];
    colour.f_green = channels[1];
    colour.f_blue = channels[2];
    return true;
}

bool ReadIntField(const GS::ObjectState& parameters, const char* member, Int32& value)
{
    return parameters.Get(member, value);
}

bool ReadAttributeIndexField(const GS::ObjectState& parameters, const char* member, API_AttributeIndex& index)
{
    return parameters.Get(member, index);
}

bool ReadShortField(const GS::ObjectState& parameters, const char* member, Int16& value)
{
    Int32 wide = 0;
    if (!parameters.Get(member, wide))
        return false;
    // Wraps instead of clamping: 70000 becomes 4464, and 65535 becomes -1.
    value = static_cast<Int16>(static_cast<UInt16>(static_cast<UInt32>(wide) & 0xFFFFu));
    return true;
}

void SetAttributeHeaderName(const GS::UniString& name, API_Attr_Head& header, GS::UniString& keeper)
{
    name.CopyToCharBuffer(header.name, sizeof header.name, CC_Default);
    keeper = name;
    // The header points at the keeper, not at name, so the keeper must also stay unchanged while
    // the header is in use.
    header.uniStringNamePtr = &keeper;
}

void CopyToUniCharBuffer(const GS::UniString& text, API_UniCharBuffer256& buffer)
{
    // Leaves the last unit for the terminator: of 300 units, 255 are copied and the zero lands at
    // index 255.
    const std::size_t units = std::min<std::size_t>(text.GetLength(), 255);
    std::copy_n(text.ToUStr(), units, buffer);
    buffer[units] = u'\0';
}

}  // namespace Ombravo

/*
 * Copies text members of a request into fixed-size buffers of host records. The public readers fix
 * the buffer size and leave the work to two helpers: CopyUniText for UTF-16 buffers and
 * CopyConvertedText for 8-bit ones.
 */
#include "Vexal/Framework/TextBufferReaders.hpp"

#include "GSRoot/CH.hpp"

#include <algorithm>
#include <string>

namespace {

// Size is deduced from the array, so the limit cannot drift from the buffer.
template <std::size_t Size>
bool CopyUniText(const GS::ObjectState& object, const GS::String& memberName, char16_t (&buffer)[Size])
{
    GS::UniString text;
    if (!object.Get(memberName, text))
        return false;
    // The last unit is kept for the terminator. With Size 32, a text of 32 units is cut to 31, or
    // to 30 when unit 30 is a high surrogate.
    constexpr std::size_t kLastUnit = Size - 1;
    std::size_t units = std::min<std::size_t>(text.GetLength(), kLastUnit);
    // A high surrogate whose partner did not fit would leave half a character behind.
    if (units < text.GetLength() && units > 0 && text[static_cast<UIndex>(units - 1)] >= 0xD800 && text[static_cast<UIndex>(units - 1)] <= 0xDBFF)
        --units;
    // Clearing the whole buffer supplies the terminator and removes the remains of a longer
    // earlier text.
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    std::copy_n(text.ToUStr(), units, buffer);
    return true;
}

}  // namespace

bool GetStringFieldAsUniCharBuffer256(const GS::ObjectState& object, const GS::String& memberName, API_UniCharBuffer256& buffer)
{
    return CopyUniText(object, memberName, buffer);
}

bool GetStringFieldAsUniCharBuffer128(const GS::ObjectState& object, const GS::String& memberName, API_UniCharBuffer128& buffer)
{
    return CopyUniText(object, memberName, buffer);
}

bool GetStringFieldAsUniCharBuffer32(const GS::ObjectState& object, const GS::String& memberName, API_UniCharBuffer32& buffer)
{
    return CopyUniText(object, memberName, buffer);
}

namespace {

bool CopyConvertedText(const GS::ObjectState& object, const GS::String& memberName, char* buffer, Int32 bufferSize)
{
    GS::UniString text;
    if (!object.Get(memberName, text))
        return false;
    const std::string converted = text.ToCStr(CC_Default);
    // bufferSize is the full array size, terminator included.
    CHTruncate(converted.c_str(), buffer, bufferSize, CC_Default);
    return true;
}

}  // namespace

bool GetStringFieldAsCharBuffer128(const GS::ObjectState& object, const GS::String& memberName, char (&buffer)[128])
{
    return CopyConvertedText(object, memberName, buffer, static_cast<Int32>(sizeof buffer));
}

bool GetStringFieldAsCharBuffer256(const GS::ObjectState& object, const GS::String& memberName, char (&buffer)[256])
{
    return CopyConvertedText(object, memberName, buffer, static_cast<Int32>(sizeof buffer));
}

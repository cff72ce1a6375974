/*
 * Converts between UTF-8 and UTF-16 and carries out the text operations of UniString on its stored
 * units. 8-bit input goes through Decode to Utf8ToUtf16; output reads the units back with
 * NextCodePoint and AppendUtf8, either whole or bounded by CopyToCharBuffer. Both character codes
 * lead to the same conversion, so the charCode argument does not change the result. Substrings,
 * comparison, search and hash work on units rather than characters, so a character above U+FFFF
 * counts as two.
 */
#include "GSRoot/UniString.hpp"

#include <algorithm>
#include <cstring>

namespace GS {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        // The 20 bits left are shared between two surrogates: U+1F600 leaves 0xF600, whose upper
        // part 0x3D gives 0xD83D and lower ten bits 0x200 give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Number of UTF-8 bytes that encode one code point.
std::size_t Utf8Length(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // The lead byte takes the top bits and each further byte six more: U+00E9 becomes C3 A9.
        // The branch limits must agree with Utf8Length, which CopyToCharBuffer relies on to
        // measure before it appends.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads one code point of UTF-16 text at index i and advances i; lone surrogates give U+FFFD.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i)
{
    const char16_t unit = text[i++];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A unit that is not a low surrogate is left unread, so it is decoded on its own next
        // time.
        if (i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
            const char16_t low = text[i++];
            return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        }
        return kReplacement;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return kReplacement;
    return unit;
}

// Both 8-bit codes of this host are UTF-8; each keeps its own entry point so that callers
// name the code they mean.
std::u16string DecodeDefaultCode(std::string_view bytes) { return Utf8ToUtf16(bytes); }
std::u16string DecodeUtf8Code(std::string_view bytes) { return Utf8ToUtf16(bytes); }

std::u16string Decode(std::string_view bytes, GSCharCode charCode)
{
    return charCode == CC_UTF8 ? DecodeUtf8Code(bytes) : DecodeDefaultCode(bytes);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        // Smallest code point that needs this many bytes; a longer spelling of a smaller one is
        // refused, so C0 80 does not decode to NUL.
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, is replaced singly and
            // decoding resumes at the next byte.
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= extra && i + j < n; ++j) {
            const auto cont = static_cast<unsigned char>(utf8[i + j]);
            if ((cont & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (cont & 0x3F);
        }
        // j stays at or below extra when the text ended or a byte was no continuation. That byte
        // is not skipped: E2 82 41 stops with j at 2, giving one U+FFFD and then "A".
        if (j <= extra || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(static_cast<char16_t>(kReplacement));
            i += j;  // skip the lead and the continuation bytes that belonged to it
            continue;
        }
        AppendUtf16(out, cp);
        i += extra + 1;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    std::size_t i = 0;
    while (i < utf16.size())
        AppendUtf8(out, NextCodePoint(utf16, i));
    return out;
}

UniString::UniString(const char* text, GSCharCode charCode)
    : units_(text != nullptr ? Decode(std::string_view(text), charCode) : std::u16string())
{
}

// The count decides the length, so NUL bytes inside the text are kept, unlike in the constructor
// above.
UniString::UniString(const char* bytes, USize byteCount, GSCharCode charCode)
    : units_(bytes != nullptr ? Decode(std::string_view(bytes, byteCount), charCode) : std::u16string())
{
}

UniString::UniString(std::string_view text, GSCharCode charCode) : units_(Decode(text, charCode)) {}

UniString::UniString(const char16_t* text) : units_(text != nullptr ? std::u16string(text) : std::u16string()) {}

std::string UniString::ToCStr(GSCharCode /*charCode*/) const
{
    return Utf16ToUtf8(units_);
}

USize UniString::CopyToCharBuffer(char* buffer, USize bufferSize, GSCharCode /*charCode*/) const
{
    // A size of zero has to leave here, because bufferSize - 1 below would wrap to a huge limit.
    if (buffer == nullptr || bufferSize == 0)
        return 0;
    std::string encoded;
    std::size_t i = 0;
    while (i < units_.size()) {
        std::size_t next = i;
        const char32_t cp = NextCodePoint(units_, next);
        // Stops at the first character that does not fit, so the result is a true prefix: "aéé" in
        // 4 bytes gives "aé", 3 bytes, since another two would take the terminator's place.
        if (encoded.size() + Utf8Length(cp) > bufferSize - 1)
            break;
        AppendUtf8(encoded, cp);
        i = next;
    }
    std::memcpy(buffer, encoded.data(), encoded.size());
    buffer[encoded.size()] = '\0';
    return static_cast<USize>(encoded.size());
}

UniString UniString::GetSubstring(UIndex from, USize length) const
{
    // substr throws for a start past the end, so that case answers empty text; a length reaching
    // too far is simply cut.
    if (from >= units_.size())
        return {};
    return UniString(units_.substr(from, length));
}

namespace {

char16_t FoldCase(char16_t unit)
{
    // Folds to lower case. U+00D7 is the multiplication sign, which sits among the capitals but
    // has no lower case.
    if ((unit >= u'A' && unit <= u'Z') || (unit >= 0x00C0 && unit <= 0x00DE && unit != 0x00D7))
        return static_cast<char16_t>(unit + 0x20);
    if (unit >= 0x0391 && unit <= 0x03AB && unit != 0x03A2)
        return static_cast<char16_t>(unit + 0x20);
    if (unit >= 0x0410 && unit <= 0x042F)
        return static_cast<char16_t>(unit + 0x20);
    // These Cyrillic capitals lie 0x50 below their small letters, not 0x20: U+0401 becomes U+0451.
    if (unit >= 0x0400 && unit <= 0x040F)
        return static_cast<char16_t>(unit + 0x50);
    return unit;
}

}  // namespace

UniString::CompareResult UniString::Compare(const UniString& other, CaseComparison caseComparison) const
{
    const std::size_t length = std::min(units_.size(), other.units_.size());
    for (std::size_t i = 0; i < length; ++i) {
        char16_t a = units_[i];
        char16_t b = other.units_[i];
        // Folding to lower case also settles the order against signs: "_" (0x5F) comes after "A"
        // (0x41) when case counts, but before the folded "a" (0x61).
        if (caseComparison == CaseInsensitive) {
            a = FoldCase(a);
            b = FoldCase(b);
        }
        if (a != b)
            return a < b ? CompareResult::Less : CompareResult::Greater;
    }
    // One text begins with the other, so the shorter comes first: "ab" before "abc".
    if (units_.size() == other.units_.size())
        return CompareResult::Equal;
    return units_.size() < other.units_.size() ? CompareResult::Less : CompareResult::Greater;
}

bool UniString::BeginsWith(const UniString& prefix) const
{
    // compare cuts the range to the text's length, so a prefix longer than the text answers false
    // and an empty one true.
    return units_.compare(0, prefix.units_.size(), prefix.units_) == 0;
}

bool UniString::Contains(const UniString& part) const
{
    return units_.find(part.units_) != std::u16string::npos;
}

UInt32 UniString::GenerateHashValue() const
{
    // Unsigned arithmetic wraps at 32 bits, which is well defined. "ab" gives 97 * 65599 + 98 =
    // 6363201; another multiplier or start value would change every stored name.
    UInt32 hash = 0;
    for (char16_t unit : units_)
        hash = hash * 65599u + static_cast<UInt32>(unit);
    return hash;
}

}  // namespace GS

#include "Src/Commands/IfcTranslators.hpp"

namespace Ombravo {

namespace {

// The lower-case letter of an upper-case one, for the alphabets translator names are written in.
char16_t LowerCase(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7))
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x0178)
        return 0x00FF;
    if (c >= 0x0100 && c <= 0x017F && c != 0x0130 && c != 0x0131 && c != 0x0138 && c != 0x0149 && c != 0x017F) {
        // Latin Extended-A pairs: even upper, odd lower, but for the stretch 0x0139 to 0x0148 and
        // 0x0179 to 0x017E, where the upper case letter is the odd one.
        const bool oddUpper = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        const bool isUpper = oddUpper ? (c % 2 == 1) : (c % 2 == 0);
        return isUpper ? static_cast<char16_t>(c + 1) : c;
    }
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}

}  // namespace

GS::UniString TranslatorName(const API_IFCTranslatorIdentifier& translator)
{
    std::u16string name;
    for (std::size_t i = 0; i < std::size(translator.name) && translator.name[i] != 0; ++i)
        name.push_back(translator.name[i]);
    return GS::UniString(std::move(name));
}

bool SameNameIgnoringCase(const GS::UniString& a, const GS::UniString& b)
{
    if (a.GetLength() != b.GetLength())
        return false;
    for (UIndex i = 0; i < a.GetLength(); ++i)
        if (LowerCase(a[i]) != LowerCase(b[i]))
            return false;
    return true;
}

}  // namespace Ombravo

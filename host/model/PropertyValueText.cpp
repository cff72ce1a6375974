/*
 * Turns property values into display text and reads such text back, with both directions choosing
 * their path by the definition's collection type and then its value type. Reading first gathers
 * the signs and separators the caller's utils object supplies and passes them down through the
 * parsers; writing uses a fixed set of its own. Angles tie the two together: the writer runs each
 * candidate text through the angle parser and keeps one that gives back the same double, so a
 * change to degree parsing also changes what is written. Parsers report failure as an empty
 * optional, which the two public functions turn into APIERR_BADPARS while leaving the caller's
 * output as it was.
 */
#include "model/PropertyValueText.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HostModel {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Written between items with a space for readability; ListItems splits at the semicolon alone and
// trims, so "1;2" and "1; 2" read alike.
constexpr std::u16string_view kListSeparator = u"; ";

// AngleText divides by this factor and Radians multiplies by it. Both must use the same rounded
// constant, or exact read-back would fail.
constexpr double kDegree = kPi / 180.0;

// Radians of whole degrees and a fraction of one degree, each turned on its own: the fraction
// keeps digits that degrees near a full turn could not hold, so that every angle has a text in
// degrees that reads back as exactly that angle.
double Radians(double wholeDegrees, double fraction)
{
    return wholeDegrees * kDegree + fraction * kDegree;
}

double Radians(double degrees)
{
    // Truncation goes towards zero, so both parts share the sign: -30.25 splits into -30 and
    // -0.25, where floor would give -31 and 0.75.
    const double whole = std::trunc(degrees);
    return Radians(whole, degrees - whole);
}

// What the add-on lends for one parse.
struct Signs {
    // An empty sign means that the notation is not in use; the cutting and searching code below
    // tests for this before it matches.
    std::u16string degree, degreeVariant, minute, second, gradian, radian, north, south, east, west, digitGroup;
    char16_t decimal = u'.';
};

// Copies the signs into strings the result owns, so the views taken of them during a parse stay
// valid as long as the Signs object lives.
Signs SignsOf(const API_PropertyConversionUtilsInterface& utils)
{
    Signs signs;
    signs.degree = utils.GetDegreeSign().ToU16String();
    signs.degreeVariant = utils.GetDegreeSignVariant().ToU16String();
    signs.minute = utils.GetMinuteSign().ToU16String();
    signs.second = utils.GetSecondSign().ToU16String();
    signs.gradian = utils.GetGradianSign().ToU16String();
    signs.radian = utils.GetRadianSign().ToU16String();
    signs.north = utils.GetNorthSign().ToU16String();
    signs.south = utils.GetSouthSign().ToU16String();
    signs.east = utils.GetEastSign().ToU16String();
    signs.west = utils.GetWestSign().ToU16String();
    signs.decimal = utils.GetDecimalSeparator();
    signs.digitGroup = utils.GetDigitGroupSeparator().ToU16String();
    return signs;
}

// Returns a view into the caller's characters, which must outlive it. Spaces and tabs are cut;
// line breaks and no-break spaces stay and make a number unreadable.
std::u16string_view Trim(std::u16string_view text)
{
    const auto blank = [](char16_t unit) { return unit == u' ' || unit == u'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Cuts the sign off the end; false (text untouched) when the text does not end with it.
bool CutSuffix(std::u16string_view& text, std::u16string_view sign)
{
    // Every text ends with an empty string, so without this test an unused gradian sign would
    // match and turn plain degrees into gradians.
    if (sign.empty() || !text.ends_with(sign))
        return false;
    text = Trim(text.substr(0, text.size() - sign.size()));
    return true;
}

// The counterpart for the front: with "N" as the sign, "N 45 E" becomes "45 E". A failed cut
// leaves the text as it was, so callers can try one sign after another.
bool CutPrefix(std::u16string_view& text, std::u16string_view sign)
{
    if (sign.empty() || !text.starts_with(sign))
        return false;
    text = Trim(text.substr(sign.size()));
    return true;
}

// Accepts ASCII digits alone, which lets PlainNumber narrow them to char without loss.
bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// The number in the plain form the standard readers take: group separators between digits left
// out, the decimal separator as '.', a leading '+' dropped; none for any other character.
std::optional<std::string> PlainNumber(std::u16string_view text, const Signs& signs)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        const std::u16string_view rest = text.substr(at);
        // A group separator is dropped just between two digits, so with ',' the text "1,234.5"
        // becomes "1234.5", while "1,,2" and a trailing ',' fall through and are refused. The size
        // of the groups is not checked.
        if (!signs.digitGroup.empty() && rest.starts_with(signs.digitGroup) && !plain.empty() && IsDigit(static_cast<char16_t>(plain.back())) &&
            rest.size() > signs.digitGroup.size() && IsDigit(rest[signs.digitGroup.size()])) {
            at += signs.digitGroup.size();
            continue;
        }
        const char16_t unit = text[at++];
        // The decimal separator is the one the caller gave: with ',' the text "2,5" becomes "2.5",
        // and a '.' that is not a group separator is refused.
        if (unit == signs.decimal)
            plain += '.';
        else if (IsDigit(unit) || unit == u'+' || unit == u'-' || unit == u'e' || unit == u'E')
            plain += static_cast<char>(unit);
        else
            return std::nullopt;
    }
    // std::from_chars does not accept a leading plus sign.
    if (plain.starts_with('+'))
        plain.erase(0, 1);
    return plain;
}

std::optional<double> ReadReal(std::string_view plain)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The whole text has to be consumed, so "12-3" gives none instead of 12. A number too large
    // for a double comes back as an error and gives none too.
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> ParseReal(std::u16string_view text, const Signs& signs)
{
    const std::optional<std::string> plain = PlainNumber(Trim(text), signs);
    return plain ? ReadReal(*plain) : std::nullopt;
}

std::optional<Int32> ParseInteger(std::u16string_view text, const Signs& signs)
{
    const std::optional<std::string> plain = PlainNumber(Trim(text), signs);
    // Points and exponents are refused even for whole numbers, so "1.0" and "1e3" are no integers.
    if (!plain || plain->empty() || plain->find_first_not_of("-0123456789") != std::string::npos)
        return std::nullopt;
    Int32 value = 0;
    const auto [end, error] = std::from_chars(plain->data(), plain->data() + plain->size(), value);
    // A number outside the Int32 range, such as 3000000000, is refused, not clamped.
    if (error != std::errc() || end != plain->data() + plain->size())
        return std::nullopt;
    return value;
}

// Plain degrees in radians; a decimal text keeps its whole degrees and fraction apart.
std::optional<double> ParsePlainDegrees(std::u16string_view text, const Signs& signs)
{
    const std::optional<std::string> plain = PlainNumber(Trim(text), signs);
    if (!plain)
        return std::nullopt;
    // Digits before and after the point are not whole degrees and fraction once an exponent shifts
    // them, so such a text is read as one double and split afterwards.
    if (plain->find_first_of("eE") != std::string::npos) {
        const std::optional<double> degrees = ReadReal(*plain);
        return degrees ? std::optional<double>(Radians(*degrees)) : std::nullopt;
    }
    // The sign is taken from the text and put back at the end, because the whole part of "-0.5" is
    // 0 and could not carry it. This also keeps "-0" as negative zero.
    const bool negative = plain->starts_with('-');
    const std::string_view number = std::string_view(*plain).substr(negative ? 1 : 0);
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    // Refuses "", "-" and "."; one side of the point is enough, so ".5" and "5." are read.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    const std::optional<double> wholeDegrees = whole.empty() ? 0.0 : ReadReal(whole);
    // For "12.25" this reads "0.25"; without a fraction it reads "0.", which gives 0.
    const std::optional<double> part = ReadReal("0." + std::string(fraction));
    // The digit test catches what ReadReal would accept: after "--5" loses its first minus, the
    // whole part is "-5".
    if (!wholeDegrees || !part || whole.find_first_not_of("0123456789") != std::string_view::npos ||
        fraction.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const double radians = Radians(*wholeDegrees, *part);
    return negative ? -radians : radians;
}

// Degrees in radians, plain or with minutes and seconds; the sign of the degrees holds for the
// whole angle.
std::optional<double> ParseDegrees(std::u16string_view text, const Signs& signs)
{
    text = Trim(text);
    std::size_t degreeEnd = std::u16string_view::npos;
    std::size_t signLength = 0;
    // Finds whichever degree sign comes first. As npos is the largest value, a sign that does not
    // occur cannot win the comparison.
    for (const std::u16string& sign : {signs.degree, signs.degreeVariant})
        if (const std::size_t found = sign.empty() ? std::u16string_view::npos : text.find(sign); found < degreeEnd) {
            degreeEnd = found;
            signLength = sign.size();
        }
    // Without a degree sign the text has to be a plain number, so minutes or seconds on their own
    // are refused.
    if (degreeEnd == std::u16string_view::npos)
        return ParsePlainDegrees(text, signs);
    const std::optional<double> degrees = ParsePlainDegrees(text.substr(0, degreeEnd), signs);
    if (!degrees)
        return std::nullopt;
    double fraction = 0.0;  // of a degree
    std::u16string_view rest = Trim(text.substr(degreeEnd + signLength));
    // Minutes are looked for before seconds and either may be absent. Given seconds first, the
    // piece before the minute sign still contains the second sign and fails as a number.
    for (const auto& [sign, per] : {std::pair{std::u16string_view(signs.minute), 60.0}, std::pair{std::u16string_view(signs.second), 3600.0}}) {
        if (rest.empty())
            break;
        const std::size_t end = sign.empty() ? std::u16string_view::npos : rest.find(sign);
        if (end == std::u16string_view::npos)
            continue;
        const std::optional<double> part = ParseReal(rest.substr(0, end), signs);
        // Minutes and seconds carry no sign of their own; signbit also refuses "-0". There is no
        // upper limit, so 90 minutes count as 1.5 degrees.
        if (!part || *part < 0.0 || std::signbit(*part))
            return std::nullopt;
        // 30 minutes and 36 seconds add up to 30/60 + 36/3600 = 0.51 degrees.
        fraction += *part / per;
        rest = Trim(rest.substr(end + sign.size()));
    }
    // Anything left after the last sign, such as a number without a unit, makes the whole text
    // unreadable.
    if (!rest.empty())
        return std::nullopt;
    if (fraction == 0.0)
        return degrees;
    // Minus 10 degrees 30 minutes is -10.5, so the fraction moves away from zero. The test is
    // signbit and not "< 0" because minus 0 degrees 30 minutes has -0.0 as its degrees and must
    // give -0.5.
    return std::signbit(*degrees) ? *degrees - Radians(fraction) : *degrees + Radians(fraction);
}

// Radians, counter-clockwise from east.
std::optional<double> ParseAngle(std::u16string_view text, const Signs& signs)
{
    text = Trim(text);
    // The bearing is cut from a copy, so the full text is still there for the other notations when
    // it starts with neither north nor south.
    std::u16string_view bearing = text;
    const bool north = CutPrefix(bearing, signs.north);
    if (north || CutPrefix(bearing, signs.south)) {
        const bool east = CutSuffix(bearing, signs.east);
        // Once a north or south sign is found, the text must end in east or west; it does not fall
        // back to another notation.
        if (!east && !CutSuffix(bearing, signs.west))
            return std::nullopt;
        const std::optional<double> off = ParseDegrees(bearing, signs);
        // The deviation from the axis is limited to a quarter turn. The limit goes through the
        // same conversion as the text, so a plain "90" compares equal and is accepted.
        if (!off || *off < 0.0 || *off > Radians(90.0))
            return std::nullopt;
        const double axis = Radians(north ? 90.0 : 270.0);
        // North lies at 90 degrees and south at 270. North-east and south-west turn clockwise from
        // the axis, the other two counter-clockwise: N 30 E is 60, N 30 W is 120, S 30 W is 240
        // and S 30 E is 300.
        return north == east ? axis - *off : axis + *off;
    }
    std::u16string_view number = text;
    if (CutSuffix(number, signs.gradian)) {
        const std::optional<double> gradians = ParseReal(number, signs);
        // 200 gradians make a half turn, so 100 gradians give pi / 2.
        return gradians ? std::optional<double>(*gradians * kPi / 200.0) : std::nullopt;
    }
    if (CutSuffix(number, signs.radian))
        return ParseReal(number, signs);
    return ParseDegrees(text, signs);
}

std::u16string_view UnitOf(API_PropertyMeasureType measure)
{
    // An empty unit means that none is written or expected; that covers angles, which have their
    // own notation.
    switch (measure) {
        case API_PropertyLengthMeasureType: return u"m";
        case API_PropertyAreaMeasureType: return u"m\u00B2";
        case API_PropertyVolumeMeasureType: return u"m\u00B3";
        default: return u"";
    }
}

// The unit in plain digits, as a keyboard writes it.
std::u16string_view PlainUnitOf(API_PropertyMeasureType measure)
{
    // Length is absent because its unit has no raised digit and UnitOf already covers it.
    switch (measure) {
        case API_PropertyAreaMeasureType: return u"m2";
        case API_PropertyVolumeMeasureType: return u"m3";
        default: return u"";
    }
}

std::optional<API_Variant> ParseVariant(std::u16string_view text, const API_PropertyDefinition& definition, const Signs& signs)
{
    API_Variant variant{};
    // The result's type follows the definition, and the matching member is filled in below; an
    // undefined value type reaches the end and gives none.
    variant.type = definition.valueType;
    switch (definition.valueType) {
        case API_PropertyIntegerValueType: {
            const std::optional<Int32> value = ParseInteger(text, signs);
            if (!value)
                return std::nullopt;
            variant.intValue = *value;
            return variant;
        }
        case API_PropertyRealValueType: {
            std::u16string_view number = Trim(text);
            std::optional<double> value;
            if (definition.measureType == API_PropertyAngleMeasureType) {
                value = ParseAngle(number, signs);
            } else {
                // The unit is optional and at most one is cut: for an area "2.5", "2.5 m²" and
                // "2.5 m2" all give 2.5. No other unit is converted; "250 cm" for a length leaves
                // "250 c", which is refused and not taken as 250.
                if (!CutSuffix(number, UnitOf(definition.measureType)))
                    CutSuffix(number, PlainUnitOf(definition.measureType));
                value = ParseReal(number, signs);
            }
            if (!value)
                return std::nullopt;
            variant.doubleValue = *value;
            return variant;
        }
        // Text is taken as given, outer spaces included; items of a list arrive already trimmed by
        // ListItems.
        case API_PropertyStringValueType: variant.uniStringValue = GS::UniString(std::u16string(text)); return variant;
        case API_PropertyBooleanValueType: {
            std::string word;
            // Lowers ASCII letters so that "True", as VariantText writes it, matches. Other
            // characters become '?', since narrowing them could otherwise produce a matching
            // letter by chance.
            for (const char16_t unit : Trim(text))
                word += static_cast<char>(unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : (unit < 128 ? unit : u'?'));
            if (word != "true" && word != "false")
                return std::nullopt;
            variant.boolValue = word == "true";
            return variant;
        }
        case API_PropertyGuidValueType: {
            GS::Guid guid;
            if (!guid.ConvertFromString(GS::UniString(std::u16string(Trim(text))).ToUtf8().c_str()))
                return std::nullopt;
            variant.guidValue = GSGuid2APIGuid(guid);
            return variant;
        }
        case API_PropertyUndefinedValueType: break;
    }
    return std::nullopt;
}

std::optional<API_Variant> ParseChoice(std::u16string_view text, const API_PropertyDefinition& definition)
{
    text = Trim(text);
    // The comparison is exact, including case, and the first match wins if two values show the
    // same text. What is returned is the key, not the display text.
    for (const API_SingleEnumerationVariant& value : definition.possibleEnumValues)
        if (value.displayVariant.uniStringValue.ToU16String() == text)
            return value.keyVariant;
    return std::nullopt;
}

// The list's items: none for a text of nothing but spaces.
std::vector<std::u16string_view> ListItems(std::u16string_view text)
{
    std::vector<std::u16string_view> items;
    if (Trim(text).empty())
        return items;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u';', start);
        // Empty pieces are kept: "a;;b" gives three items and "a;" two. An empty item is a valid
        // text but fails as a number. The items are views into the given text.
        items.push_back(Trim(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start)));
        if (end == std::u16string_view::npos)
            return items;
        start = end + 1;
    }
}

std::u16string Ascii(std::string_view text)
{
    // Widens unit by unit, which is right for ASCII alone; the callers pass number texts.
    return std::u16string(text.begin(), text.end());
}

std::string Shortest(double value)
{
    char digits[64];
    // Without a format or precision, to_chars writes the fewest digits that read back as the same
    // double, independent of locale. It may choose an exponent, which the number parsers accept.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

// The signs of the host's own display texts.
const Signs& DisplaySigns()
{
    // Built once on first use. The signs not set here stay empty, so reading back with them
    // recognises no bearings, gradians, minutes or seconds, and the decimal separator is the
    // default '.'.
    static const Signs signs = [] {
        Signs own;
        own.degree = u"\u00B0";
        own.radian = u"R";
        return own;
    }();
    return signs;
}

bool ReadsBackAs(const std::string& degrees, double radians)
{
    const std::optional<double> read = ParseAngle(Ascii(degrees), DisplaySigns());
    // Negative zero equals zero in a comparison, so the sign bit is compared separately; otherwise
    // -0.0 could be written as "0".
    return read && *read == radians && std::signbit(*read) == std::signbit(radians);
}

// An angle in degrees, the shortest text that reads back as exactly that angle: the shortest
// degrees next to the computed ones, or else whole degrees with the fraction that makes up the
// rest. Should neither read back, the radians with the radian sign.
std::u16string AngleText(double radians)
{
    const double degrees = radians / kDegree;
    std::string best;
    // Dividing and multiplying back both round, so the quotient itself may not read back. Nine
    // doubles are tried, up to four steps to each side; of those that do read back the shortest
    // text wins, and the lowest candidate among equals.
    for (int step = -4; step <= 4; ++step) {
        double candidate = degrees;
        for (int i = 0; i < std::abs(step); ++i)
            candidate = std::nextafter(candidate, step < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
        const std::string text = Shortest(candidate);
        if (ReadsBackAs(text, radians) && (best.empty() || text.size() < best.size()))
            best = text;
    }
    // An infinity or NaN cannot be split into degrees and goes straight to the radian form.
    if (best.empty() && std::isfinite(radians)) {
        const double size = std::abs(radians);
        double whole = std::floor(size / kDegree);
        // The division can round up to the next whole number. For an angle just below 30 degrees
        // it may give 30, and the fraction would turn negative; stepping back to 29 leaves a
        // fraction just under 1.
        if (whole * kDegree > size)
            whole -= 1.0;
        const double fraction = (size - whole * kDegree) / kDegree;
        double candidate = fraction;
        // Tries the computed fraction and up to seven doubles below it, stopping at the first that
        // reads back.
        for (int step = 0; step < 8 && best.empty(); ++step, candidate = std::nextafter(candidate, 0.0)) {
            char digits[64];
            // Fixed notation is needed because the digits are appended to the whole degrees, where
            // an exponent would scale the entire number.
            const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, candidate, std::chars_format::fixed);
            const std::string fractionText(digits, written.ptr);
            // A fraction that comes out as "0" or "1" has no digits after a point to append; the
            // loop goes on with the next lower one.
            if (!fractionText.starts_with("0."))
                continue;
            std::string text = std::signbit(radians) ? "-" : "";
            // Copies from position 1 to skip the leading zero: "29" and "0.75" become "29.75".
            text.append(Shortest(whole)).append(fractionText, 1);
            if (ReadsBackAs(text, radians))
                best = text;
        }
    }
    // The degree sign is added after the read-back test without harm, as ParseDegrees hands the
    // part before it to the same plain reader.
    return best.empty() ? Ascii(Shortest(radians)) + u"R" : Ascii(best) + u"\u00B0";
}

std::optional<std::u16string> VariantText(const API_Variant& variant, const API_PropertyDefinition& definition)
{
    // The definition's value type decides which member is read, not the type stored in the
    // variant, so the two have to agree.
    switch (definition.valueType) {
        case API_PropertyIntegerValueType: return Ascii(std::to_string(variant.intValue));
        case API_PropertyRealValueType: {
            if (definition.measureType == API_PropertyAngleMeasureType)
                return AngleText(variant.doubleValue);
            const std::u16string_view unit = UnitOf(definition.measureType);
            // A length of 2.5 becomes "2.5 m"; without a unit the space is left out as well.
            return Ascii(Shortest(variant.doubleValue)) + (unit.empty() ? u"" : u" " + std::u16string(unit));
        }
        case API_PropertyStringValueType: return variant.uniStringValue.ToU16String();
        case API_PropertyBooleanValueType: return variant.boolValue ? u"True" : u"False";
        case API_PropertyGuidValueType: return APIGuidToString(variant.guidValue).ToU16String();
        case API_PropertyUndefinedValueType: break;
    }
    return std::nullopt;
}

std::u16string ChoiceText(const API_Variant& key, const API_PropertyDefinition& definition)
{
    for (const API_SingleEnumerationVariant& value : definition.possibleEnumValues)
        if (value.keyVariant.guidValue == key.guidValue)
            return value.displayVariant.uniStringValue.ToU16String();
    // A key that is not among the definition's values gives an empty text, not an error.
    return u"";
}

}  // namespace

GSErrCode PropertyValueToText(const API_PropertyDefinition& definition, const API_PropertyValue& value, GS::UniString& text)
{
    // The status is settled before the collection type is looked at, so a value that is not normal
    // gets its text even when the definition's collection is undefined.
    if (value.variantStatus == API_VariantStatusUserUndefined) {
        text = GS::UniString("Undefined");
        return NoError;
    }
    if (value.variantStatus != API_VariantStatusNormal) {
        text.Clear();
        return NoError;
    }
    // Collected apart from the output, so a failure midway through a list leaves the caller's text
    // unchanged.
    std::u16string written;
    switch (definition.collectionType) {
        case API_PropertySingleCollectionType: {
            const std::optional<std::u16string> single = VariantText(value.singleVariant, definition);
            if (!single)
                return APIERR_BADPARS;
            written = *single;
            break;
        }
        case API_PropertyListCollectionType:
            for (UIndex i = 0; i < value.listVariant.GetSize(); ++i) {
                const std::optional<std::u16string> item = VariantText(value.listVariant[i], definition);
                if (!item)
                    return APIERR_BADPARS;
                // The separator goes before each item but the first, giving "1; 2; 3"; an empty
                // list gives an empty text.
                written += (i == 0 ? std::u16string() : std::u16string(kListSeparator)) + *item;
            }
            break;
        case API_PropertySingleChoiceEnumerationCollectionType: written = ChoiceText(value.singleVariant, definition); break;
        case API_PropertyMultipleChoiceEnumerationCollectionType:
            for (UIndex i = 0; i < value.listVariant.GetSize(); ++i)
                written += (i == 0 ? std::u16string() : std::u16string(kListSeparator)) + ChoiceText(value.listVariant[i], definition);
            break;
        case API_PropertyUndefinedCollectionType: return APIERR_BADPARS;
    }
    text = GS::UniString(std::move(written));
    return NoError;
}

GSErrCode PropertyValueFromText(const GS::UniString& text, const API_PropertyConversionUtilsInterface& utils,
                                const API_PropertyDefinition& definition, API_PropertyValue& value)
{
    const Signs signs = SignsOf(utils);
    const std::u16string_view given = text.ToU16String();
    // Filled apart from the output and moved into it at the end, so a text that fails leaves the
    // caller's value untouched.
    API_PropertyValue parsed{};
    parsed.variantStatus = API_VariantStatusNormal;
    // Set for list values too, whose single variant holds no value but still carries the type.
    parsed.singleVariant.type = definition.valueType;
    switch (definition.collectionType) {
        case API_PropertySingleCollectionType: {
            const std::optional<API_Variant> single = ParseVariant(given, definition, signs);
            if (!single)
                return APIERR_BADPARS;
            parsed.singleVariant = *single;
            break;
        }
        case API_PropertyListCollectionType:
            // One unreadable item fails the whole list, while a blank text is a valid, empty list.
            for (const std::u16string_view item : ListItems(given)) {
                const std::optional<API_Variant> variant = ParseVariant(item, definition, signs);
                if (!variant)
                    return APIERR_BADPARS;
                parsed.listVariant.Push(*variant);
            }
            break;
        case API_PropertySingleChoiceEnumerationCollectionType: {
            const std::optional<API_Variant> key = ParseChoice(given, definition);
            if (!key)
                return APIERR_BADPARS;
            parsed.singleVariant = *key;
            break;
        }
        case API_PropertyMultipleChoiceEnumerationCollectionType:
            // The variants of a choice are keys, so the type is GUID here whatever the
            // definition's value type is.
            parsed.singleVariant.type = API_PropertyGuidValueType;
            for (const std::u16string_view item : ListItems(given)) {
                const std::optional<API_Variant> key = ParseChoice(item, definition);
                if (!key)
                    return APIERR_BADPARS;
                parsed.listVariant.Push(*key);
            }
            break;
        case API_PropertyUndefinedCollectionType: return APIERR_BADPARS;
    }
    value = std::move(parsed);
    return NoError;
}

}  // namespace HostModel

/*
 * Keeps the catalogue of library parts and turns parts and parameter lists into JSON and back.
 * Types are written as words from two tables, and descriptions and text values change between
 * UTF-8 in the file and UTF-16 in memory. The public readers build a local result that replaces
 * the caller's only on success. Errors grow from the inside out: the reader of one parameter gives
 * a fragment, the list reader puts its position in front, and the part reader adds the part's. A
 * part's rules are checked against its parameters on reading and applied by name when a parameter
 * changes.
 */
#include "model/LibraryParts.hpp"

#include "GSRoot/Guid.hpp"
#include "GSRoot/UniString.hpp"

#include <algorithm>
#include <cmath>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// One row of a table that pairs a type's number with its word in the project file. No row may have
// the number 0, since IdOf answers 0 for a word it does not know.
struct TypeName {
    Int32 id;
    const char* name;
};

// These words are part of the file form: changing one makes files that hold the old word
// unreadable.
constexpr TypeName kLibraryPartTypes[] = {
    {APILib_SpecID, "Spec"},         {APILib_WindowID, "Window"},     {APILib_DoorID, "Door"},
    {APILib_ObjectID, "Object"},     {APILib_LampID, "Lamp"},         {APILib_RoomID, "Room"},
    {APILib_PropertyID, "Property"}, {APILib_PlanSignID, "PlanSign"}, {APILib_LabelID, "Label"},
    {APILib_MacroID, "Macro"},       {APILib_PictID, "Picture"},      {APILib_ListSchemeID, "ListScheme"},
    {APILib_SkylightID, "Skylight"}, {APILib_OpeningSymbolID, "OpeningSymbol"},
};

// The numbers are those of ParameterType. A type added there needs a row here too, or it is
// written as "Unknown" and refused when read back.
constexpr TypeName kParameterTypes[] = {
    {1, "Integer"},   {2, "Length"},       {3, "Angle"},     {4, "RealNumber"},        {5, "LightSwitch"},
    {6, "RGBColor"},  {7, "Intensity"},    {8, "LineType"},  {9, "Material"},          {10, "FillPattern"},
    {11, "PenColor"}, {12, "String"},      {13, "Boolean"},  {14, "Separator"},        {15, "Title"},
    {16, "BuildingMaterial"}, {17, "Profile"}, {18, "Dictionary"},
};

// The array reference lets N follow the table's length, so a new row is searched without a count
// to update. The answer is null for a number without a row.
template <std::size_t N>
const char* NameOf(const TypeName (&table)[N], Int32 id)
{
    for (const TypeName& entry : table)
        if (entry.id == id)
            return entry.name;
    return nullptr;
}

// Upper and lower case must match the table exactly. The callers take the answer 0 as an error.
template <std::size_t N>
Int32 IdOf(const TypeName (&table)[N], const std::string& name)
{
    for (const TypeName& entry : table)
        if (name == entry.name)
            return entry.id;
    return 0;
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// Refuses the null identifier as well as text that does not parse. A missing member, handed in as
// a null Json, fails at the text test. The target is written only on success.
bool GuidFrom(const Json& text, API_Guid& guid)
{
    GS::Guid parsed;
    if (!text.is_string() || !parsed.ConvertFromString(text.get<std::string>().c_str()) || parsed.IsNull())
        return false;
    guid = GSGuid2APIGuid(parsed);
    return true;
}

// A missing member or one that is no text gives an empty text, so the optional descriptions cannot
// make a read fail.
std::u16string Text16(const Json& object, const char* member)
{
    return object.contains(member) && object[member].is_string() ? GS::Utf8ToUtf16(object[member].get<std::string>()) : std::u16string();
}

Json Texts8(const std::vector<std::u16string>& texts)
{
    Json list = Json::array();
    for (const std::u16string& text : texts)
        list.push_back(GS::Utf16ToUtf8(text));
    return list;
}

// Appends to texts, so the caller hands in an empty list. On failure the items before the bad one
// stay in it.
bool Texts16(const Json& list, std::vector<std::u16string>& texts)
{
    if (!list.is_array())
        return false;
    for (const Json& text : list) {
        if (!text.is_string())
            return false;
        texts.push_back(GS::Utf8ToUtf16(text.get<std::string>()));
    }
    return true;
}

// A stored number as the list keeps it: booleans and light switches as 0 or 1.
bool NumberFrom(const Json& value, double& number)
{
    // The JSON library does not count a boolean as a number, so it needs a branch of its own.
    if (value.is_boolean())
        number = value.get<bool>() ? 1.0 : 0.0;
    else if (value.is_number())
        number = value.get<double>();
    else
        return false;
    return true;
}

// The counterpart of NumberFrom. A Boolean goes out as true or false, a whole number without a
// decimal part: 3.0 becomes 3, while 2.5 stays as it is. A light switch is written as 0 or 1.
Json NumberJson(ParameterType type, double number)
{
    if (type == ParameterType::Boolean)
        return number != 0.0;
    // The bound keeps the cast well inside Int64 and inside the whole numbers a double holds
    // exactly. An infinite value equals its own trunc, so the bound is what keeps it from the
    // cast.
    if (number == std::trunc(number) && std::fabs(number) < 1e15)
        return static_cast<Int64>(number);
    return number;
}

// The messages are fragments without a full stop, because ParameterListFromJson puts the position
// in front and the stop behind: "Parameter 2 value list texts are texts."
bool ValueListFromJson(const Json& in, ParameterValueList& list, std::string& error)
{
    if (!in.is_object()) {
        error = "a value list is an object";
        return false;
    }
    list.locked = in.value("locked", false);
    list.customValue = in.value("customValue", true);
    if (in.contains("texts") && !Texts16(in["texts"], list.texts)) {
        error = "value list texts are texts";
        return false;
    }
    if (in.contains("numbers")) {
        if (!in["numbers"].is_array()) {
            error = "value list numbers are a list";
            return false;
        }
        for (const Json& entry : in["numbers"]) {
            if (!entry.is_object()) {
                error = "a value list entry is an object";
                return false;
            }
            ParameterValueListEntry read;
            read.flags = entry.value("flags", 0);
            read.value = entry.value("value", 0.0);
            read.lowerLimit = entry.value("lowerLimit", 0.0);
            read.upperLimit = entry.value("upperLimit", 0.0);
            read.stepBegin = entry.value("stepBegin", 0.0);
            read.stepValue = entry.value("stepValue", 0.0);
            read.description = Text16(entry, "description");
            list.numbers.push_back(std::move(read));
        }
    }
    return true;
}

// Texts, numbers and an entry's description are left out when empty, and their absence reads back
// as empty.
Json ValueListToJson(const ParameterValueList& list)
{
    Json out = {{"locked", list.locked}, {"customValue", list.customValue}};
    if (!list.texts.empty())
        out["texts"] = Texts8(list.texts);
    if (!list.numbers.empty()) {
        Json numbers = Json::array();
        for (const ParameterValueListEntry& entry : list.numbers) {
            Json item = {{"flags", entry.flags},           {"value", entry.value},         {"lowerLimit", entry.lowerLimit},
                         {"upperLimit", entry.upperLimit}, {"stepBegin", entry.stepBegin}, {"stepValue", entry.stepValue}};
            if (!entry.description.empty())
                item["description"] = GS::Utf16ToUtf8(entry.description);
            numbers.push_back(std::move(item));
        }
        out["numbers"] = std::move(numbers);
    }
    return out;
}

// Fills a newly made parameter with either a single value in number or text, or an array in
// numbers or texts. On failure the parameter stays half filled, and the caller drops it.
bool ParameterFromJson(const Json& in, LibraryParameter& parameter, std::string& why)
{
    if (!in.is_object() || !in.contains("name") || !in["name"].is_string()) {
        why = "needs a name";
        return false;
    }
    parameter.name = in["name"].get<std::string>();
    // The limit counts UTF-8 bytes, not characters: a letter that takes two bytes counts twice.
    if (parameter.name.empty() || parameter.name.size() > 31) {
        why = "needs a name of 1 to 31 bytes";
        return false;
    }
    const Int32 type = in.contains("type") && in["type"].is_string() ? IdOf(kParameterTypes, in["type"].get<std::string>()) : 0;
    if (type == 0) {
        why = "needs a known type";
        return false;
    }
    parameter.type = static_cast<ParameterType>(type);
    parameter.description = Text16(in, "description");
    parameter.valueDescription = Text16(in, "valueDescription");
    parameter.flags = static_cast<UInt8>(in.value("flags", 0));
    if (in.contains("valueList") && !ValueListFromJson(in["valueList"], parameter.valueList, why))
        return false;
    // Null when the member is missing. The array branch refuses that null; the branch for a single
    // number takes it as leave to keep the default.
    const Json value = in.value("value", Json());
    // The presence of "dimension1" is what makes the parameter an array. Without "dimension2" it
    // has one column.
    if (in.contains("dimension1")) {
        // An array: its items in row order.
        parameter.typeModifier = 2;
        parameter.dimension1 = in.value("dimension1", 0);
        parameter.dimension2 = in.value("dimension2", 1);
        // Dimensions 3 and 2 ask for six items. A zero or negative dimension makes the count 0,
        // which is refused even with an empty list.
        const std::size_t count = static_cast<std::size_t>(std::max(0, parameter.dimension1) * std::max(0, parameter.dimension2));
        if (!value.is_array() || value.size() != count || count == 0) {
            why = "needs dimension1 x dimension2 items";
            return false;
        }
        if (IsTextParameterType(parameter.type)) {
            if (!Texts16(value, parameter.texts)) {
                why = "needs text items";
                return false;
            }
        } else {
            for (const Json& item : value) {
                double number = 0.0;
                if (!NumberFrom(item, number)) {
                    why = "needs number items";
                    return false;
                }
                parameter.numbers.push_back(number);
            }
        }
        // The descriptions match the items by index, so there must be as many of them as items, or
        // the member must be absent.
        if (in.contains("itemDescriptions") &&
            (!Texts16(in["itemDescriptions"], parameter.itemDescriptions) || parameter.itemDescriptions.size() != count)) {
            why = "needs one item description per item";
            return false;
        }
        return true;
    }
    // For a text type a missing value, or one that is no text, reads as empty. For a number type a
    // missing value keeps the default, but a text is refused.
    if (IsTextParameterType(parameter.type))
        parameter.text = Text16(in, "value");
    else if (!value.is_null() && !NumberFrom(value, parameter.number)) {
        why = "needs a number value";
        return false;
    }
    return true;
}

// Leaves out what equals the default, such as empty descriptions and zero flags, since the reader
// falls back to the same values.
Json ParameterToJson(const LibraryParameter& parameter)
{
    Json out = {{"name", parameter.name}, {"type", ParameterTypeName(parameter.type)}};
    if (!parameter.description.empty())
        out["description"] = GS::Utf16ToUtf8(parameter.description);
    if (!parameter.valueDescription.empty())
        out["valueDescription"] = GS::Utf16ToUtf8(parameter.valueDescription);
    if (parameter.flags != 0)
        out["flags"] = parameter.flags;
    // The dimensions are written for arrays only, because the reader tells an array by them.
    // Outside arrays a Separator or a Dictionary gets no value at all.
    if (parameter.IsArray()) {
        out["dimension1"] = parameter.dimension1;
        out["dimension2"] = parameter.dimension2;
        if (IsTextParameterType(parameter.type))
            out["value"] = Texts8(parameter.texts);
        else {
            Json items = Json::array();
            for (double number : parameter.numbers)
                items.push_back(NumberJson(parameter.type, number));
            out["value"] = std::move(items);
        }
        if (!parameter.itemDescriptions.empty())
            out["itemDescriptions"] = Texts8(parameter.itemDescriptions);
    } else if (IsTextParameterType(parameter.type))
        out["value"] = GS::Utf16ToUtf8(parameter.text);
    else if (parameter.type != ParameterType::Separator && parameter.type != ParameterType::Dictionary)
        out["value"] = NumberJson(parameter.type, parameter.number);
    // Written as soon as one member differs from a new ParameterValueList, which is unlocked,
    // takes custom values and has two empty lists.
    const ParameterValueList& list = parameter.valueList;
    if (list.locked || !list.customValue || !list.texts.empty() || !list.numbers.empty())
        out["valueList"] = ValueListToJson(list);
    return out;
}

}  // namespace

// Decides which field holds a parameter's value: text or texts for these two types, number or
// numbers for the others. Reader and writer both ask it, so they agree on the field.
bool IsTextParameterType(ParameterType type)
{
    return type == ParameterType::String || type == ParameterType::Title;
}

std::string LibraryPart::OwnUnId() const
{
    return "{" + GuidText(mainGuid) + "}-{" + GuidText(revisionGuid) + "}";
}

// Index 1 is parts_[0]. Zero and negative indices are ruled out before the cast to an unsigned
// size, where they would turn into huge numbers. The pointer is good until the next Add, which may
// move the parts in memory.
const LibraryPart* LibraryPartCatalogue::Find(Int32 index) const
{
    if (index < 1 || static_cast<std::size_t>(index) > parts_.size())
        return nullptr;
    return &parts_[static_cast<std::size_t>(index - 1)];
}

const LibraryPart* LibraryPartCatalogue::FindByName(const std::string& name) const
{
    auto found = std::find_if(parts_.begin(), parts_.end(), [&name](const LibraryPart& part) { return part.name == name; });
    return found == parts_.end() ? nullptr : &*found;
}

// Case is ignored, so an identifier in lower case finds its part too. The text of each part is
// built anew for the comparison, and the first match in catalogue order is answered.
const LibraryPart* LibraryPartCatalogue::FindByUnId(const std::string& ownUnId) const
{
    GS::UniString wanted(ownUnId.c_str());
    auto found = std::find_if(parts_.begin(), parts_.end(), [&wanted](const LibraryPart& part) {
        return GS::UniString(part.OwnUnId().c_str()).Compare(wanted, GS::UniString::CaseInsensitive) == GS::UniString::CompareResult::Equal;
    });
    return found == parts_.end() ? nullptr : &*found;
}

// Overwrites whatever index the part came with: with three parts held, the new one gets 4. Names
// and identifiers are not compared here, so a caller that needs them unique checks first, as
// LibraryPartsFromJson does.
Int32 LibraryPartCatalogue::Add(LibraryPart part)
{
    part.index = static_cast<Int32>(parts_.size() + 1);
    parts_.push_back(std::move(part));
    return parts_.back().index;
}

const char* LibraryPartTypeName(API_LibTypeID type)
{
    const char* name = NameOf(kLibraryPartTypes, type);
    return name == nullptr ? "Unknown" : name;
}

const char* ParameterTypeName(ParameterType type)
{
    const char* name = NameOf(kParameterTypes, static_cast<Int32>(type));
    return name == nullptr ? "Unknown" : name;
}

bool ParameterListFromJson(const Json& document, ParameterList& list, std::string& error)
{
    ParameterList read;
    if (!document.is_array()) {
        error = "A parameter list is a list.";
        return false;
    }
    for (std::size_t i = 0; i < document.size(); ++i) {
        // New in each round, because ParameterFromJson appends to the parameter's lists and would
        // otherwise add to the items of the one before.
        LibraryParameter parameter;
        std::string why;
        if (!ParameterFromJson(document[i], parameter, why)) {
            error = "Parameter " + std::to_string(i + 1) + " " + why + ".";
            return false;
        }
        // Rules and lookups find a parameter by its name alone, so a second one of the same name
        // could not be reached.
        if (std::any_of(read.begin(), read.end(), [&parameter](const LibraryParameter& other) { return other.name == parameter.name; })) {
            error = "Parameter " + std::to_string(i + 1) + " needs a name of its own.";
            return false;
        }
        read.push_back(std::move(parameter));
    }
    list = std::move(read);
    return true;
}

Json ParameterListToJson(const ParameterList& list)
{
    Json out = Json::array();
    for (const LibraryParameter& parameter : list)
        out.push_back(ParameterToJson(parameter));
    return out;
}

// Add numbers the parts in file order, so moving an entry in the list changes the index by which
// elements name it.
bool LibraryPartsFromJson(const Json& document, LibraryPartCatalogue& catalogue, std::string& error)
{
    LibraryPartCatalogue read;
    if (!document.is_array()) {
        error = "The project's \"libraryParts\" is a list.";
        return false;
    }
    for (std::size_t i = 0; i < document.size(); ++i) {
        const Json& in = document[i];
        const std::string where = "Library part " + std::to_string(i + 1);
        LibraryPart part;
        if (!in.is_object() || !in.contains("name") || !in["name"].is_string() || in["name"].get<std::string>().empty()) {
            error = where + " needs a name.";
            return false;
        }
        part.name = in["name"].get<std::string>();
        // A part named "Chair" without a file name gets "Chair.gsm".
        part.fileName = in.value("fileName", part.name + ".gsm");
        const Int32 type = in.contains("type") && in["type"].is_string() ? IdOf(kLibraryPartTypes, in["type"].get<std::string>()) : 0;
        if (type == 0) {
            error = where + " needs a known type.";
            return false;
        }
        part.type = static_cast<API_LibTypeID>(type);
        if (!GuidFrom(in.value("guid", Json()), part.mainGuid) || !GuidFrom(in.value("revision", Json()), part.revisionGuid)) {
            error = where + " needs a guid and a revision guid.";
            return false;
        }
        // Compared with the parts read so far. The two guids must be in place before this, because
        // OwnUnId is built from them.
        if (read.FindByName(part.name) != nullptr || read.FindByUnId(part.OwnUnId()) != nullptr) {
            error = where + " needs a name and identifier of its own.";
            return false;
        }
        part.isPlaceable = in.value("isPlaceable", true);
        if (in.contains("location") && in["location"].is_string())
            part.location = in["location"].get<std::string>();
        std::string why;
        if (in.contains("parameters") && !ParameterListFromJson(in["parameters"], part.parameters, why)) {
            error = where + ": " + why;
            return false;
        }
        // Read after the parameters, since both ends of a rule must name a parameter of this part
        // that is no array. A missing factor is 1.0, which makes the target a copy of the source.
        for (const Json& rule : in.value("rules", Json::array())) {
            ParameterRule readRule{rule.value("source", std::string()), rule.value("target", std::string()), rule.value("factor", 1.0)};
            auto has = [&part](const std::string& name) {
                return std::any_of(part.parameters.begin(), part.parameters.end(),
                                   [&name](const LibraryParameter& p) { return p.name == name && !p.IsArray(); });
            };
            if (!has(readRule.source) || !has(readRule.target)) {
                error = where + " has a rule between parameters it does not have.";
                return false;
            }
            part.rules.push_back(std::move(readRule));
        }
        read.Add(std::move(part));
    }
    catalogue = std::move(read);
    return true;
}

// The index is not written, because reading numbers the parts again by their order. Location and
// rules are left out when empty.
Json LibraryPartsToJson(const LibraryPartCatalogue& catalogue)
{
    Json out = Json::array();
    for (const LibraryPart& part : catalogue.Parts()) {
        Json item = {{"name", part.name},
                     {"fileName", part.fileName},
                     {"type", LibraryPartTypeName(part.type)},
                     {"guid", GuidText(part.mainGuid)},
                     {"revision", GuidText(part.revisionGuid)},
                     {"isPlaceable", part.isPlaceable},
                     {"parameters", ParameterListToJson(part.parameters)}};
        if (!part.location.empty())
            item["location"] = part.location;
        if (!part.rules.empty()) {
            Json rules = Json::array();
            for (const ParameterRule& rule : part.rules)
                rules.push_back({{"source", rule.source}, {"target", rule.target}, {"factor", rule.factor}});
            item["rules"] = std::move(rules);
        }
        out.push_back(std::move(item));
    }
    return out;
}

// Goes through the rules once, in order, for the one parameter that changed; a target set here
// does not set off rules of its own. With a factor of 0.5 and a source of 2.0 the target becomes
// 1.0. The part only lends its rules: the values are read from and written to the list given.
void ApplyParameterRules(const LibraryPart& part, const std::string& changed, ParameterList& list)
{
    auto find = [&list](const std::string& name) {
        auto found = std::find_if(list.begin(), list.end(), [&name](const LibraryParameter& p) { return p.name == name; });
        return found == list.end() ? nullptr : &*found;
    };
    for (const ParameterRule& rule : part.rules) {
        if (rule.source != changed)
            continue;
        const LibraryParameter* source = find(rule.source);
        LibraryParameter* target = find(rule.target);
        // The list is the caller's and need not match the part's defaults, so both ends are looked
        // up and tested here. A rule that does not fit is passed over without an error.
        if (source != nullptr && target != nullptr && !source->IsArray() && !target->IsArray())
            target->number = source->number * rule.factor;
    }
}

}  // namespace HostModel

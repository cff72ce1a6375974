#pragma once

// The library part catalogue of the open project's libraries: each part with its identity, its
// default parameter list and the rules by which a change of one parameter changes others (what
// the part's script does in the real host). Elements placed from a part name it by its index.

#include "ApiTypes.hpp"
#include "Records/LibraryParts.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostModel {

// The host's parameter types, by its numbers.
enum class ParameterType : Int32 {
    Integer = 1, Length = 2, Angle = 3, RealNumber = 4, LightSwitch = 5, RGBColor = 6, Intensity = 7, LineType = 8,
    Material = 9, FillPattern = 10, PenColor = 11, String = 12, Boolean = 13, Separator = 14, Title = 15,
    BuildingMaterial = 16, Profile = 17, Dictionary = 18,
};
bool IsTextParameterType(ParameterType type);

// One entry of a parameter's numeric value list: a value, a bound or a step range (flags: 0
// a value, 1 and 2 a lower bound, exclusive and inclusive, 4 and 8 an upper one, 16 a step).
struct ParameterValueListEntry {
    Int32 flags = 0;
    double value = 0.0;
    double lowerLimit = 0.0;
    double upperLimit = 0.0;
    double stepBegin = 0.0;
    double stepValue = 0.0;
    std::u16string description;
};

struct ParameterValueList {
    bool locked = false;
    bool customValue = true;  // a value outside the list is accepted
    std::vector<std::u16string> texts;
    std::vector<ParameterValueListEntry> numbers;
};

// One parameter of a list. A simple parameter keeps its value in number or text; an array one
// (type modifier 2) its items in row order, dimension 1 outer.
struct LibraryParameter {
    std::string name;  // 8-bit, at most 31 bytes
    ParameterType type = ParameterType::RealNumber;
    std::u16string description;
    std::u16string valueDescription;
    Int32 typeModifier = 0;
    UInt8 flags = 0;
    Int32 dimension1 = 0;
    Int32 dimension2 = 0;
    double number = 0.0;
    std::u16string text;
    std::vector<double> numbers;
    std::vector<std::u16string> texts;
    std::vector<std::u16string> itemDescriptions;
    ParameterValueList valueList;

    bool IsArray() const { return typeModifier != 0; }
};
using ParameterList = std::vector<LibraryParameter>;

// After a change of the source parameter the target becomes source times factor.
struct ParameterRule {
    std::string source;
    std::string target;
    double factor = 1.0;
};

struct LibraryPart {
    Int32 index = 0;  // from 1, its place in the catalogue
    API_LibTypeID type = APILib_ObjectID;
    std::string name;  // the document name
    std::string fileName;
    // Where the file lies, for a part registered from a file; empty for the parts of the
    // libraries the host ships, which lie in its "Library" folder.
    std::string location;
    API_Guid mainGuid{};
    API_Guid revisionGuid{};
    bool isPlaceable = true;
    ParameterList parameters;  // the defaults
    std::vector<ParameterRule> rules;

    // "{main}-{revision}", upper case.
    std::string OwnUnId() const;
};

class LibraryPartCatalogue {
public:
    const std::vector<LibraryPart>& Parts() const { return parts_; }
    // By index (1 to the count); null outside.
    const LibraryPart* Find(Int32 index) const;
    // By document name (exact), else null.
    const LibraryPart* FindByName(const std::string& name) const;
    const LibraryPart* FindByUnId(const std::string& ownUnId) const;
    // Appends the part with the next index, which it answers.
    Int32 Add(LibraryPart part);

private:
    std::vector<LibraryPart> parts_;
};

const char* LibraryPartTypeName(API_LibTypeID type);
const char* ParameterTypeName(ParameterType type);

// The project file form: a list of parts, and of one parameter list.
bool LibraryPartsFromJson(const nlohmann::ordered_json& document, LibraryPartCatalogue& catalogue, std::string& error);
nlohmann::ordered_json LibraryPartsToJson(const LibraryPartCatalogue& catalogue);
bool ParameterListFromJson(const nlohmann::ordered_json& document, ParameterList& list, std::string& error);
nlohmann::ordered_json ParameterListToJson(const ParameterList& list);

// An open parameter session: the element's list as the changes so far left it.
struct ParameterSession {
    API_Guid element{};
    Int32 libraryIndex = 0;
    ParameterList list;
};

// Applies the part's rules after a change of the named parameter.
void ApplyParameterRules(const LibraryPart& part, const std::string& changed, ParameterList& list);

}  // namespace HostModel

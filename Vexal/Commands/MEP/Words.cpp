// The words the MEP commands read and write: domains, connector shapes, element kinds, and the
// MEP system an index names.

#include "Vexal/Commands/MEPCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Commands/MEP/CommandBodies.hpp"
#include "Vexal/Framework/HostLookups.hpp"

#include <utility>

namespace {

using ACAPI::MEP::ConnectorShape;
using ACAPI::MEP::Domain;
using ACAPI::MEP::UniqueID;

// Read in both directions: parsing looks for the word, printing for the value. Both take the first
// match, so each word and each value should stand here once. The same words are repeated in the
// schemas' enums.
constexpr std::pair<const char*, Domain> kDomains[] = {
    {"Ventilation", Domain::Ventilation},
    {"Piping", Domain::Piping},
    {"CableCarrier", Domain::CableCarrier},
};

constexpr std::pair<const char*, ConnectorShape> kShapes[] = {
    {"Rectangular", ConnectorShape::Rectangular},
    {"Circular", ConnectorShape::Circular},
    {"Oval", ConnectorShape::Oval},
    {"UShape", ConnectorShape::UShape},
};

// In the order the kinds are asked: the first test that holds names the element.
constexpr std::pair<const char*, bool (*)(const UniqueID&)> kKindTests[] = {
    {"RoutingElement", ACAPI::MEP::IsRoutingElement}, {"RigidSegment", ACAPI::MEP::IsRigidSegment},
    {"Elbow", ACAPI::MEP::IsElbow},                   {"Transition", ACAPI::MEP::IsTransition},
    {"Branch", ACAPI::MEP::IsBranch},                 {"Terminal", ACAPI::MEP::IsTerminal},
    {"Accessory", ACAPI::MEP::IsAccessory},           {"Equipment", ACAPI::MEP::IsEquipment},
    {"Fitting", ACAPI::MEP::IsFitting},               {"FlexibleSegment", ACAPI::MEP::IsFlexibleSegment},
    {"TakeOff", ACAPI::MEP::IsTakeOff},
};

// The same words as in kDomains, so that the domain filter, the domain of an element and the
// domain of a port or route can be compared with one another.
constexpr std::pair<const char*, bool (*)(const UniqueID&)> kDomainTests[] = {
    {"Ventilation", ACAPI::MEP::IsVentilation},
    {"Piping", ACAPI::MEP::IsPiping},
    {"CableCarrier", ACAPI::MEP::IsCableCarrier},
};

// Goes through the table from the top and compares whole words, so "piping" does not find
// "Piping". Count is deduced from the array, and a new row needs no change here.
template <typename Value, std::size_t Count>
std::optional<Value> ParseWord(const std::pair<const char*, Value> (&table)[Count], const GS::UniString& word)
{
    for (const auto& [text, value] : table)
        if (word == GS::UniString(text))
            return value;
    return std::nullopt;
}

// The reverse of ParseWord. "Unknown" is only an output: given back to ParseWord, it yields
// nothing.
template <typename Value, std::size_t Count>
GS::UniString WordOf(const std::pair<const char*, Value> (&table)[Count], Value value)
{
    for (const auto& [text, known] : table)
        if (known == value)
            return text;
    return "Unknown";
}

// Answers empty text when no test holds, not "Unknown" as WordOf does; GetMEPElements relies on
// this to leave out elements that have no kind.
template <std::size_t Count>
GS::UniString FirstHolding(const std::pair<const char*, bool (*)(const UniqueID&)> (&tests)[Count], const API_Guid& element)
{
    // The library's tests take an identifier made of the element and the add-on, so the bare
    // element identifier is completed here, once for all tests of the call.
    const UniqueID id(element, MEPCommandBodies::AddOnGuid());
    for (const auto& [word, holds] : tests)
        if (holds(id))
            return word;
    return GS::UniString();
}

}  // namespace

API_Guid MEPCommandBodies::AddOnGuid()
{
    // Set beforehand because the result of the host call is not looked at, so the variable must
    // hold a defined value in any case.
    API_Guid addOnGuid = APINULLGuid;
    static_cast<void>(HostAddOnGuidGet(&addOnGuid));
    return addOnGuid;
}

std::optional<Domain> ParseMEPDomain(const GS::UniString& word)
{
    return ParseWord(kDomains, word);
}

GS::UniString GetMEPDomainName(Domain domain)
{
    return WordOf(kDomains, domain);
}

std::optional<ConnectorShape> ParseMEPConnectorShape(const GS::UniString& word)
{
    return ParseWord(kShapes, word);
}

GS::UniString GetMEPConnectorShapeName(ConnectorShape shape)
{
    return WordOf(kShapes, shape);
}

GS::UniString GetMEPElementTypeName(const API_Guid& element)
{
    return FirstHolding(kKindTests, element);
}

GS::UniString GetMEPDomainOfElement(const API_Guid& element)
{
    return FirstHolding(kDomainTests, element);
}

GS::ObjectState CreateMEPSystemIdObjectState(API_AttributeIndex mepSystem)
{
    // An index is turned into the attribute's identifier before it leaves the add-on, so answers
    // name the system by "guid" and do not show the index.
    return GS::ObjectState("guid", APIGuidToString(GetAttributeGuidFromIndex(API_MEPSystemID, mepSystem)));
}

// The IFC identifier, type and property commands from Archicad 28 on: through the host's
// object-style IFC accessor, one accessor per item. Errors of the look-ups behind an entry are
// not reported: they leave a list empty, an element out or a text empty.

#include "Vexal/Commands/IfcCommands.hpp"

#if OMBRAVO_HOST_VERSION >= 28

#include "IFCAPI/PropertyAccessor.hpp"
#include "Vexal/Commands/Ifc/Identifiers.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Ifc/IfcValueText.hpp"

#include <new>

namespace {

// The accessor for this add-on; when the host does not give the add-on's identifier, the
// accessor's calls fail and say so.
IFCAPI::ObjectAccessor AddOnObjectAccessor()
{
    API_Guid addOnGuid;
    ZeroFill(addOnGuid);
    static_cast<void>(HostAddOnGuidGet(&addOnGuid));
    return IFCAPI::ObjectAccessor::GetObjectAccessor(addOnGuid);
}

GS::UniString TextOrEmpty(const ACAPI::Result<GS::UniString>& result)
{
    return result.IsOk() ? result.Unwrap() : GS::UniString();
}

GS::ObjectState AccessorError(const ACAPI::Error& error)
{
    return CreateErrorResponse(error.kind, GS::UniString("Failed to get IFC accessor for the element"));
}

// The element's entry with its two texts, each empty when the accessor has none.
template <typename TextsOf>
GS::ObjectState ElementTexts(const API_Guid& element, const API_Elem_Head& header, const char* first, const char* second,
                             TextsOf textsOf)
{
    const IFCAPI::ObjectAccessor accessor = AddOnObjectAccessor();
    const ACAPI::Result<IFCAPI::ObjectID> object = accessor.CreateElementObjectID(header);
    if (object.IsErr())
        return AccessorError(object.UnwrapErr());
    const auto [firstText, secondText] = textsOf(accessor, object.Unwrap());
    GS::ObjectState entry = CreateIdObjectState("elementId", element);
    entry.Add(first, TextOrEmpty(firstText));
    entry.Add(second, TextOrEmpty(secondText));
    return entry;
}

// Appends each property as {"propertySetName", "name", "value"}; an error adds nothing.
void AddProperties(const ACAPI::Result<std::vector<IFCAPI::Property>>& properties, const std::function<void(const GS::ObjectState&)>& add)
{
    if (properties.IsErr())
        return;
    for (const IFCAPI::Property& property : properties.Unwrap())
        add(GS::ObjectState("propertySetName", property.GetPropertySetName(), "name", property.GetName(), "value",
                            IfcPropertyValueToString(property)));
}

GS::ObjectState ElementProperties(const API_Guid& element, const API_Elem_Head& header)
{
    try {
        std::optional<IFCAPI::ObjectID> object;
        {
            // The accessor is done with once the object is made.
            const ACAPI::Result<IFCAPI::ObjectID> made = AddOnObjectAccessor().CreateElementObjectID(header);
            if (made.IsErr())
                return AccessorError(made.UnwrapErr());
            object = made.Unwrap();
        }
        GS::ObjectState entry = CreateIdObjectState("elementId", element);
        const auto addProperty = entry.AddList<GS::ObjectState>("ifcProperties");
        const IFCAPI::PropertyAccessor properties(*object);
        // Both lists as they come, preview first: a property in both is listed twice.
        AddProperties(properties.GetPreviewProperties(), addProperty);
        AddProperties(properties.GetLocalProperties(), addProperty);
        return entry;
    } catch (const std::bad_alloc&) {
        return CreateErrorResponse(APIERR_MEMFULL, GS::UniString("Not enough memory for the IFC properties of the element"));
    }
}

}  // namespace

GS::ObjectState GetElementsByIFCIdsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState response;
    const auto addEntry = response.AddList<GS::ObjectState>("elementsByIFCIds");
    for (const GS::UniString& ifcId : IfcCommandSteps::ReadIfcIds(parameters)) {
        GS::ObjectState entry("ifcId", ifcId);
        const auto addElement = entry.AddList<GS::ObjectState>("elements");
        const IFCAPI::ObjectAccessor accessor = AddOnObjectAccessor();
        const auto found = accessor.FindElementsByGlobalId(ifcId);
        if (found.IsOk()) {
            // In the set's own order.
            for (const IFCAPI::ObjectID& object : found.Unwrap()) {
                const ACAPI::Result<API_Guid> element = accessor.GetAPIElementID(object);
                if (element.IsOk())
                    addElement(CreateIdObjectState("elementId", element.Unwrap()));
            }
        }
        addEntry(entry);
    }
    return response;
}

GS::ObjectState GetIFCIdsOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return IfcCommandSteps::AnswerEachElement(parameters, "elementIFCIds", [](const API_Guid& element, const API_Elem_Head& header) {
        return ElementTexts(element, header, "ifcId", "externalIFCId",
                            [](const IFCAPI::ObjectAccessor& accessor, const IFCAPI::ObjectID& object) {
                                auto globalId = accessor.GetGlobalId(object);
                                auto externalId = accessor.GetExternalGlobalId(object);
                                return std::pair(std::move(globalId), std::move(externalId));
                            });
    });
}

GS::ObjectState GetIFCTypeOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return IfcCommandSteps::AnswerEachElement(parameters, "elementIFCTypes", [](const API_Guid& element, const API_Elem_Head& header) {
        return ElementTexts(element, header, "ifcType", "typeObjectIFCType",
                            [](const IFCAPI::ObjectAccessor& accessor, const IFCAPI::ObjectID& object) {
                                auto type = accessor.GetIFCType(object);
                                auto typeObjectType = accessor.GetTypeObjectIFCType(object);
                                return std::pair(std::move(type), std::move(typeObjectType));
                            });
    });
}

GS::ObjectState GetIFCPropertiesOfElementsCommand::Execute(const GS::ObjectState& parameters,
                                                           GS::ProcessControl& /*processControl*/) const
{
    return IfcCommandSteps::AnswerEachElement(parameters, "elementIFCProperties", ElementProperties);
}

#endif

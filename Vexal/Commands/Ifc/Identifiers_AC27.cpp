// The IFC identifier, type and property commands of the Archicad 27 build: that host has no
// object-style IFC accessor, so they go through its classic IFC operations, where identifiers
// are GUIDs.

#include "Vexal/Commands/IfcCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Commands/Ifc/Identifiers.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Ifc/IfcValueText.hpp"

#include <new>

namespace {

// The header stays unused because this host operation takes only the GUID. The parameter is kept
// so that the function fits IfcCommandSteps::ElementAnswer.
GS::ObjectState ElementIfcIds(const API_Guid& element, const API_Elem_Head& /*header*/)
{
    API_Guid ifcId;
    API_Guid externalIfcId;
    // Both GUIDs start zeroed, so an identifier the host leaves untouched is written out as the
    // null GUID and not as stack garbage.
    ZeroFill(ifcId);
    ZeroFill(externalIfcId);
    // The host's own code goes into this element's error item, and the remaining elements are
    // still answered.
    if (const GSErrCode err = HostElementIfcIdsGet(&element, &ifcId, &externalIfcId); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to get IFC identifiers for the element"));
    GS::ObjectState entry = CreateIdObjectState("elementId", element);
    entry.Add("ifcId", APIGuidToString(ifcId));
    entry.Add("externalIFCId", APIGuidToString(externalIfcId));
    return entry;
}

// The two texts start empty and are added as they come, so a type the host does not fill in
// appears as an empty text and not as a missing member.
GS::ObjectState ElementIfcType(const API_Guid& element, const API_Elem_Head& /*header*/)
{
    GS::UniString ifcType;
    GS::UniString typeObjectIfcType;
    if (const GSErrCode err = HostElementIfcTypeGet(&element, &ifcType, &typeObjectIfcType); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to get IFC type for the element"));
    GS::ObjectState entry = CreateIdObjectState("elementId", element);
    entry.Add("ifcType", ifcType);
    entry.Add("typeObjectIFCType", typeObjectIfcType);
    return entry;
}

// Reading and copying the property list can need much memory, so std::bad_alloc is caught here,
// per element. One element that runs out of memory becomes an error item, and the entries already
// made for others are kept.
GS::ObjectState ElementIfcProperties(const API_Guid& element, const API_Elem_Head& /*header*/)
{
    try {
        GS::Array<API_IFCProperty> properties;
        if (const GSErrCode err = HostElementIfcPropertiesGet(&element, false, &properties); err != NoError)
            return CreateErrorResponse(err, GS::UniString("Failed to get IFC properties for the element"));
        // The entry is begun only after the host call succeeded, so a failure never returns an
        // entry with an empty property list that would look like an element without properties.
        GS::ObjectState entry = CreateIdObjectState("elementId", element);
        const auto addProperty = entry.AddList<GS::ObjectState>("ifcProperties");
        for (const API_IFCProperty& property : properties)
            addProperty(GS::ObjectState("propertySetName", IfcRecordText(property.propertySetName), "name", IfcRecordText(property.propertyName),
                                        "value", IfcPropertyValueText(property)));
        return entry;
    } catch (const std::bad_alloc&) {
        // The half-filled entry is destroyed as the exception leaves the try block, so the caller
        // gets either the whole list or this error.
        return CreateErrorResponse(APIERR_MEMFULL, GS::UniString("Not enough memory for the IFC properties of the element"));
    }
}

}  // namespace

// Each input text gets its own entry, repeated texts included. For two texts of which only the
// first matches, the answer has two entries, and the second has an empty "elements" list.
GS::ObjectState GetElementsByIFCIdsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState response;
    const auto addEntry = response.AddList<GS::ObjectState>("elementsByIFCIds");
    for (const GS::UniString& ifcId : IfcCommandSteps::ReadIfcIds(parameters)) {
        GS::ObjectState entry("ifcId", ifcId);
        const auto addElement = entry.AddList<GS::ObjectState>("elements");
        // The text is the element's own identifier or the external one it was imported with.
        const API_Guid id = APIGuidFromString(ifcId);
        // Declared inside the loop, so elements found for one identifier cannot appear under the
        // next.
        GS::Array<API_Guid> elements;
        // The one GUID is passed for both identifiers the operation takes. A failed look-up is not
        // reported: the entry keeps its empty list, just like an identifier without a match.
        if (HostElementsByIfcIdGet(&id, &id, &elements) == NoError) {
            for (const API_Guid& element : elements)
                addElement(CreateIdObjectState("elementId", element));
        }
        addEntry(entry);
    }
    return response;
}

GS::ObjectState GetIFCIdsOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The frame has already confirmed that the element exists, so the answer function only handles
    // failures of the IFC call itself.
    return IfcCommandSteps::AnswerEachElement(parameters, "elementIFCIds", ElementIfcIds);
}

GS::ObjectState GetIFCTypeOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return IfcCommandSteps::AnswerEachElement(parameters, "elementIFCTypes", ElementIfcType);
}

GS::ObjectState GetIFCPropertiesOfElementsCommand::Execute(const GS::ObjectState& parameters,
                                                           GS::ProcessControl& /*processControl*/) const
{
    return IfcCommandSteps::AnswerEachElement(parameters, "elementIFCProperties", ElementIfcProperties);
}

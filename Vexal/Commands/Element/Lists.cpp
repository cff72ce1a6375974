// Element lists and filters of the group "Element Commands": every element of a type or of all
// types, the selection, and the elements of a list that pass host filters.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

namespace {

// GetElementFilterFlagFromName searches this table linearly and ORs nothing itself; callers
// combine the bits, so one host call tests all requested filters together. A name that is absent
// here yields 0 and adds no condition.
constexpr std::pair<const char*, UInt32> kElementFilters[] = {
    {"IsEditable", APIFilt_IsEditable},
    {"IsVisibleByLayer", APIFilt_IsVisibleByLayer},
    {"OnActualFloor", APIFilt_OnActFloor},
    {"IsVisibleIn3D", APIFilt_In3D},
    {"InMyWorkspace", APIFilt_InMyWorkspace},
    {"IsIndependent", APIFilt_IsIndependent},
    {"OnActualLayout", APIFilt_OnActLayout},
    {"InCroppedView", APIFilt_InCroppedView},
    {"HasAccessRight", APIFilt_HasAccessRight},
    {"IsVisibleByRenovation", APIFilt_IsVisibleByRenovation},
    {"IsOverriddenByRenovation", APIFilt_IsOverriddenByRenovation},
    {"IsVisibleByStructureDisplay", APIFilt_IsVisibleByStructureDisplay},
};

// Not a host filter: the type listing then keeps objects that belong to other elements.
const GS::UniString kIncludeSubElementObjects("IncludeSubElemObjects");

// Both listing schemas splice this fragment into their "properties" object. It starts with a line
// break and ends without a comma, so text placed before it must bring its own comma, and a member
// added after it needs one too.
const char* const kListingInputProperties = R"(
        "filters": {
            "type": "array",
            "description": "Filters every answered element passes.",
            "items": {
                "$ref": "#/ElementFilter"
            },
            "minItems": 1
        },
        "databases": {
            "$ref": "#/Databases",
            "description": "The databases to list the elements of, in order. If omitted, the current database is used."
        })";

// The body of the type listing: the elements of the type (every type for 0) in the current
// database that pass the filters; objects that belong to another element only when
// "IncludeSubElemObjects" is among them.
GSErrCode GetElementsOfTypeWithFilters(const GS::ObjectState& parameters, GS::Array<GS::ObjectState>& elements)
{
    // The command has refused a type name that names no type before.
    API_ElemType type;
    // The result can be dropped because the type is usable either way: an absent member leaves it
    // zero-filled, which requests every type.
    static_cast<void>(ReadElementTypeMember(parameters, "elementType", type));

    // Zero bits put no condition on the listing, which is also the outcome when "filters" is
    // absent.
    UInt32 filterBits = 0;
    bool includeSubElementObjects = false;
    GS::Array<GS::UniString> filters;
    if (parameters.Get("filters", filters)) {
        for (const GS::UniString& name : filters) {
            // This name has to be caught before the lookup. It has no entry in the table, so the
            // lookup would turn it into 0 and the request would be lost.
            if (name == kIncludeSubElementObjects)
                includeSubElementObjects = true;
            else
                filterBits |= GetElementFilterFlagFromName(name);
        }
    }

    GS::Array<API_Guid> listed;
    // Nothing has been pushed at this point, so a refused listing leaves the caller's array as it
    // was.
    if (const GSErrCode err = HostElementList(&type, &listed, filterBits, &APINULLGuid); err != NoError)
        return err;
    // Ownership is checked only when objects are the requested type. A listing of every type has
    // typeID 0 and therefore keeps owned objects even without the extra filter name.
    const bool skipOwnedObjects = type.typeID == API_ObjectID && !includeSubElementObjects;
    for (const API_Guid& guid : listed) {
        // Ids are not deduplicated after this step: two listed sections with the same parent
        // produce the parent's id twice.
        const API_Guid resolved = ResolveSectionElementOwner(guid);
        if (skipOwnedObjects) {
            API_Element object;
            ZeroFill(object);
            object.header.guid = resolved;
            // Reading the object member of the union is valid because the listing was restricted
            // to objects. An object that cannot be loaded is left out as well, since its owner is
            // unknown.
            if (HostElementGet(&object, 0) != NoError || object.object.owner != APINULLGuid)
                continue;
        }
        elements.Push(CreateIdObjectState("elementId", resolved));
    }
    return NoError;
}

}  // namespace

UInt32 GetElementFilterFlagFromName(const GS::UniString& name)
{
    for (const auto& [filterName, bit] : kElementFilters)
        if (name == GS::UniString(filterName))
            return bit;
    // Zero is neutral under OR, so an unknown name leaves the bits gathered so far unchanged.
    return 0;
}

// An empty result means "no error", not "type found": it covers both a known name and an absent
// member. Callers tell these apart by type.typeID, which stays 0 when the member is absent.
std::optional<GS::ObjectState> ReadElementTypeMember(const GS::ObjectState& parameters, const char* member, API_ElemType& type)
{
    // Clearing comes first because the early return below would otherwise hand back an
    // uninitialised type.
    ZeroFill(type);
    GS::UniString name;
    if (!parameters.Get(member, name))
        return std::nullopt;
    type.typeID = GetElementTypeFromName(name);
    if (type.typeID != API_ZombieElemID)
        return std::nullopt;
    // For the member "elementType" and the unknown name "Foo" the message reads: Invalid
    // elementType 'Foo'.
    return CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid ") + member + " '" + name + "'.");
}

// Replaces a section element's id by its parent's and returns any other id unchanged. A failed
// host read also returns the id as given, so callers always get an id to report.
API_Guid ResolveSectionElementOwner(const API_Guid& guid)
{
    API_Elem_Head header;
    // The cheap header read comes first, so the full element is fetched only for sections. The
    // type is looked at only if that read succeeded.
    if (!GetElementHeaderByGuid(guid, header) || header.typeID != API_SectElemID)
        return guid;
    API_Element element;
    ZeroFill(element);
    element.header.guid = guid;
    if (HostElementGet(&element, 0) != NoError)
        return guid;
    return element.sectElem.parentGuid;
}

GetElementsByTypeCommand::GetElementsByTypeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetElementsByTypeCommand::GetCommandName() const
{
    return "GetElementsByType";
}

GS::Optional<GS::UniString> GetElementsByTypeCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementType": {
            "$ref": "#/ElementType"
        },)" + GS::UniString(kListingInputProperties) + R"(
    },
    "additionalProperties": false,
    "required": [
        "elementType"
    ]
})");
}

GS::Optional<GS::UniString> GetElementsByTypeCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ElementsWithExecutionResultsOrError");
}

GS::ObjectState GetElementsByTypeCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    API_ElemType type;
    // The type is validated here, before any database is visited, because the listing body ignores
    // the outcome of the same check.
    if (std::optional<GS::ObjectState> invalid = ReadElementTypeMember(parameters, "elementType", type))
        return std::move(*invalid);
    // A listing refused in the current database leaves the list empty; it is not reported.
    return ListInRequestedDatabases(
        parameters, "elements", [&parameters](GS::Array<GS::ObjectState>& elements) { return GetElementsOfTypeWithFilters(parameters, elements); },
        nullptr);
}

GS::String GetAllElementsCommand::GetCommandName() const
{
    return "GetAllElements";
}

GS::Optional<GS::UniString> GetAllElementsCommand::GetInputSchema() const
{
    // Without a "required" list an empty object is valid input, which asks for a listing with no
    // filters.
    return GS::UniString(R"({
    "type": "object",
    "properties": {)" + GS::UniString(kListingInputProperties) + R"(
    },
    "additionalProperties": false
})");
}

GetSelectedElementsCommand::GetSelectedElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetSelectedElementsCommand::GetCommandName() const
{
    return "GetSelectedElements";
}

GS::Optional<GS::UniString> GetSelectedElementsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("elements", "Elements"));
}

GS::ObjectState GetSelectedElementsCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    API_SelectionInfo info;
    ZeroFill(info);
    GS::Array<API_Neig> selection;
    const GSErrCode err = HostSelectionGet(&info, &selection, false, true, 0);
    // Having nothing selected is an ordinary answer, not a failure, so APIERR_NOSEL goes on to
    // return an empty list.
    if (err != NoError && err != APIERR_NOSEL)
        return CreateErrorResponse(err, "Failed to retrieve selected elements.");
    GS::Array<GS::ObjectState> elements;
    if (err != APIERR_NOSEL && info.typeID != API_SelEmpty)
        for (const API_Neig& neig : selection)
            elements.Push(CreateIdObjectState("elementId", ResolveSectionElementOwner(neig.guid)));
    GS::ObjectState response;
    response.Add("elements", elements);
    return response;
}

FilterElementsCommand::FilterElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String FilterElementsCommand::GetCommandName() const
{
    return "FilterElements";
}

GS::Optional<GS::UniString> FilterElementsCommand::GetInputSchema() const
{
    // The schema does not require "filters", but Execute answers a call without them with
    // APIERR_BADPARS.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {
            "$ref": "#/Elements"
        },
        "filters": {
            "type": "array",
            "description": "The filters every answered element passes.",
            "items": {
                "$ref": "#/ElementFilter"
            },
            "minItems": 1
        }
    },
    "additionalProperties": false,
    "required": [
        "elements"
    ]
})");
}

GS::Optional<GS::UniString> FilterElementsCommand::GetDocumentedResponseSchema() const
{
    return GetSelectedElementsCommand().GetDocumentedResponseSchema();
}

GS::ObjectState FilterElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    GS::Array<GS::UniString> filters;
    UInt32 filterBits = 0;
    if (parameters.Get("filters", filters))
        for (const GS::UniString& name : filters)
            filterBits |= GetElementFilterFlagFromName(name);
    // The second test catches lists whose names all map to 0. For example,
    // ["IncludeSubElemObjects"] is refused, while the same name beside "IsEditable" is accepted
    // and only the latter is tested.
    if (filters.IsEmpty() || filterBits == 0)
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing filters!");

    GS::Array<GS::ObjectState> passing;
    for (const GS::ObjectState& item : items) {
        GS::ObjectState elementId;
        // Items without an elementId are skipped silently, so the answer can be shorter than the
        // input for reasons other than the filters.
        if (!item.Get("elementId", elementId))
            continue;
        const API_Guid guid = GetGuidFromObjectState(elementId);
        bool passes = false;
        // A host error counts as not passing. The id goes back as it was given, in input order,
        // without the section-to-parent step the listings use.
        if (HostElementFilter(&guid, filterBits, 0, &APINULLGuid, &passes) == NoError && passes)
            passing.Push(CreateIdObjectState("elementId", guid));
    }
    GS::ObjectState response;
    response.Add("elements", passing);
    return response;
}

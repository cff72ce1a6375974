// Creating and modifying objects and lamps, of the group "Element Commands": library part
// elements placed from a part found by name, their settings and the parameter "ZZYZX" read by
// one applier in both directions.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"
#include "Records/LibraryParts.hpp"

#include <cstring>

namespace {

// The schema of one object or lamp item: the members both commands read, then those of creation
// (or the element's identifier for modification), each object closed.
GS::UniString ItemProperties(bool lamp, bool creation)
{
    // The result is a fragment, not a whole JSON object, and it stays valid by a comma convention:
    // the opening piece ends with a comma, the shared block ends without one, and the optional
    // pieces after it start with one. A member appended at the end must bring its own leading
    // comma.
    GS::UniString properties;
    if (creation)
        properties += GS::UniString(R"(
                    "libraryPartName": {
                        "type": "string",
                        "description": ")") + (lamp ? "The name of the lamp library part to use." : "The name of the library part to use.") + R"("
                    },)";
    else
        properties += R"(
                    "elementId": {
                        "$ref": "#/ElementId"
                    },)";
    // Members shared by objects and lamps, for creation and modification alike. A member added
    // here also needs a read in ApplyObjectParameters, otherwise the schema accepts it and nothing
    // happens.
    properties += R"(
                    "coordinates": {
                        "$ref": "#/Coordinate3D",
                        "description": "The origin (x, y) and the elevation (z) of the element."
                    },
                    "dimensions": {
                        "$ref": "#/Dimensions3D",
                        "description": "The sizes of the element: x and y are its size ratios, z goes to the ZZYZX parameter."
                    },
                    "angle": {
                        "type": "number",
                        "description": "The rotation angle in radians."
                    },
                    "pen": {
                        "type": "integer",
                        "description": "The pen of the element."
                    },
                    "lineTypeId": {
                        "$ref": "#/AttributeId",
                        "description": "The line type of the element."
                    },
                    "surfaceId": {
                        "$ref": "#/AttributeId",
                        "description": "Material/Surface override (API_ObjectType.mat)."
                    },
                    "sectionFillId": {
                        "$ref": "#/AttributeId",
                        "description": "The section fill of the element."
                    },
                    "sectionFillPen": {
                        "type": "integer",
                        "description": "The pen of the section fill."
                    },
                    "sectionFillBackgroundPen": {
                        "type": "integer",
                        "description": "The background pen of the section fill."
                    },
                    "sectionContourPen": {
                        "type": "integer",
                        "description": "The pen of the section contour."
                    },
                    "useObjectPens": {
                        "type": "boolean",
                        "description": "Use the library part's own pens."
                    },
                    "useObjectLineTypes": {
                        "type": "boolean",
                        "description": "Use the library part's own line types."
                    },
                    "useObjectMaterials": {
                        "type": "boolean",
                        "description": "Use the library part's own surfaces."
                    },
                    "useObjectSectionAttributes": {
                        "type": "boolean",
                        "description": "Use the library part's own section attributes."
                    },
                    "reflected": {
                        "type": "boolean",
                        "description": "The element is mirrored."
                    },
                    "useFixSize": {
                        "type": "boolean",
                        "description": "The element keeps a fixed size."
                    },
                    "fixPoint": {
                        "type": "integer",
                        "description": "0-based index of the hotspot to keep fixed (raw API_ObjectType.fixPoint value, not 1-based)."
                    },
                    "offset": {
                        "$ref": "#/Coordinate2D",
                        "description": "The offset of the symbol's origin from the insertion point. Archicad reports it on reading but does not keep it on creation or modification."
                    },
                    "useFixedAngle": {
                        "type": "boolean",
                        "description": "The element keeps a fixed rotation angle. Archicad reports it on reading but does not keep it on creation or modification."
                    },
                    "isAutoOnStoryVisibility": {
                        "type": "boolean",
                        "description": "The story visibility follows the element automatically."
                    },
                    "visibility": {
                        "type": "object",
                        "description": "The story visibility of the element.",
                        "properties": {
                            "showOnHome": {
                                "type": "boolean",
                                "description": "Shown on its home story."
                            },
                            "showAllAbove": {
                                "type": "boolean",
                                "description": "Shown on every story above."
                            },
                            "showAllBelow": {
                                "type": "boolean",
                                "description": "Shown on every story below."
                            },
                            "showRelAbove": {
                                "type": "integer",
                                "description": "Shown on this many stories above."
                            },
                            "showRelBelow": {
                                "type": "integer",
                                "description": "Shown on this many stories below."
                            }
                        },
                        "additionalProperties": false
                    },
                    "linkToSettings": {
                        "type": "object",
                        "description": "The element's link to its tool settings.",
                        "properties": {
                            "homeStoryDifference": {
                                "type": "integer",
                                "description": "The difference of the home story."
                            },
                            "newCreationMode": {
                                "type": "boolean",
                                "description": "The creation mode of new elements."
                            }
                        },
                        "additionalProperties": false
                    })";
    // The light members exist in the lamp schemas only. Since ItemsSchema closes the item with
    // additionalProperties false, an object item that carries them does not match its schema.
    if (lamp)
        properties += R"(,
                    "lightColor": {
                        "$ref": "#/ColorRGB",
                        "description": "The colour of the light. Archicad reports it on reading but does not keep it on creation or modification."
                    },
                    "lightIsOn": {
                        "type": "boolean",
                        "description": "The light is on."
                    })";
    // The story index and the favorite are offered for creation only. A modified element gets its
    // story from the z value of "coordinates" instead.
    if (creation)
        properties += R"(,
                    "floorIndex": {
                        "type": "integer",
                        "description": "Optional floor index. If omitted, derived from the coordinate's z value."
                    },
                    "favoriteName": {
                        "type": "string",
                        "description": "Optional name of a favorite to base the new element on. Its settings are applied first, then the explicitly given fields override them."
                    })";
    return properties;
}

GS::UniString ItemsSchema(const char* member, const char* listDescription, const char* itemDescription, bool lamp, bool creation)
{
    // The member name goes in twice, as the property and as the required entry, and must equal the
    // name under which the command reads its array. The arguments are pasted in unescaped, so a
    // quotation mark or backslash in a description would break the JSON. Creation requires the
    // part name and the coordinates, modification only the identifier.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        ")") + member + R"(": {
            "type": "array",
            "description": ")" + listDescription + R"(",
            "items": {
                "type": "object",
                "description": ")" + itemDescription + R"(",
                "properties": {)" + ItemProperties(lamp, creation) + R"(
                },
                "additionalProperties": false,
                "required": [)" + (creation ? R"(
                    "libraryPartName",
                    "coordinates")" : R"(
                    "elementId")") + R"(
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        ")" + member + R"("
    ]
})";
}

// Writes the field and, with a mask, marks it.
template <typename Field>
void Write(API_Element& record, API_Element* mask, Field API_ObjectType::*field, const Field& value)
{
    // The same member pointer selects the field in the record and in the mask, so the two cannot
    // drift apart. Creation passes no mask, because there is no earlier state to compare with.
    record.object.*field = value;
    if (mask != nullptr)
        ChangeMaskSet(mask->object, field);
}

// Read is the type taken from the JSON and Field the type stored, for fields narrower than the
// JSON number: a pen is read as Int32 and stored as Int16. When the two are the same, only Field
// is named.
template <typename Field, typename Read = Field>
void WriteMember(const GS::ObjectState& item, const char* member, API_Element& record, API_Element* mask, Field API_ObjectType::*field)
{
    // The value goes to a local first, so a missing member leaves both the record and the mask bit
    // as they were.
    Read value{};
    if (item.Get(member, value))
        Write(record, mask, field, static_cast<Field>(value));
}

// Three outcomes share two return values: a missing member and a written one both give nullopt,
// and only a reference that does not resolve gives an error response. The caller therefore tests
// for an error, not for whether something was written.
std::optional<GS::ObjectState> WriteAttribute(const GS::ObjectState& item, const char* member, API_AttrTypeID type, const char* message,
                                              API_Element& record, API_Element* mask, API_AttributeIndex API_ObjectType::*field)
{
    GS::ObjectState reference;
    if (!item.Get(member, reference))
        return std::nullopt;
    API_AttributeIndex index = 0;
    // The reference is resolved within the given attribute type, so the same JSON shape serves
    // line types, surfaces and fills. On failure the field and its mask bit stay untouched.
    if (!FindAttributeIndex(reference, type, index))
        return CreateErrorResponse(APIERR_BADPARS, message);
    Write(record, mask, field, index);
    return std::nullopt;
}

GS::UniString ParameterName(const API_AddParType& parameter)
{
    // The name sits in a fixed-size array, and strnlen stops at its end even if no terminating
    // zero is found there.
    return GS::UniString(parameter.name, static_cast<USize>(strnlen(parameter.name, sizeof(parameter.name))), CC_Default);
}

}  // namespace

// The table maps a parameter name to an object with a "value" member. The loop runs over the
// parameters of the part and looks each one up, so table names the part does not have are ignored,
// and parameters missing from the table keep their values.
void SetParameterValuesFromTable(API_AddParType** parameters, const GS::ObjectState& table)
{
    if (parameters == nullptr)
        return;
    // The handle carries no element count, so it is worked out from the size in bytes: a block of
    // 12 times sizeof(API_AddParType) gives 12 parameters.
    const auto count = static_cast<USize>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(parameters)) / static_cast<GSSize>(sizeof(API_AddParType)));
    for (USize i = 0; i < count; ++i) {
        // A reference, not a copy: the values are written straight into the handle's memory, which
        // the caller later passes on with its memo.
        API_AddParType& parameter = (*parameters)[i];
        GS::ObjectState entry;
        if (!table.Get(ParameterName(parameter).ToCStr(CC_Default).c_str(), entry))
            continue;
        // The parameter's own type decides which JSON kind is expected and how it is stored.
        // Numbers, switches and flags all end up in value.real, while text goes to value.uStr.
        switch (parameter.typeID) {
            case APIParT_Length:
            case APIParT_Angle:
            case APIParT_RealNum:
            case APIParT_ColRGB:
            case APIParT_Intens: entry.Get("value", parameter.value.real); break;
            case APIParT_LightSw: {
                GS::UniString text;
                // Only the exact text "Off" switches the light off. "On" and any other text store
                // 1.0, and without a "value" text the switch stays as it was.
                if (entry.Get("value", text))
                    parameter.value.real = text == "Off" ? 0.0 : 1.0;
                break;
            }
            case APIParT_CString:
            case APIParT_Title: {
                GS::UniString text;
                if (entry.Get("value", text)) {
                    const std::u16string units = text.ToU16String();
                    const std::size_t length = std::min<std::size_t>(units.size(), 256);
                    std::memcpy(parameter.value.uStr, units.data(), length * sizeof(GS::uchar_t));
                    parameter.value.uStr[length] = 0;
                }
                break;
            }
            // A flag has no storage of its own: true becomes 1.0 and false becomes 0.0 in the real
            // value.
            case APIParT_Boolean: {
                bool flag = false;
                if (entry.Get("value", flag))
                    parameter.value.real = flag ? 1.0 : 0.0;
                break;
            }
            // A separator only divides the parameter list and holds no value, so an entry for it
            // is ignored.
            case APIParT_Separator: break;
            // The remaining types are read as whole numbers and widened, so 5 is stored as 5.0. A
            // newly supported type that needs fractions or text must get its own case above.
            default: {
                Int32 number = 0;
                if (entry.Get("value", number))
                    parameter.value.real = number;
                break;
            }
        }
    }
}

// A null mask means creation, a given mask means modification, where each written field is also
// marked. The function stops at the first bad attribute reference, and what was written before
// stays in the record: with a bad "sectionFillId", the new angle and pen are already set. Callers
// must drop the record when an error comes back.
std::optional<GS::ObjectState> ApplyObjectParameters(API_Element& record, API_ElementMemo& memo, API_Element* mask, const StoryMap& stories,
                                                     const GS::ObjectState& item)
{
    GS::ObjectState coordinates;
    // One member sets three things: the plan position, the home story and the level on that story.
    // The z value is not stored as given, but goes through GetFloorIndexAndOffset together with
    // the story map and an optional "floorIndex".
    if (item.Get("coordinates", coordinates)) {
        const API_Coord3D origin = Get3DCoordinateFromObjectState(coordinates);
        Write(record, mask, &API_ObjectType::pos, API_Coord{origin.x, origin.y});
        const auto [story, level] = GetFloorIndexAndOffset(item, "floorIndex", origin.z, stories);
        record.header.floorInd = story;
        // The story index lives in the header, while Write accepts only fields of API_ObjectType,
        // so this field is written and marked by hand.
        if (mask != nullptr)
            ChangeMaskSet(mask->header, &API_Elem_Head::floorInd);
        Write(record, mask, &API_ObjectType::level, level);
    }
    // Only x and y have fields in the record. For a size of 2, 1, 0.75 the ratios become 2 and 1,
    // and 0.75 goes to the parameter list. No mask bit belongs to z: in modification it travels
    // with the memo, which is sent along with the change.
    GS::ObjectState dimensions;
    if (item.Get("dimensions", dimensions)) {
        const API_Coord3D size = Get3DCoordinateFromObjectState(dimensions);
        Write(record, mask, &API_ObjectType::xRatio, size.x);
        Write(record, mask, &API_ObjectType::yRatio, size.y);
        // The one-entry table has the shape SetParameterValuesFromTable expects: the parameter
        // name, then an object with "value". A part without a ZZYZX parameter, or a memo without a
        // parameter list, simply keeps no height.
        GS::ObjectState zzyzx;
        zzyzx.Add("value", size.z);
        GS::ObjectState table;
        table.Add("ZZYZX", zzyzx);
        SetParameterValuesFromTable(memo.params, table);
    }
    WriteMember<double>(item, "angle", record, mask, &API_ObjectType::angle);
    WriteMember<Int16, Int32>(item, "pen", record, mask, &API_ObjectType::pen);
    // The attribute type passed here must fit the field: an index is only a number, so one found
    // under another type would point to an unrelated attribute.
    if (auto error = WriteAttribute(item, "lineTypeId", API_LinetypeID, "Invalid 'lineTypeId' line type reference.", record, mask,
                                    &API_ObjectType::ltypeInd))
        return error;
    if (auto error = WriteAttribute(item, "surfaceId", API_MaterialID, "Invalid 'surfaceId' surface reference.", record, mask, &API_ObjectType::mat))
        return error;
    if (auto error = WriteAttribute(item, "sectionFillId", API_FilltypeID, "Invalid 'sectionFillId' fill reference.", record, mask,
                                    &API_ObjectType::sectFill))
        return error;
    WriteMember<Int16, Int32>(item, "sectionFillPen", record, mask, &API_ObjectType::sectFillPen);
    WriteMember<Int16, Int32>(item, "sectionFillBackgroundPen", record, mask, &API_ObjectType::sectBGPen);
    WriteMember<Int16, Int32>(item, "sectionContourPen", record, mask, &API_ObjectType::sectContPen);
    WriteMember<bool>(item, "useObjectPens", record, mask, &API_ObjectType::useObjPens);
    WriteMember<bool>(item, "useObjectLineTypes", record, mask, &API_ObjectType::useObjLtypes);
    WriteMember<bool>(item, "useObjectMaterials", record, mask, &API_ObjectType::useObjMaterials);
    WriteMember<bool>(item, "useObjectSectionAttributes", record, mask, &API_ObjectType::useObjSectAttrs);
    WriteMember<bool>(item, "reflected", record, mask, &API_ObjectType::reflected);
    WriteMember<bool>(item, "useFixSize", record, mask, &API_ObjectType::useXYFixSize);
    Int32 fixPoint = 0;
    // The value is narrowed to 16 bits and widened again to match the type of the field, so 3
    // stays 3 while 65537 becomes 1.
    if (item.Get("fixPoint", fixPoint))
        Write(record, mask, &API_ObjectType::fixPoint, static_cast<Int32>(static_cast<Int16>(fixPoint)));  // a 16-bit number
    GS::ObjectState offset;
    if (item.Get("offset", offset))
        Write(record, mask, &API_ObjectType::offset, Get2DCoordinateFromObjectState(offset));
    WriteMember<bool>(item, "useFixedAngle", record, mask, &API_ObjectType::useFixedAngle);
    WriteMember<bool>(item, "isAutoOnStoryVisibility", record, mask, &API_ObjectType::isAutoOnStoryVisibility);
    // Both light members are tried for objects too, which keeps one applier for both types. Only
    // the lamp schemas list them.
    GS::ObjectState color;
    if (item.Get("lightColor", color))
        Write(record, mask, &API_ObjectType::lightColor, GetColorFromObjectState(color));
    WriteMember<bool>(item, "lightIsOn", record, mask, &API_ObjectType::lightIsOn);
    GS::ObjectState visibility;
    if (item.Get("visibility", visibility)) {
        // The mask marks the visibility as a whole, so the change starts from the element's
        // present values. An item that gives only "showRelAbove": 2 then alters that one number,
        // where an empty structure would have reset the other four.
        API_StoryVisibility changed = record.object.visibility;
        visibility.Get("showOnHome", changed.showOnHome);
        visibility.Get("showAllAbove", changed.showAllAbove);
        visibility.Get("showAllBelow", changed.showAllBelow);
        GetInt16FromField(visibility, "showRelAbove", changed.showRelAbove);
        GetInt16FromField(visibility, "showRelBelow", changed.showRelBelow);
        Write(record, mask, &API_ObjectType::visibility, changed);
    }
    GS::ObjectState link;
    if (item.Get("linkToSettings", link)) {
        // Both fields are written and marked as soon as the link object is given, even if it names
        // just one of them. Loading the present values first keeps the other one unchanged.
        Int16 difference = record.object.homeStoryDifference;
        bool creationMode = record.object.newCreationMode;
        GetInt16FromField(link, "homeStoryDifference", difference);
        link.Get("newCreationMode", creationMode);
        Write(record, mask, &API_ObjectType::homeStoryDifference, difference);
        Write(record, mask, &API_ObjectType::newCreationMode, creationMode);
    }
    return std::nullopt;
}

// On success only the part's index is stored in the record. On failure the record is untouched,
// and the error response repeats the requested name so that the caller can see which item was
// wrong.
std::optional<GS::ObjectState> FindLibraryPartByName(const GS::ObjectState& item, API_Element& record)
{
    GS::UniString name;
    if (!item.Get("libraryPartName", name))
        name.Clear();
    API_LibPart part;
    // Clearing the structure also ends the name with zeros, because the copy below leaves at least
    // the last unit of the array free. It makes the location pointer null as well, in case the
    // search does not set it.
    ZeroFill(part);
    const std::u16string units = name.ToU16String();
    // A name longer than the array is cut to fit, and the search then runs with the shortened
    // name.
    const std::size_t length = std::min<std::size_t>(units.size(), std::size(part.docu_UName) - 1);
    std::memcpy(part.docu_UName, units.data(), length * sizeof(GS::uchar_t));
    const GSErrCode err = HostLibraryPartSearch(&part, false, true);
    // The search may hand over an allocated location that is not needed here. It is released
    // before the error check so that both outcomes free it, and deleting a null pointer does
    // nothing.
    delete part.location;
    if (err != NoError)
        return CreateErrorResponse(err, GS::UniString("Not found library part with name '") + name + "'");
    record.object.libInd = part.index;
    return std::nullopt;
}

// ---- creation

CreateObjectsCommand::CreateObjectsCommand() : CreateElementsCommandBase("CreateObjects", API_ObjectID, "objectsData") {}

GS::Optional<GS::UniString> CreateObjectsCommand::GetInputSchema() const
{
    // The last two arguments mean "not a lamp" and "creation". The member name must stay the same
    // as the one given to the base class in the constructor.
    return ItemsSchema("objectsData", "Array of data to create Objects.", "The parameters of the new Object.", false, true);
}

std::optional<GS::ObjectState> CreateObjectsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                               const StoryMap& stories, const GS::ObjectState& item) const
{
    // The part is looked up before any setting is applied, so an unknown part name ends the item
    // without the other fields being read.
    if (std::optional<GS::ObjectState> notFound = FindLibraryPartByName(item, element))
        return notFound;
    // No mask is passed: a new element is built from the whole record, not from marked fields.
    return ApplyObjectParameters(element, memo, nullptr, stories, item);
}

// Lamps use the same record structure as objects, so both commands share the lookup and the
// applier. The type identifier and the lamp schema are what set this command apart.
CreateLampsCommand::CreateLampsCommand() : CreateElementsCommandBase("CreateLamps", API_LampID, "lampsData") {}

GS::Optional<GS::UniString> CreateLampsCommand::GetInputSchema() const
{
    return ItemsSchema("lampsData", "Array of data to create Lamps.", "The parameters of the new Lamp.", true, true);
}

std::optional<GS::ObjectState> CreateLampsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                             const StoryMap& stories, const GS::ObjectState& item) const
{
    // Same order as for objects: the library part first, then the settings. The light members
    // reach the record through the shared applier.
    if (std::optional<GS::ObjectState> notFound = FindLibraryPartByName(item, element))
        return notFound;
    return ApplyObjectParameters(element, memo, nullptr, stories, item);
}

// ---- modification

// Each item's element changed through a mask of the fields it gives, its parameters written
// back. A parameter list that cannot be read fails the item: writing back an empty list would
// wipe the element's parameters.
GS::ObjectState ExecuteModifyObjectOrLamp(const GS::ObjectState& parameters, const char* arrayMember, API_ElemTypeID type, const char* title)
{
    // Each pass of the loop adds exactly one result, whether the item fails or succeeds, so
    // results line up with the items by position. A new early exit must also push a result before
    // it continues.
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, arrayMember);
    GS::Array<GS::ObjectState> results;
    const auto refused = [](UIndex /*index*/, GSErrCode code) { return CreateFailedExecutionResult(code, "Failed to modify element."); };
    // All items share one undo step, so the user undoes the whole command at once. A failed item
    // does not stop the ones after it.
    RunItemsInUndoStep(GS::UniString(title), items.GetSize(), results, [&] {
        for (const GS::ObjectState& item : items) {
            if (!item.Contains("elementId")) {
                results.Push(CreateFailedExecutionResult(APIERR_BADPARS, "elementId is missing"));
                continue;
            }
            API_Element record;
            ZeroFill(record);
            record.header.guid = GetGuidFromField(item, "elementId");
            // The full present record is needed, not just the identifier: the type check reads it,
            // and partly given groups such as "visibility" are completed from it.
            if (const GSErrCode err = HostElementGet(&record, 0); err != NoError) {
                results.Push(CreateFailedExecutionResult(err, "Failed to find the element"));
                continue;
            }
            // Objects and lamps share the record structure, so nothing later would notice a
            // mix-up. A lamp's identifier sent to ModifyObjects is refused here.
            if (record.header.typeID != type) {
                results.Push(CreateFailedExecutionResult(APIERR_NOTFOUND, "Element is not of the expected type."));
                continue;
            }
            API_ElementMemo memo;
            ZeroFill(memo);
            // Set up after the memo is cleared and before it is filled, so the memory is released
            // on each way out of this pass, including every continue below.
            const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
            if (const GSErrCode err = HostElementMemoGet(&record.header.guid, &memo, APIMemoMask_AddPars); err != NoError) {
                results.Push(CreateFailedExecutionResult(err, "Failed to read the element's parameters."));
                continue;
            }
            API_Element mask;
            // A cleared mask means that no field is to change. Only the applier sets bits in it,
            // for the members the item gives.
            ZeroFill(mask);
            const StoryMap stories = BuildStoryMap();
            // The applier answers with an error response, but this command reports one execution
            // result per item. The code and message are therefore taken out of the nested "error"
            // object and repacked, with APIERR_BADPARS as the starting code. The partly changed
            // record is dropped, since the element is not written.
            if (std::optional<GS::ObjectState> refusal = ApplyObjectParameters(record, memo, &mask, stories, item)) {
                GSErrCode code = APIERR_BADPARS;
                GS::UniString message;
                GS::ObjectState error;
                refusal->Get("error", error);
                error.Get("code", code);
                error.Get("message", message);
                results.Push(CreateFailedExecutionResult(code, message));
                continue;
            }
            // The parameter list goes back even when the item gives no "dimensions"; it then holds
            // the values just read. The memo mask must match the one used for reading, so that
            // nothing is written that was not loaded.
            if (const GSErrCode err = HostElementChange(&record, &mask, &memo, APIMemoMask_AddPars, true); err != NoError) {
                results.Push(CreateFailedExecutionResult(err, "Failed to modify element."));
                continue;
            }
            results.Push(CreateSuccessfulExecutionResult());
        }
    }, refused);
    GS::ObjectState answer;
    answer.Add("executionResults", results);
    return answer;
}

ModifyObjectsCommand::ModifyObjectsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ModifyObjectsCommand::GetCommandName() const
{
    return "ModifyObjects";
}

GS::Optional<GS::UniString> ModifyObjectsCommand::GetInputSchema() const
{
    // With both switches false the item needs an "elementId" and has no light members. The
    // identifier alone is enough for the schema, as the other members are optional.
    return ItemsSchema("objectsWithDetails",
                       "Array of elements to modify, with the fields to change. Only provided fields are changed; omitted fields are left as-is.",
                       "The element and the fields to change.", false, false);
}

GS::Optional<GS::UniString> ModifyObjectsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState ModifyObjectsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The array name must equal the one in GetInputSchema. The type identifier makes the shared
    // routine refuse lamps.
    return ExecuteModifyObjectOrLamp(parameters, "objectsWithDetails", API_ObjectID, "ModifyObjects");
}

ModifyLampsCommand::ModifyLampsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ModifyLampsCommand::GetCommandName() const
{
    return "ModifyLamps";
}

GS::Optional<GS::UniString> ModifyLampsCommand::GetInputSchema() const
{
    // The lamp switch adds the light members, and the creation switch stays false, so the library
    // part of an existing lamp cannot be exchanged through this command.
    return ItemsSchema("lampsWithDetails",
                       "Array of elements to modify, with the fields to change. Only provided fields are changed; omitted fields are left as-is.",
                       "The element and the fields to change.", true, false);
}

GS::Optional<GS::UniString> ModifyLampsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState ModifyLampsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Differs from the object command only in the array name, the expected type and the title of
    // the undo step.
    return ExecuteModifyObjectOrLamp(parameters, "lampsWithDetails", API_LampID, "ModifyLamps");
}

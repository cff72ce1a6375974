// Building materials of the group "Attribute Commands", and the narrow reader of their physical
// values for energy and carbon studies.

#include "Vexal/Commands/AttributeCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <new>
#include <utility>

namespace {

// The position of each name is the orientation's number, so the order must not change: FitToSkin
// is 2. Both lookups below use this one list, which keeps requests and answers in the same words.
constexpr const char* kCutFillOrientations[] = {"ProjectOrigin", "ElementOrigin", "FitToSkin"};

// Turns a name from a request into its position in the list, comparing the exact text. The result
// is always a usable position, because a name that matches nothing gives 0, the same number as
// ProjectOrigin.
Int32 GetCutFillOrientationFromName(const GS::UniString& name)
{
    // Starts at 1 because position 0 is what the fallback returns anyway. ElementOrigin matches at
    // 1, while elementorigin matches nowhere and ends as 0.
    for (Int32 orientation = 1; orientation < static_cast<Int32>(std::size(kCutFillOrientations)); ++orientation)
        if (name == GS::UniString(kCutFillOrientations[orientation]))
            return orientation;
    return 0;
}

// The reverse lookup. A number outside the list is answered as ProjectOrigin, so the answer holds
// one of the three names whatever the record contains.
GS::UniString GetCutFillOrientationName(Int32 orientation)
{
    // Both bounds are needed since the number is signed and is used as an array index right after.
    // With three names, 0 to 2 pass, while -1 and 3 fall back to 0.
    const bool known = orientation >= 0 && orientation < static_cast<Int32>(std::size(kCutFillOrientations));
    return GS::UniString(kCutFillOrientations[known ? orientation : 0]);
}

// Member names paired with pointers to the record's fields. The create command, the full reader
// and the narrow reader all loop over this table, so a row added here reaches all three at once,
// but the input schemas must be extended by hand.
const std::pair<const char*, double API_BuildingMaterialType::*> kPhysicalValues[] = {
    {"thermalConductivity", &API_BuildingMaterialType::thermalConductivity},
    {"density", &API_BuildingMaterialType::density},
    {"heatCapacity", &API_BuildingMaterialType::heatCapacity},
    {"embodiedEnergy", &API_BuildingMaterialType::embodiedEnergy},
    {"embodiedCarbon", &API_BuildingMaterialType::embodiedCarbon},
};

// The same pairing for the texts. The fields are pointers to strings and not strings, so whoever
// fills a record must supply strings that outlive the host call: the create command points them
// into the request, the reader at its own buffers.
const std::pair<const char*, GS::UniString* API_BuildingMaterialType::*> kTexts[] = {
    {"id", &API_BuildingMaterialType::id},
    {"manufacturer", &API_BuildingMaterialType::manufacturer},
    {"description", &API_BuildingMaterialType::description},
};

// The request's own text of the member, which lives as long as the request; the host only reads
// through the pointer when it creates or modifies.
GS::UniString* RequestText(const GS::ObjectState& item, const char* member)
{
    // A member that is absent and one that is not a text give the same null result, which the
    // caller takes as nothing to set.
    const GS::ObjectStateValue* value = item.GetValue(member);
    if (value == nullptr || value->GetType() != GS::ObjectStateValue::Type::Text)
        return nullptr;
    return const_cast<GS::UniString*>(&value->GetText());
}

}  // namespace

// The third argument is the request member that holds the items, so it must stay equal to the
// array name in the schema below. The base class gets the attribute type here, and this class adds
// the schema and the filling of one record.
CreateBuildingMaterialsCommand::CreateBuildingMaterialsCommand()
    : CreateAttributesCommandBase("CreateBuildingMaterials", API_BuildingMaterialID, "buildingMaterialDataArray")
{
}

GS::Optional<GS::UniString> CreateBuildingMaterialsCommand::GetInputSchema() const
{
    // Only the name is required, so an item may set a single value. The member names must match
    // those read in FillAttributeFromParameters and in the two tables above: with
    // additionalProperties set to false, a member read there but not listed here does not fit the
    // schema.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "buildingMaterialDataArray": {
            "type": "array",
            "description": "Array of data to create new Building Materials.",
            "items": {
                "type": "object",
                "description": "Data to create a Building Material.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Building Material to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Building Material to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Building Material with the given name will be overwritten."
                    },
                    "id": {
                        "type": "string",
                        "description": "The identifier."
                    },
                    "manufacturer": {
                        "type": "string",
                        "description": "The manufacturer."
                    },
                    "description": {
                        "type": "string",
                        "description": "The description."
                    },
                    "connPriority": {
                        "type": "integer",
                        "description": "The priority of the building material at intersections."
                    },
                    "cutFillIndex": {
                        "type": "integer",
                        "description": "The index of the cut fill."
                    },
                    "cutFillPen": {
                        "type": "integer",
                        "description": "The pen of the cut fill."
                    },
                    "cutFillBackgroundPen": {
                        "type": "integer",
                        "description": "The background pen of the cut fill."
                    },
                    "cutSurfaceIndex": {
                        "type": "integer",
                        "description": "The index of the cut surface."
                    },
                    "thermalConductivity": {
                        "type": "number",
                        "description": "The thermal conductivity."
                    },
                    "density": {
                        "type": "number",
                        "description": "The density."
                    },
                    "heatCapacity": {
                        "type": "number",
                        "description": "The heat capacity."
                    },
                    "embodiedEnergy": {
                        "type": "number",
                        "description": "The embodied energy."
                    },
                    "embodiedCarbon": {
                        "type": "number",
                        "description": "The embodied carbon."
                    },
                    "showUncutLines": {
                        "type": "boolean",
                        "description": "Whether the uncut lines are shown."
                    },
                    "collisionDetection": {
                        "type": "boolean",
                        "description": "Whether the building material takes part in collision detection."
                    },
                    "cutFillOrientation": {
                        "type": "string",
                        "description": "The orientation of the cut fill.",
                        "enum": [
                            "ProjectOrigin",
                            "ElementOrigin",
                            "FitToSkin"
                        ]
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name"
                ]
            }
        },
        "overwriteExisting": {
            "type": "boolean",
            "description": "Overwrite the Building Material if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "buildingMaterialDataArray"
    ]
})");
}

// Copies the members present in one item into the record. Most members need only a plain copy,
// while the priority, the collision switch and the orientation are converted first. The texts are
// not copied: the record points into the item, so the item must stay alive and unchanged until the
// host has taken the record.
GSErrCode CreateBuildingMaterialsCommand::FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute,
                                                                 API_AttributeDef& /*definitions*/) const
{
    API_BuildingMaterialType& material = attribute.buildingMaterial;
    // The pointer is replaced only when the item has a text for it. An absent text leaves the
    // record's pointer as it was.
    for (const auto& [member, field] : kTexts)
        if (GS::UniString* text = RequestText(item, member))
            material.*field = text;
    item.Get("cutFillIndex", material.cutFill);
    // The number in the request is on the user's scale and the record keeps the host's own, so it
    // goes through a local and a host conversion. Writing it straight into connPriority would mix
    // the two scales.
    Int32 priority = 0;
    if (item.Get("connPriority", priority))
        HostIntersectionPriorityFromUserValue(priority, &material.connPriority);
    // The pens are 16-bit fields, hence the helper in place of a plain Get.
    GetInt16FromField(item, "cutFillPen", material.cutFillPen);
    GetInt16FromField(item, "cutFillBackgroundPen", material.cutFillBackgroundPen);
    item.Get("cutSurfaceIndex", material.cutMaterial);
    for (const auto& [member, field] : kPhysicalValues)
        item.Get(member, material.*field);
    item.Get("showUncutLines", material.showUncutLines);
    // The request says whether the material takes part, the record says whether it does not, so
    // the value is inverted: true in the request stores false. The local and the test keep an
    // absent member from changing the record.
    bool collisionDetection = false;
    if (item.Get("collisionDetection", collisionDetection))
        material.doNotParticipateInCollisionDetection = !collisionDetection;
    // Converted only when given. Without the test, the empty text of an absent member would match
    // no name and set the orientation to 0.
    GS::UniString orientation;
    if (item.Get("cutFillOrientation", orientation))
        material.cutFillOrientation = GetCutFillOrientationFromName(orientation);
    return NoError;
}

GetBuildingMaterialsCommand::GetBuildingMaterialsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetBuildingMaterialsCommand::GetCommandName() const
{
    return "GetBuildingMaterials";
}

GS::Optional<GS::UniString> GetBuildingMaterialsCommand::GetInputSchema() const
{
    // These are the names that can be asked for, and each one is tested with Wants in Execute. A
    // name added on one side only would be either accepted without effect or impossible to
    // request.
    return CreateGetAttributesInputSchema({
        "id", "manufacturer", "description", "connPriority", "cutFillIndex", "cutFillPen", "cutFillBackgroundPen",
        "cutSurfaceIndex", "cutFillOrientation", "thermalConductivity", "density", "heatCapacity", "embodiedEnergy",
        "embodiedCarbon", "showUncutLines", "collisionDetection"
    });
}

GS::Optional<GS::UniString> GetBuildingMaterialsCommand::GetDocumentedResponseSchema() const
{
    // The list name must be the same as the one Execute passes to GetAttributesOfType.
    return CreateAttributeListResponseSchema("buildingMaterials", "BuildingMaterialAttributeOrError");
}

// Supplies two callbacks to the shared attribute reader: one that prepares a record with string
// buffers, and one that turns a record into the answer's entry with just the wanted fields.
GS::ObjectState GetBuildingMaterialsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The host writes the three texts of each material here.
    GS::UniString texts[std::size(kTexts)];
    // Captures the buffers by reference, which holds because they live in this function until
    // GetAttributesOfType has returned. Clearing them each time keeps the text of one material
    // from showing up in the next, as the same three strings serve all materials.
    const AttributeRecordPreparer pointAtTexts = [&texts](API_Attribute& attribute) {
        for (std::size_t i = 0; i < std::size(kTexts); ++i) {
            texts[i].Clear();
            attribute.buildingMaterial.*(kTexts[i].second) = &texts[i];
        }
    };
    return GetAttributesOfType(
        parameters, API_BuildingMaterialID, "buildingMaterials",
        [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
            const API_BuildingMaterialType& material = attribute.buildingMaterial;
            // A null pointer is answered as an empty text, so a wanted text member is present in
            // the entry either way.
            for (const auto& [member, field] : kTexts)
                if (fields.Wants(member))
                    entry.Add(member, material.*field != nullptr ? *(material.*field) : GS::UniString());
            // The inverse of the conversion done on creation, so a priority that is read can be
            // sent back unchanged in meaning. The local starts with the stored number and is then
            // handed to the host to be overwritten.
            if (fields.Wants("connPriority")) {
                Int32 priority = material.connPriority;
                HostIntersectionPriorityToUserValue(material.connPriority, &priority);
                entry.Add("connPriority", priority);
            }
            // Gathers the fill, surface and pen numbers as Int32, which widens the 16-bit pens, so
            // that one loop can filter and add them.
            const std::pair<const char*, Int32> numbers[] = {
                {"cutFillIndex", material.cutFill},
                {"cutFillPen", material.cutFillPen},
                {"cutFillBackgroundPen", material.cutFillBackgroundPen},
                {"cutSurfaceIndex", material.cutMaterial},
            };
            for (const auto& [member, value] : numbers)
                if (fields.Wants(member))
                    entry.Add(member, value);
            if (fields.Wants("cutFillOrientation"))
                entry.Add("cutFillOrientation", GetCutFillOrientationName(material.cutFillOrientation));
            for (const auto& [member, field] : kPhysicalValues)
                if (fields.Wants(member))
                    entry.Add(member, material.*field);
            if (fields.Wants("showUncutLines"))
                entry.Add("showUncutLines", material.showUncutLines);
            // Inverted again, to match the sense the create command accepts: a stored false is
            // answered as true.
            if (fields.Wants("collisionDetection"))
                entry.Add("collisionDetection", !material.doNotParticipateInCollisionDetection);
        },
        pointAtTexts);
}

GetBuildingMaterialPhysicalPropertiesCommand::GetBuildingMaterialPhysicalPropertiesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetBuildingMaterialPhysicalPropertiesCommand::GetCommandName() const
{
    return "GetBuildingMaterialPhysicalProperties";
}

GS::Optional<GS::UniString> GetBuildingMaterialPhysicalPropertiesCommand::GetInputSchema() const
{
    // Takes a list of attribute identifiers and no field filter, since the answer has a fixed set
    // of five values.
    return OneMemberSchema("attributeIds", "AttributeIds");
}

GS::Optional<GS::UniString> GetBuildingMaterialPhysicalPropertiesCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("properties", "BuildingMaterialPhysicalPropertiesList");
}

// Reads each material by its identifier and answers in request order with one entry per item,
// either the values or an error. A caller can therefore match entries to identifiers by position.
GS::ObjectState GetBuildingMaterialPhysicalPropertiesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Building the lists allocates memory. If that fails midway, the partial answer is dropped and
    // a single out-of-memory response is returned in its place.
    try {
        GS::Array<GS::ObjectState> items;
        parameters.Get("attributeIds", items);
        GS::ObjectState answer;
        const auto addEntry = answer.AddList<GS::ObjectState>("properties");
        for (const GS::ObjectState& item : items) {
            API_Attribute attribute;
            // Clears the whole record before the key is set, so the host is not handed leftover
            // stack contents. It also makes the three text pointers null, which is enough here
            // because no text is read.
            ZeroFill(attribute);
            attribute.header.typeID = API_BuildingMaterialID;
            // The type and the guid together are the key of the lookup; the index stays 0 from the
            // clearing.
            attribute.header.guid = GetGuidFromField(item, "attributeId");
            // One material that cannot be read does not end the command: its error takes the place
            // of its values and the loop goes on.
            if (const GSErrCode err = HostAttributeGet(&attribute); err != NoError) {
                addEntry(CreateErrorResponse(err, GS::UniString("Failed to retrieve attribute.")));
                continue;
            }
            GS::ObjectState properties;
            for (const auto& [member, field] : kPhysicalValues)
                properties.Add(member, attribute.buildingMaterial.*field);
            // The values are wrapped in a member that has the same name as the outer list, so a
            // good entry reads as properties containing the five numbers, apart from an error
            // entry.
            addEntry(GS::ObjectState("properties", properties));
        }
        return answer;
    } catch (const std::bad_alloc&) {
        return CreateOutOfMemoryResponse();
    }
}

// "GetCollisions" of the group "Element Commands". The answer's clearance key is spelled
// "hasClearenceCollision" up to Archicad 29 and "hasClearanceCollision" from Archicad 30 on; the
// documented response schema names the first in every build.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <utility>

namespace {

// Chosen when the add-on is built, from the host version it is built for, so a given build uses
// one spelling throughout. It affects only the key in the answer, not the field of the host's
// record that is read.
constexpr const char* kClearanceCollisionKey = OMBRAVO_HOST_VERSION >= 30 ? "hasClearanceCollision" : "hasClearenceCollision";

// 0.001, no surface check, 0.001; each member "settings" gives replaces its default.
API_CollisionDetectionSettings ReadCollisionSettings(const GS::ObjectState& parameters)
{
    // The initialiser follows the order volume tolerance, surface check, surface tolerance. These
    // values apply unchanged when the request has no "settings".
    API_CollisionDetectionSettings settings{0.001, false, 0.001};
    GS::ObjectState given;
    if (parameters.Get("settings", given)) {
        // The results are dropped because a missing member is no error here: its default simply
        // stays. With only "volumeTolerance" given as 0.01, the settings become 0.01, false,
        // 0.001.
        static_cast<void>(given.Get("volumeTolerance", settings.volTolerance));
        static_cast<void>(given.Get("performSurfaceCheck", settings.performSurfaceCheck));
        static_cast<void>(given.Get("surfaceTolerance", settings.surfaceTolerance));
    }
    return settings;
}

// The body flag comes from the pair's first record, the clearance flag from its second.
GS::ObjectState CollisionObjectState(const std::pair<API_CollisionElem, API_CollisionElem>& pair)
{
    GS::ObjectState collision = CreateIdObjectState("elementId1", pair.first.collidedElemGuid);
    GS::ObjectState secondId;
    // CreateIdObjectState wraps the identifier under its key, so the inner object is taken out
    // first and then added to the collision under "elementId2". Adding the wrapper itself would
    // nest the key twice.
    static_cast<void>(CreateIdObjectState("elementId2", pair.second.collidedElemGuid).Get("elementId2", secondId));
    collision.Add("elementId2", secondId);
    collision.Add("hasBodyCollision", pair.first.hasBodyCollision);
    // The host's field keeps its own spelling in all builds, while the key beside it follows the
    // host version.
    collision.Add(kClearanceCollisionKey, pair.second.hasClearenceCollision);
    return collision;
}

}  // namespace

GetCollisionsCommand::GetCollisionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetCollisionsCommand::GetCommandName() const
{
    return "GetCollisions";
}

GS::Optional<GS::UniString> GetCollisionsCommand::GetInputSchema() const
{
    // "settings" may be left out, but when present it must hold all three members. The reading
    // code is more lenient and accepts any subset of them.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementsGroup1": {
            "$ref": "#/Elements"
        },
        "elementsGroup2": {
            "$ref": "#/Elements"
        },
        "settings": {
            "type": "object",
            "properties": {
                "volumeTolerance": {
                    "type": "number",
                    "description": "Intersection body volume greater then this value will be considered as a collision. Default value is 0.001."
                },
                "performSurfaceCheck": {
                    "type": "boolean",
                    "description": "Enables surface collision check. If disabled the surfaceTolerance value will be ignored. By default it's false."
                },
                "surfaceTolerance": {
                    "type": "number",
                    "description": "Intersection body surface area greater then this value will be considered as a collision. Default value is 0.001."
                }
            },
            "additionalProperties": false,
            "required": [
                "volumeTolerance",
                "performSurfaceCheck",
                "surfaceTolerance"
            ]
        }
    },
    "additionalProperties": false,
    "required": [
        "elementsGroup1",
        "elementsGroup2"
    ]
})");
}

GS::Optional<GS::UniString> GetCollisionsCommand::GetDocumentedResponseSchema() const
{
    // The answer is either the list of collisions or a single error for the whole request, unlike
    // commands that answer item by item.
    return OrErrorSchema(R"({
    "type": "object",
    "properties": {
        "collisions": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "elementId1": {
                        "$ref": "#/ElementId"
                    },
                    "elementId2": {
                        "$ref": "#/ElementId"
                    },
                    "hasBodyCollision": {
                        "type": "boolean"
                    },
                    "hasClearenceCollision": {
                        "type": "boolean"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId1",
                    "elementId2",
                    "hasBodyCollision",
                    "hasClearenceCollision"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "collisions"
    ]
})");
}

GS::ObjectState GetCollisionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Both groups are reduced to bare guids, as the detection works on two lists of identifiers
    // and needs nothing else from the request's objects.
    const GS::Array<API_Guid> group1 = GetGuidsFromObjectStates(GetObjectListFromField(parameters, "elementsGroup1"), GetElementGuidFromObjectState);
    const GS::Array<API_Guid> group2 = GetGuidsFromObjectStates(GetObjectListFromField(parameters, "elementsGroup2"), GetElementGuidFromObjectState);
    const API_CollisionDetectionSettings settings = ReadCollisionSettings(parameters);
    GS::Array<std::pair<API_CollisionElem, API_CollisionElem>> pairs;
    // Detection is one host call over both groups, so a failure leaves no partial result and the
    // error replaces the whole list.
    if (const GSErrCode err = HostCollisionsDetect(&group1, &group2, &pairs, &settings); err != NoError)
        return CreateErrorResponse(err, "Failed to perform collision detection.");
    // Each pair becomes one entry, in the order the host reported them. When nothing collides, the
    // list is empty, which is a normal answer and not an error.
    return GS::ObjectState("collisions", pairs.Transform(CollisionObjectState));
}

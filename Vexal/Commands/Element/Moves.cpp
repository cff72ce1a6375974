// Moving and rotating elements, of the group "Element Commands": each element edited by itself,
// or a copy of it, all inside one undo step.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include <functional>
#include <optional>

namespace {

// The edit of one item, or the failed result that answers it instead.
using ItemEdit = std::function<std::optional<GS::ObjectState>(const GS::ObjectState& item, API_EditPars& edit)>;

// Edits each item's element by itself inside one undo step: one execution result per item, in
// input order. "Failed to ... element with guid %T!" names the element the host refused; when
// the host refuses the step itself, every item answers that refusal.
GS::ObjectState EditEachElement(const GS::ObjectState& parameters, const char* listName, const char* title, const char* verb,
                                const ItemEdit& prepare)
{
    // Kept for the whole call, because the refusal callback below gets an index and looks the
    // element's guid up in this list.
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, listName);
    // Shared by both ways of failing, a refused element and a refused step, so their messages read
    // alike. With the verb "move" the text starts "Failed to move element with guid".
    const auto failure = [verb](const API_Guid& guid, GSErrCode code) {
        return CreateFailedExecutionResult(code, GS::UniString("Failed to ") + verb + " element with guid " + APIGuidToString(guid) + "!");
    };
    GS::Array<GS::ObjectState> results;
    // The first callback does the work inside the step and replaces the results. The second
    // supplies the answer for one item when the step itself is refused; no element has been looked
    // at then, so it reads the guid from the item again.
    RunItemsInUndoStep(
        GS::UniString(title), items.GetSize(), results,
        [&] {
            // An item without an 'elementId' gets the prepared answer given here, so the callback
            // can count on having a guid.
            results = AnswerEachIdentifiedItem(
                items, "elementId", CreateFailedExecutionResult(APIERR_BADPARS, "elementId is missing"),
                [&](const API_Guid& guid, const GS::ObjectState& item) {
                    // A fresh, zeroed edit for each item, so nothing carries over from the one
                    // before. The prepare callbacks fill in just the type and the points and rely
                    // on the rest being zero.
                    API_EditPars edit;
                    ZeroFill(edit);
                    // A refusal becomes this item's result and returns before the host is called,
                    // so its element stays untouched while the other items go on.
                    if (std::optional<GS::ObjectState> refusal = prepare(item, edit))
                        return std::move(*refusal);
                    bool copy = false;
                    item.Get("copy", copy);
                    // The host's flag has the opposite sense of 'copy'. With copy false,
                    // withDelete is true and the original gives way to the edited element; with
                    // copy true it stays and a second element appears. Since copy starts as false,
                    // leaving the field out means a plain move or rotation.
                    edit.withDelete = !copy;
                    // The host call takes a list, but it gets one built from a single guid, so an
                    // error code belongs to one known element and doesn't stop the others.
                    const GS::Array<API_Neig> references = ElementReferenceList(guid);
                    const GSErrCode err = HostElementsEdit(&references, &edit);
                    return err == NoError ? CreateSuccessfulExecutionResult() : failure(guid, err);
                });
        },
        [&](UIndex index, GSErrCode code) { return failure(GetElementGuidFromObjectState(items[index]), code); });
    GS::ObjectState response;
    // The member name must stay the same as in the documented response schema of both commands.
    response.Add("executionResults", results);
    return response;
}

// {"x", "y"}, both required, as a property of the rotation.
GS::UniString PlanPointSchema(const char* description)
{
    // The description is pasted between JSON quotes as it stands, so a text with a quote or a
    // backslash would break the schema. As additionalProperties is false, a point with a "z" is
    // rejected.
    return GS::UniString(R"({
                                "type": "object",
                                "description": ")") +
           description + R"(",
                                "properties": {
                                    "x": {
                                        "type": "number"
                                    },
                                    "y": {
                                        "type": "number"
                                    }
                                },
                                "additionalProperties": false,
                                "required": [
                                    "x",
                                    "y"
                                ]
                            })";
}

// Lifts a plan point to the 3D type that the edit's fields have. Height plays no part in a turn
// about a vertical axis, so (3, 4) simply becomes (3, 4, 0).
API_Coord3D InPlan(const API_Coord& point)
{
    return API_Coord3D{point.x, point.y, 0.0};
}

}  // namespace

MoveElementsCommand::MoveElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String MoveElementsCommand::GetCommandName() const
{
    return "MoveElements";
}

GS::Optional<GS::UniString> MoveElementsCommand::GetInputSchema() const
{
    // The vector needs its three components even for a move within the plan, where z is given as
    // 0. The list name here must match the one that Execute passes to EditEachElement.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementsWithMoveVectors": {
            "type": "array",
            "description": "The elements with move vector pairs.",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "moveVector": {
                        "type": "object",
                        "description": "Move vector of a 3D point.",
                        "properties": {
                            "x": {
                                "type": "number",
                                "description": "X value of the vector."
                            },
                            "y": {
                                "type": "number",
                                "description": "Y value of the vector."
                            },
                            "z": {
                                "type": "number",
                                "description": "Z value of the vector."
                            }
                        },
                        "additionalProperties": false,
                        "required": [
                            "x",
                            "y",
                            "z"
                        ]
                    },
                    "copy": {
                        "type": "boolean",
                        "description": "Optional parameter. If true, then a copy of the element will be moved. By default it's false."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "moveVector"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "elementsWithMoveVectors"
    ]
})");
}

GS::Optional<GS::UniString> MoveElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState MoveElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The callback only describes the drag; 'copy', the host call and the error texts are handled
    // in EditEachElement.
    return EditEachElement(parameters, "elementsWithMoveVectors", "Move Elements", "move",
                           [](const GS::ObjectState& item, API_EditPars& edit) -> std::optional<GS::ObjectState> {
                               GS::ObjectState vector;
                               if (!item.Get("moveVector", vector))
                                   return CreateFailedExecutionResult(APIERR_BADPARS, "moveVector is missing");
                               // The displacement is the vector: from the origin to its point.
                               edit.typeID = APIEdit_Drag;
                               // The host takes the displacement as end minus begin, so with the
                               // begin at the origin the end is the vector itself. A vector of (1,
                               // 2, 0.5) shifts the element by those amounts wherever it stands,
                               // and its own position need not be read.
                               edit.begC = API_Coord3D{0.0, 0.0, 0.0};
                               edit.endC = Get3DCoordinateFromObjectState(vector);
                               return std::nullopt;
                           });
}

RotateElementsCommand::RotateElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String RotateElementsCommand::GetCommandName() const
{
    return "RotateElements";
}

GS::Optional<GS::UniString> RotateElementsCommand::GetInputSchema() const
{
    // The three points share one schema text, so a change in PlanPointSchema reaches them
    // together. The calls sit between raw string pieces that carry the commas.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementsWithRotations": {
            "type": "array",
            "description": "The elements with rotation settings.",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "rotation": {
                        "type": "object",
                        "description": "Rotation parameters for an element.",
                        "properties": {
                            "beginPoint": )" + PlanPointSchema("Starting point of the rotation arc.") + R"(,
                            "endPoint": )" + PlanPointSchema("End point of the rotation arc.") + R"(,
                            "origin": )" + PlanPointSchema("Center of rotation.") + R"(
                        },
                        "additionalProperties": false,
                        "required": [
                            "beginPoint",
                            "endPoint",
                            "origin"
                        ]
                    },
                    "copy": {
                        "type": "boolean",
                        "description": "Optional parameter. If true, a copy of the element is rotated. By default it's false."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "rotation"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "elementsWithRotations"
    ]
})");
}

GS::Optional<GS::UniString> RotateElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState RotateElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Follows the same path as a move; the callback differs in the edit type and in reading three
    // points instead of one vector.
    return EditEachElement(parameters, "elementsWithRotations", "Rotate Elements", "rotate",
                           [](const GS::ObjectState& item, API_EditPars& edit) -> std::optional<GS::ObjectState> {
                               GS::ObjectState rotation;
                               if (!item.Get("rotation", rotation))
                                   return CreateFailedExecutionResult(APIERR_BADPARS, "rotation is missing");
                               GS::ObjectState begin;
                               GS::ObjectState end;
                               GS::ObjectState origin;
                               // The test stops at the first missing point, and the message names
                               // the three together, so it doesn't tell which one was absent.
                               if (!rotation.Get("beginPoint", begin) || !rotation.Get("endPoint", end) || !rotation.Get("origin", origin))
                                   return CreateFailedExecutionResult(APIERR_BADPARS,
                                                                      "rotation beginPoint, endPoint, or origin is missing");
                               edit.typeID = APIEdit_RotateZ;
                               // The angle isn't sent as a number: it is the turn about the origin
                               // that leads from the begin point to the end point. With the origin
                               // at (0, 0), a begin of (1, 0) and an end of (0, 1) describe a
                               // quarter turn. The points set the angle and need not lie on the
                               // element.
                               edit.origC = InPlan(Get2DCoordinateFromObjectState(origin));
                               edit.begC = InPlan(Get2DCoordinateFromObjectState(begin));
                               edit.endC = InPlan(Get2DCoordinateFromObjectState(end));
                               return std::nullopt;
                           });
}

// The group "Application Commands": the add-on and the running host about themselves.

#include "Vexal/Commands/ApplicationCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include "DG/Alert.hpp"
#include "IO/Location.hpp"

#include <utility>

// Answers requests about the add-on and the host it runs in: the command set's version, the type
// of the current window, where the application lies, quitting it, and showing an alert. The
// commands share one pattern: the constructor passes a schema flag to CommandBase, small methods
// return the name and the JSON schemas as text, and Execute asks the host and packs the outcome
// into an ObjectState. Where a host call reports an error code, it becomes an error or
// failed-execution answer instead of the documented data. The window type table is shared with
// ChangeWindow, so names given out here are accepted there.
GetAddOnVersionCommand::GetAddOnVersionCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String GetAddOnVersionCommand::GetCommandName() const
{
    return "GetAddOnVersion";
}

GS::Optional<GS::UniString> GetAddOnVersionCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "version": {
            "type": "string",
            "description": "The version of the general command set.",
            "minLength": 1
        }
    },
    "additionalProperties": false,
    "required": [
        "version"
    ]
})");
}

// The text comes from a constant in the header, so a new version number is set there; neither
// parameters nor host are consulted, and this command has no failure answer.
GS::ObjectState GetAddOnVersionCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    return GS::ObjectState("version", kGeneralCommandSetVersion);
}

namespace {

// One table serves both directions, so a name and its number cannot drift apart. Names and numbers
// must each stay unique, because both lookups stop at the first match. The names are part of the
// wire format: "Interactive Schedule" really contains a space, and its number jumps from 19 to
// 4096, so the number cannot be used as an index into the table.
constexpr std::pair<const char*, Int32> kWindowTypes[] = {
    {"FloorPlan", 1},     {"Section", 2},          {"Details", 3},       {"3DModel", 4},        {"Layout", 5},
    {"Drawing", 6},       {"CustomText", 7},       {"CustomDraw", 8},    {"MasterLayout", 9},   {"Elevation", 10},
    {"InteriorElevation", 11}, {"Worksheet", 12},  {"Report", 13},       {"3DDocument", 14},    {"External3D", 15},
    {"Movie3D", 16},      {"MovieRendering", 17},  {"Rendering", 18},    {"ModelCompare", 19},  {"Interactive Schedule", 4096},
};

}  // namespace

// Scans the table for an equal name: "Layout" gives 5, while "layout" matches no row and gives 0.
Int32 GetWindowTypeFromName(const GS::UniString& name)
{
    for (const auto& [text, number] : kWindowTypes)
        if (name == GS::UniString(text))
            return number;
    // No row uses 0, so it can stand for "no such type"; ChangeWindow relies on that to reject a
    // bad windowType. Adding a row numbered 0 would break that check.
    return 0;
}

// The reverse lookup: 4096 gives "Interactive Schedule", and a number without a row, such as 20,
// gives "Unknown" instead of an error.
GS::UniString GetWindowTypeName(Int32 windowType)
{
    for (const auto& [text, number] : kWindowTypes)
        if (number == windowType)
            return GS::UniString(text);
    // This text is no row of the table, so feeding it back into GetWindowTypeFromName yields 0.
    return GS::UniString("Unknown");
}

GetCurrentWindowTypeCommand::GetCurrentWindowTypeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetCurrentWindowTypeCommand::GetCommandName() const
{
    return "GetCurrentWindowType";
}

GS::Optional<GS::UniString> GetCurrentWindowTypeCommand::GetDocumentedResponseSchema() const
{
    // "#/WindowType" is defined outside this text. The names in kWindowTypes and that definition
    // have to be changed together.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "currentWindowType": {
            "$ref": "#/WindowType"
        }
    },
    "additionalProperties": false,
    "required": [
        "currentWindowType"
    ]
})");
}

GS::ObjectState GetCurrentWindowTypeCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    API_WindowInfo window;
    // Clears the record before the host fills it. A typeID left untouched would then be 0, which
    // has no row and reads as "Unknown", not as a random type.
    ZeroFill(window);
    // On failure the host's own code goes to the client, and the record is not read.
    if (const GSErrCode err = HostCurrentWindowGet(&window); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to get the current window!"));
    return GS::ObjectState("currentWindowType", GetWindowTypeName(window.typeID));
}

GetArchicadLocationCommand::GetArchicadLocationCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String GetArchicadLocationCommand::GetCommandName() const
{
    return "GetArchicadLocation";
}

GS::Optional<GS::UniString> GetArchicadLocationCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "archicadLocation": {
            "type": "string",
            "description": "The location of the running Archicad application.",
            "minLength": 1
        }
    },
    "additionalProperties": false,
    "required": [
        "archicadLocation"
    ]
})");
}

// Works in two steps that can each fail: the host gives the application file's location, then that
// location is turned into readable text. One error variable carries the outcome of both.
GS::ObjectState GetArchicadLocationCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    IO::Location location;
    GS::UniString text;
    GSErrCode err = IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFile, &location);
    // Converted only once the location is known. If the first step failed, its code stays in err
    // and is the one reported.
    if (err == NoError)
        err = location.ToDisplayText(&text);
    if (err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to get the location of the Archicad application!"));
    return GS::ObjectState("archicadLocation", text);
}

QuitArchicadCommand::QuitArchicadCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String QuitArchicadCommand::GetCommandName() const
{
    return "QuitArchicad";
}

GS::Optional<GS::UniString> QuitArchicadCommand::GetDocumentedResponseSchema() const
{
    // The client learns only whether quitting succeeded, so the answer is the general execution
    // result and has no fields of its own.
    return GS::UniString(R"({
    "$ref": "#/ExecutionResult"
})");
}

GS::ObjectState QuitArchicadCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    // The host goes down only after this answer has been sent. Its reason for refusing is not
    // passed on: every refusal is the same failure to the client.
    constexpr GSErrCode kQuitFailed = static_cast<GSErrCode>(0x8106038C);
    // Success means that the host accepted the request, not that it has already ended, since this
    // answer still has to go out.
    if (HostApplicationQuit() != NoError)
        return CreateFailedExecutionResult(kQuitFailed, GS::UniString("Failed to quit Archicad!"));
    return CreateSuccessfulExecutionResult();
}

// Only the name, the response schema and this constructor of the command are here; its Execute
// depends on the host version and is in UserIdentity.PerVersion.cpp.
GetUserGSIDCommand::GetUserGSIDCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String GetUserGSIDCommand::GetCommandName() const
{
    return "GetUserGSID";
}

GS::Optional<GS::UniString> GetUserGSIDCommand::GetDocumentedResponseSchema() const
{
    // Only "userId" is required. A client must be ready for a user without organizations.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "userId": {
            "type": "string",
            "description": "The GSID of the signed-in user."
        },
        "organizationIds": {
            "type": "array",
            "description": "The organizations the user belongs to.",
            "items": {
                "type": "string"
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "userId"
    ]
})");
}

// "information" is not compared at all; it takes the same way out as an unknown word. A further
// kind added to the schema's enum therefore needs its own test here, or it would silently show as
// information.
Int16 GetAlertKindFromName(const GS::UniString& alertType)
{
    if (alertType == GS::UniString("warning"))
        return DG::AlertWarning;
    if (alertType == GS::UniString("error"))
        return DG::AlertError;
    return DG::AlertInformation;
}

ShowAlertCommand::ShowAlertCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String ShowAlertCommand::GetCommandName() const
{
    return "ShowAlert";
}

GS::Optional<GS::UniString> ShowAlertCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "alertType": {
            "type": "string",
            "description": "The kind of alert, shown by its icon.",
            "enum": [
                "information",
                "warning",
                "error"
            ]
        },
        "title": {
            "type": "string",
            "description": "The title of the alert."
        },
        "message": {
            "type": "string",
            "description": "The main message of the alert."
        },
        "subMessage": {
            "type": "string",
            "description": "A second message shown below the main one."
        },
        "button1": {
            "type": "string",
            "description": "The text of the first button, the default one."
        },
        "button2": {
            "type": "string",
            "description": "The text of the second button; no second button without it."
        },
        "button3": {
            "type": "string",
            "description": "The text of the third button; no third button without it."
        }
    },
    "additionalProperties": false,
    "required": [
        "alertType",
        "title",
        "message",
        "button1"
    ]
})");
}

GS::Optional<GS::UniString> ShowAlertCommand::GetDocumentedResponseSchema() const
{
    // The numbers follow the button parameters, counted from 1, so a client can map the answer
    // straight back to the text it sent.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "clickedButton": {
            "type": "integer",
            "description": "Index of the button the user clicked: 1 = button1, 2 = button2, 3 = button3."
        }
    },
    "additionalProperties": false,
    "required": [
        "clickedButton"
    ]
})");
}

// Reads the texts, shows the alert and blocks until the user has answered it. The process control
// is not used, so the wait is not tied to it.
GS::ObjectState ShowAlertCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Reads one text parameter. Get's result is ignored on purpose: for an absent optional one,
    // such as "subMessage" or "button3", value keeps its initial empty text.
    auto text = [&parameters](const char* name) {
        GS::UniString value;
        parameters.Get(name, value);
        return value;
    };
    // The order of the arguments matters, as all the texts have the same type: title, main
    // message, second message, then the buttons from first to third. An empty button text means
    // that the button is not shown.
    const Int16 clicked = DGAlert(GetAlertKindFromName(text("alertType")), text("title"), text("message"), text("subMessage"),
                                  text("button1"), text("button2"), text("button3"));
    // DGAlert's result is passed on unchanged, only widened: a click on the second button gives 2.
    return GS::ObjectState("clickedButton", static_cast<Int32>(clicked));
}

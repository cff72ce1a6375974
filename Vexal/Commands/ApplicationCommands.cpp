// The group "Application Commands": the add-on and the running host about themselves.

#include "Vexal/Commands/ApplicationCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <utility>

// Answers which version of the command set is running and which type of window the host shows now,
// and translates window types between names and numbers. GetCurrentWindowTypeCommand asks the host
// for the window record, then passes its typeID through GetWindowTypeName, which reads the same
// table as GetWindowTypeFromName. The version comes from a header constant and needs no host call.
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

GS::ObjectState GetAddOnVersionCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    return GS::ObjectState("version", kGeneralCommandSetVersion);
}

namespace {

// The names are what clients see, so renaming one changes the wire format. Rows are found by
// comparing, not by position: 4096 is the twentieth row.
constexpr std::pair<const char*, Int32> kWindowTypes[] = {
    {"FloorPlan", 1},     {"Section", 2},          {"Details", 3},       {"3DModel", 4},        {"Layout", 5},
    {"Drawing", 6},       {"CustomText", 7},       {"CustomDraw", 8},    {"MasterLayout", 9},   {"Elevation", 10},
    {"InteriorElevation", 11}, {"Worksheet", 12},  {"Report", 13},       {"3DDocument", 14},    {"External3D", 15},
    {"Movie3D", 16},      {"MovieRendering", 17},  {"Rendering", 18},    {"ModelCompare", 19},  {"Interactive Schedule", 4096},
};

}  // namespace

Int32 GetWindowTypeFromName(const GS::UniString& name)
{
    for (const auto& [text, number] : kWindowTypes)
        if (name == GS::UniString(text))
            return number;
    // Callers test for 0 to detect an unknown name, so no row may use it.
    return 0;
}

// Takes any number and does not fail: 10 gives "Elevation", while 0 or 20 gives "Unknown".
GS::UniString GetWindowTypeName(Int32 windowType)
{
    for (const auto& [text, number] : kWindowTypes)
        if (number == windowType)
            return GS::UniString(text);
    return GS::UniString("Unknown");
}

GetCurrentWindowTypeCommand::GetCurrentWindowTypeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetCurrentWindowTypeCommand::GetCommandName() const
{
    return "GetCurrentWindowType";
}

GS::Optional<GS::UniString> GetCurrentWindowTypeCommand::GetDocumentedResponseSchema() const
{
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

// A failed host call gives an error answer without "currentWindowType"; an unlisted type still
// counts as success.
GS::ObjectState GetCurrentWindowTypeCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    API_WindowInfo window;
    // Leaves no stale bytes in fields the host may not set.
    ZeroFill(window);
    if (const GSErrCode err = HostCurrentWindowGet(&window); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to get the current window!"));
    return GS::ObjectState("currentWindowType", GetWindowTypeName(window.typeID));
}

/*
 * Serves the "Host." commands by which tests and demos steer the host and look into it.
 * HandleControlCommand finds a command's function by name in the table of ControlCommands() and
 * calls it with the host and the request's JSON parameters; what it returns becomes the succeeded
 * answer. A function refuses a request by throwing, and the handler turns that into a failed
 * answer carrying the command's name. The functions work directly on the shared Host: its project,
 * logs, registries, alerts and planned faults. Several check their parameters before touching that
 * state, an order to keep when adding a command.
 */
#include "server/ControlInterface.hpp"

#include "loader/PaletteControl.hpp"
#include "ops/AttributeDefinitions.hpp"
#include "server/ElementEventControl.hpp"
#include "server/JsonInterface.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "JSONConversion/NlohmannBridge.hpp"

#include <functional>
#include <map>
#include <stdexcept>

namespace DevHost {

namespace {

// What a control command answers when its parameters are wrong.
struct ControlError {
    // Written without the command's name, since HandleControlCommand puts the name and a colon in
    // front of it.
    std::string message;
};

// The reference points into "parameters", so it must not outlive them. Parameters that are no JSON
// object have no members for find(), so they also end as "is missing". A member that is present
// but null is found and returned, which SetUser relies on.
const Json& Member(const Json& parameters, const char* name)
{
    const auto found = parameters.find(name);
    if (found == parameters.end())
        throw ControlError{std::string("\"") + name + "\" is missing."};
    return *found;
}

// Returns a copy, so the text may be kept after the request is gone. An empty text passes; callers
// that need more must test for it themselves, as SaveProject does.
std::string TextMember(const Json& parameters, const char* name)
{
    const Json& member = Member(parameters, name);
    if (!member.is_string())
        throw ControlError{std::string("\"") + name + "\" must be a text."};
    return member.get<std::string>();
}

// The fallback stands in only for an absent member. One that is present with the wrong type, null
// included, is refused even when there is a fallback. Numbers written with a fraction, such as
// 1.0, are not integers to the JSON library and are refused too.
Int64 IntegerMember(const Json& parameters, const char* name, std::optional<Int64> fallback = std::nullopt)
{
    if (fallback.has_value() && parameters.find(name) == parameters.end())
        return *fallback;
    const Json& member = Member(parameters, name);
    if (!member.is_number_integer())
        throw ControlError{std::string("\"") + name + "\" must be an integer."};
    return member.get<Int64>();
}

// As with the integers, only an absent member takes the fallback: "clear": null or "clear": 1 is
// an error, not false.
bool BooleanMember(const Json& parameters, const char* name, bool fallback)
{
    const auto found = parameters.find(name);
    if (found == parameters.end())
        return fallback;
    if (!found->is_boolean())
        throw ControlError{std::string("\"") + name + "\" must be a boolean."};
    return found->get<bool>();
}

// Walks the ids from 0 to kHostOperationCount - 1, so it finds an operation only while the ids run
// without gaps and the count is kept up to date. The name must match exactly, letter case
// included.
std::optional<HostOpId> OperationByName(const std::string& name)
{
    for (Int32 i = 0; i < kHostOperationCount; ++i)
        if (HostOperationName(static_cast<HostOpId>(i)) == name)
            return static_cast<HostOpId>(i);
    return std::nullopt;
}

// Plans a failure for one host operation: "skip" defaults to 0 and "times" to 1, while "operation"
// and "code" must be given. The plan goes to host.faults; the operation itself is not called here.
Json FailOperation(Host& host, const Json& parameters)
{
    const std::string name = TextMember(parameters, "operation");
    const auto operation = OperationByName(name);
    if (!operation)
        throw ControlError{"There is no host operation \"" + name + "\"."};
    const auto code = IntegerMember(parameters, "code");
    const auto skip = IntegerMember(parameters, "skip", 0);
    const auto times = IntegerMember(parameters, "times", 1);
    // The range covers both the signed and the unsigned way to write a 32-bit code. -1 and
    // 4294967295 both pass, and the cast through UInt32 below gives them the same bits and so the
    // same error code.
    if (code < INT32_MIN || code > UINT32_MAX)
        throw ControlError{"\"code\" must be a 32-bit number."};
    host.faults.Fail(*operation, static_cast<GSErrCode>(static_cast<UInt32>(code)), static_cast<Int32>(skip), static_cast<Int32>(times));
    return Json::object();
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// A print as the host took it, with the window it printed.
Json PrintJobJson(const PrintJob& job)
{
    static const char* const kAreas[] = {"currentView", "entireDrawing", "marquee"};
    // Values 0 to 2 are answered by name, and a value outside them as the bare number, so the
    // table is not read past its end and an unexpected area still shows in the log.
    const Int32 area = job.print.printArea;
    return {{"scale", job.print.scale},
            {"grid", job.print.printGrid},
            {"fixText", job.print.fixedTextSize},
            {"printArea", area >= 0 && area <= 2 ? Json(kAreas[area]) : Json(area)},
            {"window", GuidText(job.window)}};
}

// A call of the IFC add-on's file command: every field of the record as it arrived, and what
// the add-on made of it.
Json IfcFileOperationJson(const IfcFileOperationCall& call)
{
    // "file" and "fileName" become null when the call carried none, which keeps a missing name
    // apart from an empty one.
    return {{"recordSize", call.recordSize},
            {"fileType", call.fileType},
            {"method", call.method},
            {"fileFormat", call.fileFormat},
            {"file", call.path ? Json(*call.path) : Json()},
            {"reservedIsNull", call.reservedIsNull},
            {"fileName", call.fileName ? Json(*call.fileName) : Json()},
            {"options", call.options},
            {"restIsZero", call.restIsZero},
            {"refusal", call.refusal},
            {"result", call.result}};
}

// Answers one log and empties it if "clear" is true. The logs "calls", "undo", "report" and
// "debug" are kept by host.logs, whose readers take the flag themselves; "print", "rebuild" and
// "ifc" are plain lists in the host, which are copied first and cleared here afterwards.
Json GetLog(Host& host, const Json& parameters)
{
    const std::string log = TextMember(parameters, "log");
    const bool clear = BooleanMember(parameters, "clear", false);
    // Starts as an array, because a default JSON value is null and an empty log would then be
    // answered as null instead of an empty list.
    Json entries = Json::array();
    if (log == "calls") {
        for (const std::string& call : host.logs.Calls(clear))
            entries.push_back(call);
    } else if (log == "undo") {
        for (const UndoLogEntry& step : host.logs.UndoSteps(clear))
            entries.push_back({{"title", step.title}, {"result", step.result}});
    } else if (log == "report") {
        // Read before Reports(clear) runs, so that a wrong "details" is refused while the report
        // log still has its entries.
        const bool details = BooleanMember(parameters, "details", false);
        for (const ReportLogEntry& entry : host.logs.Reports(clear)) {
            if (details)
                entries.push_back({{"text", entry.text}, {"showToUser", entry.showToUser}});
            else
                entries.push_back(entry.text);
        }
    } else if (log == "debug") {
        for (const std::string& text : host.logs.DebugTexts(clear))
            entries.push_back(text);
    } else if (log == "print") {
        for (const PrintJob& job : host.printJobs)
            entries.push_back(PrintJobJson(job));
        if (clear)
            host.printJobs.clear();
    } else if (log == "rebuild") {
        for (const ViewRebuild& rebuild : host.viewRebuilds)
            entries.push_back({{"regenerate", rebuild.regenerate}, {"window", GuidText(rebuild.window)}});
        if (clear)
            host.viewRebuilds.clear();
    } else if (log == "ifc") {
        for (const IfcFileOperationCall& call : host.ifcFileOperations)
            entries.push_back(IfcFileOperationJson(call));
        if (clear)
            host.ifcFileOperations.clear();
    } else {
        // Reached before a log was read or cleared, so a misspelt name loses no entries.
        throw ControlError{"\"log\" is one of \"calls\", \"undo\", \"report\", \"debug\", \"print\", \"rebuild\" and \"ifc\"."};
    }
    return {{"entries", entries}};
}

Json DumpProject(Host& host, const Json&)
{
    return {{"project", HostModel::ProjectToJson(host.project)}};
}

// Takes the project from the document in "project" or, without one, from the file named by "path";
// if both are given, "project" wins and "path" is not looked at.
Json LoadProject(Host& host, const Json& parameters)
{
    // Filled apart from the host's own project, which is replaced only once reading has succeeded.
    // A faulty document or file therefore leaves the open project and its path as they were.
    HostModel::Project project;
    std::string error;
    if (parameters.contains("project")) {
        if (!HostModel::ProjectFromJson(parameters["project"], project, error))
            throw ControlError{error};
        // A project handed over as a document has no file, so a later "Host.SaveProject" must name
        // a path. Keeping the old path would make that save write over the file of the project
        // before.
        host.projectPath.reset();
    } else {
        const std::string path = TextMember(parameters, "path");
        if (!HostModel::LoadProjectFile(path, project, error))
            throw ControlError{error};
        host.projectPath = path;
    }
    host.ReplaceProject(std::move(project));
    return Json::object();
}

// Saves to "path" when given, else to the file the project already has, and answers the path used.
Json SaveProject(Host& host, const Json& parameters)
{
    if (!host.projectOpen)
        throw ControlError{"No project is open."};
    std::string path = host.projectPath.value_or("");
    if (parameters.contains("path"))
        path = TextMember(parameters, "path");
    // Also catches an empty "path" in the request, even when the project has a file of its own,
    // because the given text has replaced the remembered one by now.
    if (path.empty())
        throw ControlError{"The project has no file yet: give \"path\"."};
    std::string error;
    if (!host.SaveProject(path, error))
        throw ControlError{error};
    // Remembered only after the save succeeded, so a failed save to a new place leaves the project
    // tied to its former file.
    host.projectPath = path;
    KeepProjectPreviews(host);
    return {{"path", path}};
}

// {"state": "none", "untitled" or "saved"; "path": the project's file, or null; "modified":
// whether the project differs from what was last opened, loaded or saved}
Json GetProjectState(Host& host, const Json&)
{
    // The open flag is tested first: with no project open the state is "none" even if a path is
    // still remembered. The "path" member is answered as remembered, whatever the state.
    const char* state = !host.projectOpen ? "none" : host.projectPath ? "saved" : "untitled";
    return {{"state", state}, {"path", host.projectPath ? Json(*host.projectPath) : Json()}, {"modified", host.ProjectModified()}};
}

// Calls the add-on's menu handler directly, within this command, so the answer comes only after
// the handler has returned. An error code from the handler is answered as "result" and does not
// make the command itself fail.
Json ChooseMenuItem(Host& host, const Json& parameters)
{
    const auto menuId = IntegerMember(parameters, "menu");
    const auto item = IntegerMember(parameters, "item");
    // The range is tested before the cast to Int16; otherwise 65537 would be cut to 1 and find a
    // different menu.
    MenuEntry* menu = menuId >= INT16_MIN && menuId <= INT16_MAX ? host.registries.FindMenu(static_cast<Int16>(menuId)) : nullptr;
    if (menu == nullptr)
        throw ControlError{"No menu was registered with the string resource " + std::to_string(menuId) + "."};
    // Items count from 1: a menu of three items takes 1 to 3. The test for less than 1 comes first
    // because a negative number cast to size_t would become a huge one.
    if (item < 1 || static_cast<std::size_t>(item) > menu->items.size())
        throw ControlError{"The menu " + std::to_string(menuId) + " has no item " + std::to_string(item) + "."};
    if (menu->handler == nullptr)
        throw ControlError{"The menu " + std::to_string(menuId) + " has no handler."};
    API_MenuParams menuParams{};
    menuParams.menuItemRef.menuResID = menu->resourceId;
    menuParams.menuItemRef.itemIndex = static_cast<Int16>(item);
    const GSErrCode result = menu->handler(&menuParams);
    return {{"result", result}};
}

Json GetMenus(Host& host, const Json&)
{
    Json menus = Json::array();
    for (const MenuEntry& menu : host.registries.menus) {
        Json items = Json::array();
        // The texts and flags are parallel lists read with one index, so a registration must keep
        // a flag for each item text.
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            items.push_back({{"text", menu.items[i]}, {"flags", menu.itemFlags[i]}});
        menus.push_back({{"menu", menu.resourceId}, {"title", menu.title}, {"flags", menu.flags}, {"items", items}});
    }
    return {{"menus", menus}};
}

// The user's actions on the add-on's palette, and the host's messages to it. Every answer
// holds the palette's state afterwards.
Json Palette(Host& host, const Json& parameters)
{
    const std::string action = TextMember(parameters, "action");
    Json details = Json::object();
    // Looks the palette up at the moment of use and refuses when there is none or it is hidden.
    // "click" and "close" go through it; "message" does not, so a hidden palette can still be sent
    // messages.
    auto shownPalette = [&host]() {
        DG::Palette* palette = LivePalette(host);
        if (palette == nullptr || !palette->IsVisible())
            throw ControlError{"The palette is not shown."};
        return palette;
    };
    if (action == "click") {
        const auto button = IntegerMember(parameters, "button");
        if (button < 1 || button > 8)
            throw ControlError{"\"button\" is a number from 1 to 8."};
        if (!shownPalette()->ClickItem(static_cast<Int16>(button)))
            throw ControlError{"The palette's button " + std::to_string(button) + " took no click."};
    } else if (action == "close") {
        // Whether the palette took the close is answered as "accepted"; a refusal by the palette
        // is a result here, not an error of the command.
        details["accepted"] = shownPalette()->PressCloseBox();
    } else if (action == "message") {
        const auto message = IntegerMember(parameters, "message");
        if (message < INT32_MIN || message > INT32_MAX)
            throw ControlError{"\"message\" must be a 32-bit number."};
        UInt8 answer = 0;
        const GSErrCode result = SendPaletteMessage(host, static_cast<Int32>(message), answer);
        // The code alone is not enough to tell, since APIERR_NOTFOUND is turned into an error only
        // when no palette is registered. With a registered palette the same code is passed on as
        // "result".
        if (result == APIERR_NOTFOUND && RegisteredPalette(host) == nullptr)
            throw ControlError{"The add-on registered no palette."};
        details["result"] = result;
        details["answer"] = answer;
    } else {
        throw ControlError{"\"action\" is one of \"click\", \"close\" and \"message\"."};
    }
    // Read after the action, because a click, a close or a message may have shown, hidden or
    // removed the palette.
    const PaletteState state = GetPaletteState(host);
    Json answer = {{"exists", state.exists}, {"visible", state.visible}, {"checked", state.checked}};
    // Adds the action's own members to the state: "accepted" for a close, "result" and "answer"
    // for a message, nothing for a click.
    answer.update(details);
    return answer;
}

// Per command, besides its name: whether it hands the host a definitions document and whether it
// has an input schema, as the host asks it before checking a request.
Json GetCommands(Host& host, const Json&)
{
    Json commands = Json::array();
    for (const CommandKey& key : host.registries.CommandOrder()) {
        // The pointer is used without a test, which rests on the registries: each key in
        // CommandOrder() must lead FindCommand to its command.
        const API_AddOnCommand* command = host.registries.FindCommand(key.commandNamespace, key.name);
        commands.push_back({{"commandNamespace", key.commandNamespace},
                            {"commandName", key.name},
                            {"hasDefinitionsDocument", command->GetDefinitionsDocument().has_value()},
                            {"hasInputSchema", command->GetInputSchema().has_value()}});
    }
    return {{"commands", commands}};
}

// The add-on's command catalogue as it recorded it: {"groups": [{"name", "commands": [{"name",
// "description", "version", "inputSchema", "responseSchema"}]}]}, in registration order, the
// schemas as their texts (null where a command gives none). An add-on that offered no catalogue
// has recorded nothing.
Json GetCommandCatalog(Host& host, const Json&)
{
    const API_CommandCatalogReader reader = host.registries.commandCatalogReader;
    if (reader == nullptr)
        return {{"groups", Json::array()}};
    GS::ObjectState catalog;
    if (const GSErrCode result = reader(&catalog); result != NoError)
        throw ControlError{"The add-on could not read out its command catalogue (" + std::to_string(result) + ")."};
    Json answer = JSON::ToJson(catalog);
    // Callers may count on "groups" being a list in a succeeded answer, so a catalogue without it
    // is refused here. The groups' contents are passed on unchecked.
    if (!answer.contains("groups") || !answer["groups"].is_array())
        throw ControlError{"The add-on's command catalogue has no list \"groups\"."};
    return answer;
}

// The next primitive decomposition stops after "after" primitives and answers "code".
Json BreakPrimitiveStream(Host& host, const Json& parameters)
{
    const auto after = IntegerMember(parameters, "after");
    const auto code = IntegerMember(parameters, "code");
    // 0 is allowed. The upper bound keeps the cast to Int32 below from changing the count.
    if (after < 0 || after > INT32_MAX)
        throw ControlError{"\"after\" must be a count of primitives."};
    if (code < INT32_MIN || code > UINT32_MAX)
        throw ControlError{"\"code\" must be a 32-bit number."};
    // There is one break at a time: a second request replaces the one still waiting.
    host.primitiveStreamBreak = PrimitiveStreamBreak{static_cast<Int32>(after), static_cast<GSErrCode>(static_cast<UInt32>(code))};
    return Json::object();
}

Json AlertJson(const AlertRecord& alert)
{
    // A kind other than warning and error is answered as "information".
    const char* kind = alert.kind == DG::AlertWarning ? "warning" : alert.kind == DG::AlertError ? "error" : "information";
    return {{"kind", kind},           {"title", alert.title},
            {"message", alert.message}, {"subMessage", alert.subMessage},
            {"buttons", alert.buttons}, {"clickedButton", alert.clickedButton},
            {"ignoredClicks", alert.ignoredClicks}};
}

// The user clicks a button of the alert shown now, or of the next one. Like "Host.GetAlerts",
// it reaches the host while the main thread waits in an alert.
Json AnswerAlert(Host& host, const Json& parameters)
{
    const auto button = IntegerMember(parameters, "button");
    if (button < 1 || button > 3)
        throw ControlError{"\"button\" is a number from 1 to 3."};
    // Only the alert desk knows which buttons the shown alert has, so the range test above is just
    // a first sieve. Asking for button 3 of an alert with two passes that test, comes back as
    // NoSuchButton and leaves the switch for the refusal below.
    switch (host.alerts.Click(static_cast<Int16>(button))) {
        case AlertDesk::ClickOutcome::ClickedShownAlert: return {{"answered", "shownAlert"}};
        case AlertDesk::ClickOutcome::KeptForNextAlert: return {{"answered", "nextAlert"}};
        case AlertDesk::ClickOutcome::NoSuchButton: break;
    }
    throw ControlError{"The alert shown has no button " + std::to_string(button) + "."};
}

// {"showing": the alert waiting for a click, or null; "alerts": those answered, oldest first}
Json GetAlerts(Host& host, const Json& parameters)
{
    const bool clear = BooleanMember(parameters, "clear", false);
    Json shown = Json::array();
    for (const AlertRecord& alert : host.alerts.Shown(clear))
        shown.push_back(AlertJson(alert));
    const std::optional<AlertRecord> showing = host.alerts.Showing();
    return {{"showing", showing ? AlertJson(*showing) : Json()}, {"alerts", shown}};
}

// The user signed in to the host: "userId" (null: nobody is signed in) and "organizationIds"
// (a list of texts; null: the host does not know them).
Json SetUser(Host& host, const Json& parameters)
{
    // Filled completely before it replaces host.user, so a wrong entry late in the list leaves the
    // signed-in user unchanged.
    UserIdentity user;
    // "userId" must be present even when nobody is signed in: null says so, while leaving it out
    // is an error. "organizationIds" may be left out and then counts as null.
    const Json& userId = Member(parameters, "userId");
    if (userId.is_null())
        user.userId.reset();
    else if (userId.is_string())
        user.userId = userId.get<std::string>();
    else
        throw ControlError{"\"userId\" must be a text or null."};
    const auto organizations = parameters.find("organizationIds");
    if (organizations == parameters.end() || organizations->is_null()) {
        user.organizationIds.reset();
    } else {
        if (!organizations->is_array())
            throw ControlError{"\"organizationIds\" must be a list of texts or null."};
        // Makes the list exist before entries are added. An empty list thus stays a known list
        // without organizations, different from null, where the host does not know them.
        user.organizationIds.emplace();
        for (const Json& organization : *organizations) {
            if (!organization.is_string())
                throw ControlError{"\"organizationIds\" must be a list of texts or null."};
            user.organizationIds->push_back(organization.get<std::string>());
        }
    }
    host.user = std::move(user);
    return Json::object();
}

// What the views show of the elements: {"elements": [{"guid", "color": {"red", "green",
// "blue", "alpha"}}] as the last highlight gave them, "wireframe3D" and "nonHighlightedColor"
// (null when the highlight did not say), "redrawCount": how often the windows were redrawn}.
Json GetHighlight(Host& host, const Json&)
{
    const HostModel::ElementViewState& view = host.project.viewState;
    auto color = [](const API_RGBAColor& c) {
        return Json{{"red", c.f_red}, {"green", c.f_green}, {"blue", c.f_blue}, {"alpha", c.f_alpha}};
    };
    Json elements = Json::array();
    for (const auto& [guid, c] : view.highlight.colors)
        elements.push_back({{"guid", APIGuid2GSGuid(guid).ToString().ToStdString()}, {"color", color(c)}});
    return {{"elements", elements},
            {"wireframe3D", view.highlight.wireframe3D ? Json(*view.highlight.wireframe3D) : Json()},
            {"nonHighlightedColor", view.highlight.nonHighlightedColor ? color(*view.highlight.nonHighlightedColor) : Json()},
            {"redrawCount", view.redrawCount}};
}

// What is handed out and not given back: the kit's memory handles and pointers, and the tables,
// pen lists and drawings of attribute definitions.
Json GetLiveCounts(Host&, const Json&)
{
    return {{"handles", BMGetLiveHandleCount()},
            {"pointers", BMGetLivePtrCount()},
            {"attributeDefinitions", HostImplementation::LiveAttributeDefinitionObjects()}};
}

using ControlCommand = std::function<Json(Host&, const Json&)>;

// Built on the first call and unchanged afterwards. C++ initialises such a static once even if two
// threads arrive together, which matters because the alert commands can come in on a thread other
// than the main one. A new command needs its entry here to be reachable.
const std::map<std::string, ControlCommand>& ControlCommands()
{
    static const std::map<std::string, ControlCommand> commands = {
        {"Host.FailOperation", FailOperation}, {"Host.GetLog", GetLog},
        {"Host.DumpProject", DumpProject},     {"Host.LoadProject", LoadProject},
        {"Host.SaveProject", SaveProject},     {"Host.ChooseMenuItem", ChooseMenuItem},
        {"Host.GetMenus", GetMenus},           {"Host.GetCommands", GetCommands},
        {"Host.GetCommandCatalog", GetCommandCatalog},
        {"Host.Palette", Palette},
        {"Host.BreakPrimitiveStream", BreakPrimitiveStream},
        {"Host.AnswerAlert", AnswerAlert},     {"Host.GetAlerts", GetAlerts},
        {"Host.SetUser", SetUser},
        {"Host.GetProjectState", GetProjectState},
        {"Host.GetHighlight", GetHighlight},
        {"Host.GetLiveCounts", GetLiveCounts},
        {"Host.CreateElements", CreateElementsAsUser},
        {"Host.ChangeElements", ChangeElementsAsUser},
        {"Host.DeleteElements", DeleteElementsAsUser},
        {"Host.ChangeReservations", ChangeReservationsAsUser},
        {"Host.SendElementEvents", SendElementEvents},
        {"Host.GetElementEvents", GetElementEvents},
    };
    return commands;
}

}  // namespace

// Tests the control option before the name, so without --control existing and misspelt commands
// get the same answer.
Json HandleControlCommand(Host& host, const std::string& name, const Json& parameters)
{
    if (!host.options.control)
        return FailedAnswer(APIERR_NOTFOUND, "Unknown command \"" + name +
                                                 "\". The control interface (the commands \"Host.*\") is served only by a host started with --control.");
    const auto found = ControlCommands().find(name);
    if (found == ControlCommands().end())
        return FailedAnswer(APIERR_NOTFOUND, "Unknown command \"" + name + "\".");
    // A command must refuse with one of the two types caught here; other exceptions pass on to the
    // caller. ControlError comes from the functions above, std::invalid_argument from the element
    // commands in ElementEventControl.cpp.
    try {
        return SucceededAnswer(found->second(host, parameters));
    } catch (const ControlError& error) {
        return FailedAnswer(APIERR_BADPARS, name + ": " + error.message);
    } catch (const std::invalid_argument& error) {
        return FailedAnswer(APIERR_BADPARS, name + ": " + error.what());
    }
}

}  // namespace DevHost

// How views show the model: the stored settings of View Map views, the model view option sets,
// and the zoom and rotation of 2D windows. None of the commands opens an undo step; each item of
// a list ends at its first error and answers one entry.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "Geometry/Transformation2D.hpp"
#include "HostOperations.hpp"
#include "Records/Navigator.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include "GSRoot/Array.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace {

// Reads and writes how views are shown, by passing host records through small converters to and
// from request objects. The list commands run one function per item through AnswerEach, and the
// setters first load a view's present settings, change them and write the whole record back. 2D
// zooms are read from the current window, so for listed views or databases each database has to be
// made current in turn and the starting one restored. Rotation is not stored as an angle but lives
// in a matrix, which two functions here translate.
constexpr const char* kItemIdMissing = "navigatorItemId is corrupt or missing";

// Names the encoding explicitly, so the text does not depend on the default one. The messages and
// the structure display names both go through here.
GS::UniString Text(const char* utf8)
{
    return GS::UniString(utf8, CC_UTF8);
}

// Stored view zooms and live window zooms both use this, so a box looks the same in both answers.
GS::ObjectState BoxObjectState(const API_Box& box)
{
    GS::ObjectState zoom;
    zoom.Add("xMin", box.xMin);
    zoom.Add("yMin", box.yMin);
    zoom.Add("xMax", box.xMax);
    zoom.Add("yMax", box.yMax);
    return zoom;
}

// The members of a request list when it is there as a list of objects.
std::optional<GS::Array<GS::ObjectState>> PresentList(const GS::ObjectState& parameters, const char* member)
{
    // Keeps an absent list apart from an empty one: the first gives nullopt, the second an empty
    // array. GetView2DTransformations relies on this to choose its source.
    GS::Array<GS::ObjectState> items;
    if (!parameters.Contains(member) || !parameters.Get(member, items))
        return std::nullopt;
    return items;
}

// A View Map item's record as the view settings operations take it.
API_NavigatorItem ViewItemRecord(const API_Guid& guid)
{
    // Identifier and map are all that is filled in, with no item lookup. That serves for reading
    // settings; the commands that write fetch the item's full record instead.
    API_NavigatorItem item;
    ZeroFill(item);
    item.guid = guid;
    item.mapId = API_PublicViewMap;
    return item;
}

// Uses the member names that ApplyViewSettings reads, so an answer can be edited and sent back.
// Some names are stored as single-byte text and need an encoding, the others are already Unicode.
// Two members may be absent: the zoom when none is saved, and the renovation filter when its
// identifier is null.
GS::ObjectState ViewSettingsObjectState(const API_NavigatorView& view)
{
    GS::ObjectState settings;
    settings.Add("modelViewOptions", GS::UniString(view.modelViewOptName, CC_Default));
    settings.Add("layerCombination", GS::UniString(view.layerCombination, CC_Default));
    settings.Add("dimensionStyle", GS::UniString(view.dimName, CC_Default));
    settings.Add("penSetName", GS::UniString(view.penSetName, CC_Default));
    settings.Add("graphicOverrideCombination", GS::UniString(view.overrideCombination));
    settings.Add("drawingScale", view.drawingScale);
    settings.Add("saveZoom", view.saveZoom);
    settings.Add("ignoreSavedZoom", view.ignoreSavedZoom);
    // Without the save flag the box is no saved zoom. Leaving it out also matters when the answer
    // is sent back, since a full "zoom" would turn the flag on.
    if (view.saveZoom)
        settings.Add("zoom", BoxObjectState(view.zoom));
    // The record holds a matrix, so the angle is worked out from it on each read.
    settings.Add("rotation", GetRotationOfMatrix(view.tr));
    settings.Add("structureDisplay", GetStructureDisplayName(view.structureDisplay));
    if (view.renovationFilterGuid != APINULLGuid)
        settings.Add("renovationFilterGuid", APIGuidToString(view.renovationFilterGuid));
    settings.Add("d3styleName", GS::UniString(view.d3styleName));
    settings.Add("renderingSceneName", GS::UniString(view.renderingSceneName));
    settings.Add("usePhotoRendering", view.usePhotoRendering);
    return settings;
}

// An error object takes the place of the settings, so the answer still has one entry for each
// input item.
GS::ObjectState ViewSettingsEntry(const GS::ObjectState& item)
{
    const API_Guid guid = GetGuidFromField(item, "navigatorItemId");
    if (guid == APINULLGuid)
        return CreateErrorResponse(APIERR_BADPARS, Text(kItemIdMissing));
    const API_NavigatorItem record = ViewItemRecord(guid);
    API_NavigatorView view;
    ZeroFill(view);
    if (const GSErrCode err = HostNavigatorViewSettingsGet(&record, &view); err != NoError)
        return CreateErrorResponse(err, Text("Failed to get view settings from the navigator item, probably it's not a view"));
    return ViewSettingsObjectState(view);
}

// Writes what the request holds into the view record. A "zoom" sets the save flag only when all
// four of its members were read; a partial one (which the schema refuses) still writes those read
// before the first missing one.
void ApplyViewSettings(const GS::ObjectState& settings, API_NavigatorView& view)
{
    GetStringFieldAsCharBuffer128(settings, "modelViewOptions", view.modelViewOptName);
    GetStringFieldAsCharBuffer256(settings, "layerCombination", view.layerCombination);
    GetStringFieldAsCharBuffer128(settings, "dimensionStyle", view.dimName);
    GetStringFieldAsCharBuffer256(settings, "penSetName", view.penSetName);
    GetStringFieldAsUniCharBuffer256(settings, "graphicOverrideCombination", view.overrideCombination);
    // Number and flag are set together, so that the scale counts as stored with the view. The
    // value is taken as given, without a range check.
    if (Int32 scale = 0; settings.Get("drawingScale", scale)) {
        view.drawingScale = scale;
        view.drawingScaleStored = true;
    }
    // Read before "zoom" on purpose of order: a request with "saveZoom" false and a full "zoom"
    // ends with the flag true, because the box further down sets it again.
    if (bool flag = false; settings.Get("saveZoom", flag))
        view.saveZoom = flag;
    if (bool flag = false; settings.Get("ignoreSavedZoom", flag))
        view.ignoreSavedZoom = flag;
    if (GS::ObjectState zoom; settings.Get("zoom", zoom)) {
        if (zoom.Get("xMin", view.zoom.xMin) && zoom.Get("yMin", view.zoom.yMin) && zoom.Get("xMax", view.zoom.xMax) &&
            zoom.Get("yMax", view.zoom.yMax))
            view.saveZoom = true;
    }
    // Replaces the turn held in the matrix but keeps its offset, see SetRotationOfMatrix.
    if (double rotation = 0.0; settings.Get("rotation", rotation))
        SetRotationOfMatrix(view.tr, rotation);
    // A name that is not known becomes 0, which is shown as "EntireStructure". The switch is set
    // in that case too.
    if (GS::UniString display; settings.Get("structureDisplay", display)) {
        view.structureDisplay = GetStructureDisplayFromName(display);
        view.structureDisplaySwitch = true;
    }
    // The GUID text, as the answer of GetViewSettings gives it; an unreadable text changes nothing.
    if (GS::UniString filter; settings.Get("renovationFilterGuid", filter)) {
        // The converted text is a temporary that lives until the end of this full expression, so
        // its pointer stays valid during the parse. It must not be kept beyond that.
        if (GS::Guid parsed; parsed.ConvertFromString(filter.ToCStr(CC_UTF8).c_str()))
            view.renovationFilterGuid = GSGuid2APIGuid(parsed);
    }
    GetStringFieldAsUniCharBuffer256(settings, "d3styleName", view.d3styleName);
    GetStringFieldAsUniCharBuffer256(settings, "renderingSceneName", view.renderingSceneName);
    if (bool flag = false; settings.Get("usePhotoRendering", flag))
        view.usePhotoRendering = flag;
}

// Loads the item, then its settings, changes the settings and writes them back. Each step needs
// the result of the one before, and nothing is written until the last, so an item that fails
// earlier is left untouched.
GS::ObjectState SetViewSettingsEntry(const GS::ObjectState& item)
{
    GS::ObjectState settings;
    // Checked before the identifier, so an item lacking both is answered with the message about
    // the settings.
    if (!item.Get("viewSettings", settings))
        return CreateFailedExecutionResult(APIERR_BADPARS, Text("viewSettings input is missing"));
    const API_Guid guid = GetGuidFromField(item, "navigatorItemId");
    if (guid == APINULLGuid)
        return CreateFailedExecutionResult(APIERR_BADPARS, Text(kItemIdMissing));
    API_NavigatorItem record;
    ZeroFill(record);
    if (const GSErrCode err = HostNavigatorItemGet(&guid, &record); err != NoError)
        return CreateFailedExecutionResult(err, Text("Failed to get navigator item from guid"));
    API_NavigatorView view;
    ZeroFill(view);
    // The record starts from what the view holds now. The set call takes all of it, so members
    // such as scale or zoom flags that the request leaves out keep their present values.
    if (const GSErrCode err = HostNavigatorViewSettingsGet(&record, &view); err != NoError)
        return CreateFailedExecutionResult(err, Text("Failed to get navigator view settings from the navigator item"));
    ApplyViewSettings(settings, view);
    if (const GSErrCode err = HostNavigatorViewSettingsSet(&record, &view); err != NoError)
        return CreateFailedExecutionResult(err, Text("Failed to set navigator item view settings"));
    return CreateSuccessfulExecutionResult();
}

// Runs one function over a list and gathers the results in input order under the given member.
// Errors are ordinary entries, so one bad item does not stop the rest. A list with three items
// always gives three entries.
GS::ObjectState AnswerEach(const GS::ObjectState& parameters, const char* listMember, const char* answerMember,
                           GS::ObjectState (*answerItem)(const GS::ObjectState&))
{
    GS::Array<GS::ObjectState> answers;
    for (const GS::ObjectState& item : GetObjectListFromField(parameters, listMember))
        answers.Push(answerItem(item));
    GS::ObjectState answer;
    answer.Add(answerMember, answers);
    return answer;
}

// The database of a navigator item, or the item's error.
std::optional<GS::ObjectState> ResolveItemDatabase(const GS::ObjectState& item, API_Guid& database)
{
    // The way from item to database has three steps: the item's record, the database information
    // it points to, and the identifier taken from that information. The output is written only in
    // the last step and is of use only when nullopt is returned.
    const API_Guid guid = GetGuidFromField(item, "navigatorItemId");
    if (guid == APINULLGuid)
        return CreateErrorResponse(APIERR_BADPARS, Text(kItemIdMissing));
    API_NavigatorItem record;
    ZeroFill(record);
    // The host's own code is not passed on here: a failed item lookup is answered as a bad
    // parameter, whatever the reason. The database lookup below does keep the host's code.
    if (HostNavigatorItemGet(&guid, &record) != NoError)
        return CreateErrorResponse(APIERR_BADPARS, Text("Failed to get navigator item"));
    // Completes the database part of the item's record in place, so it has to run before the
    // identifier is taken from that record.
    if (const GSErrCode err = HostDatabaseInfoGet(&record.db); err != NoError)
        return CreateErrorResponse(err, Text("Navigator item has no associated database"));
    database = GetDatabaseIdFromInfo(record.db);
    // Even a successful lookup may yield no usable identifier, and a null one must not get into
    // the list of databases to switch to.
    if (database == APINULLGuid)
        return CreateErrorResponse(APIERR_BADPARS, Text("Could not resolve database id for navigator item"));
    return std::nullopt;
}

// Appends each database's zoom entry, or its error, in list order; the executor's own failure
// (reading or restoring the starting database) makes the whole answer an error.
std::optional<GS::ObjectState> AppendZoomOfEachDatabase(const GS::Array<API_Guid>& databases, GS::Array<GS::ObjectState>& entries,
                                                        const char* failure)
{
    // With nothing to visit the executor is not called, so a failure to read the starting database
    // cannot spoil an answer that does not need it.
    if (databases.IsEmpty())
        return std::nullopt;
    // The first function reads the zoom and hands its error code back to the executor, the second
    // has nothing to do, and the third turns a reported error into an entry. All of them append to
    // the same list, which keeps results and errors in the order they arise.
    const GSErrCode err = ExecuteActionForEachDatabase(
        databases, [&entries] { return ZoomBoxToObjectState(entries); }, [] {},
        [&entries](GSErrCode code, const GS::UniString& message) { entries.Push(CreateErrorResponse(code, message)); });
    if (err != NoError)
        return CreateErrorResponse(err, Text(failure));
    return std::nullopt;
}

// A view without a saved zoom takes its drawing's extent as its zoom, read in the view's own
// database; any step that fails leaves the view's zoom as it is.
void SaveExtentAsZoom(API_NavigatorItem& item, API_NavigatorView& view)
{
    API_DatabaseInfo saved;
    ZeroFill(saved);
    // The order matters: the current database is noted first, then the item's database is looked
    // up, and only then does the switch happen. Evaluation stops at the first failure, so an early
    // return means no switch succeeded and there is nothing to restore.
    if (HostCurrentDatabaseGet(&saved) != NoError || HostDatabaseInfoGet(&item.db) != NoError || HostDatabaseMakeCurrent(&item.db) != NoError)
        return;
    API_Box extent{};
    // The width test rejects an empty drawing: a box left at zero has xMax 0 and xMin 0, and 0 > 0
    // is false. Only the width is tested, not the height.
    if (HostDatabaseExtentGet(&extent) == NoError && extent.xMax > extent.xMin) {
        view.zoom = extent;
        view.saveZoom = true;
    }
    // Reached on every path after a successful switch, also when the extent was not usable.
    // Leaving this out would leave the user in another database than before.
    HostDatabaseMakeCurrent(&saved);
}

// Changes the angle in a view's stored settings, not in the open window. The steps are those of
// SetViewSettingsEntry, with one more that gives the view a zoom when it has none saved.
GS::ObjectState SetViewRotationEntry(const GS::ObjectState& item)
{
    double rotation = 0.0;
    if (!item.Get("rotation", rotation))
        return CreateFailedExecutionResult(APIERR_BADPARS, Text("rotation is missing"));
    const API_Guid guid = GetGuidFromField(item, "navigatorItemId");
    if (guid == APINULLGuid)
        return CreateFailedExecutionResult(APIERR_BADPARS, Text(kItemIdMissing));
    API_NavigatorItem record;
    ZeroFill(record);
    if (const GSErrCode err = HostNavigatorItemGet(&guid, &record); err != NoError)
        return CreateFailedExecutionResult(err, Text("Failed to get navigator item"));
    // Set after the read, since the read fills the record; the settings calls below then address
    // the item in the View Map.
    record.mapId = API_PublicViewMap;
    API_NavigatorView view;
    ZeroFill(view);
    if (const GSErrCode err = HostNavigatorViewSettingsGet(&record, &view); err != NoError)
        return CreateFailedExecutionResult(err, Text("Failed to get navigator view"));
    // A zoom that is already saved is kept as it is. The outcome is not checked: if no extent can
    // be had, the rotation is still written, without a zoom.
    if (!view.saveZoom)
        SaveExtentAsZoom(record, view);
    // Only the matrix changes here, and the angle is in radians.
    SetRotationOfMatrix(view.tr, rotation);
    if (const GSErrCode err = HostNavigatorViewSettingsSet(&record, &view); err != NoError)
        return CreateFailedExecutionResult(err, Text("Failed to change navigator view rotation"));
    return CreateSuccessfulExecutionResult();
}

// {listMember: [{"navigatorItemId", valueMember}]}, every member required.
GS::UniString ItemsWithValueSchema(const char* listMember, const char* valueMember, const char* valueSchema)
{
    // The pieces join into one object schema. With "rotation" as the value member it reads:
    // properties "navigatorItemId" and "rotation", no others allowed, both required. The member
    // name and the value schema are pasted in without escaping, so the name must hold no quotes
    // and the schema must be valid JSON by itself.
    const std::string item = std::string(R"({"type": "object", "properties": {"navigatorItemId": {"$ref": "#/NavigatorItemId"}, ")") +
                             valueMember + "\": " + valueSchema + R"(}, "additionalProperties": false, "required": ["navigatorItemId", ")" +
                             valueMember + "\"]}";
    return OneRequiredMemberSchema(listMember, GS::UniString(("{\"type\": \"array\", \"items\": " + item + "}").c_str(), CC_UTF8));
}

GS::UniString ExecutionResultsSchema()
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

}  // namespace

// The matrix is stored row by row, four numbers to a row, the fourth being the offset. The 2D part
// is therefore at 0, 1, 4 and 5, and its columns are the pairs (0, 4) and (1, 5). The offsets come
// from 3 and 7. For a quarter turn the first column is (0, 1) and the second (-1, 0).
double GetRotationOfMatrix(const API_Tranmat& matrix)
{
    const Geometry::Matrix22 linear =
        Geometry::Matrix22::ColVectorsMatrix({matrix.tmx[0], matrix.tmx[4]}, {matrix.tmx[1], matrix.tmx[5]});
    return Geometry::TranAngle(Geometry::Transformation2D(linear, {matrix.tmx[3], matrix.tmx[7]}));
}

// Writes a pure turn about the z axis, so any scaling or mirroring the 2D part held is lost.
// Entries 3 and 7, the x and y offsets, are left alone on purpose, while the z offset at 11 is
// cleared. For an angle of pi/2, entry 1 becomes -1, entry 4 becomes 1, and entries 0 and 5 are
// zero up to rounding.
void SetRotationOfMatrix(API_Tranmat& matrix, double angle)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    matrix.tmx[0] = cosine;
    matrix.tmx[1] = -sine;
    matrix.tmx[2] = 0.0;
    matrix.tmx[4] = sine;
    matrix.tmx[5] = cosine;
    matrix.tmx[6] = 0.0;
    matrix.tmx[8] = 0.0;
    matrix.tmx[9] = 0.0;
    matrix.tmx[10] = 1.0;
    matrix.tmx[11] = 0.0;
}

// A number outside 1 to 3, 0 included, is shown as the entire structure, so the answer always
// holds one of four names. Keep it in step with GetStructureDisplayFromName, which does the
// reverse.
const char* GetStructureDisplayName(Int32 structureDisplay)
{
    switch (structureDisplay) {
        case 1: return "CoreOnly";
        case 2: return "WithoutFinishes";
        case 3: return "StructureOnly";
        default: return "EntireStructure";
    }
}

// The match is exact. "EntireStructure" has no test of its own: it falls through to 0 like any
// unknown text, so a misspelt name cannot be told from it.
Int32 GetStructureDisplayFromName(const GS::UniString& name)
{
    if (name == Text("CoreOnly"))
        return 1;
    if (name == Text("WithoutFinishes"))
        return 2;
    if (name == Text("StructureOnly"))
        return 3;
    return 0;
}

// Reads the window as it is now, so the caller must first have made the wanted database current.
// The error is returned and not appended, which lets the database executor report it; on failure
// the list is unchanged.
GSErrCode ZoomBoxToObjectState(GS::Array<GS::ObjectState>& answers)
{
    API_Box box{};
    API_Tranmat matrix{};
    if (const GSErrCode err = HostWindowZoomGet(&box, &matrix); err != NoError)
        return err;
    GS::ObjectState entry;
    entry.Add("zoom", BoxObjectState(box));
    entry.Add("rotation", GetRotationOfMatrix(matrix));
    answers.Push(entry);
    return NoError;
}

// ---- GetModelViewOptions

GetModelViewOptionsCommand::GetModelViewOptionsCommand() : CommandBase(kUsesCommonSchema) {}
GetModelViewOptionsCommand::~GetModelViewOptionsCommand() = default;

GS::String GetModelViewOptionsCommand::GetCommandName() const
{
    return "GetModelViewOptions";
}

GS::Optional<GS::UniString> GetModelViewOptionsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "modelViewOptions": {
            "type": "array",
            "items": {
                "type": "object",
                "description": "Represents the model view options.",
                "properties": {
                    "name": {"type": "string"}
                },
                "additionalProperties": false,
                "required": ["name"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["modelViewOptions"]
})");
}

GS::ObjectState GetModelViewOptionsCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> sets;
    Int32 count = 0;
    if (HostModelViewOptionsCountGet(&count) != NoError)
        count = 0;
    // These indexes run from 1 up to and including the count, unlike the publisher sets, which
    // start at 0. With a count of 3 the sets 1, 2 and 3 are read.
    for (Int32 index = 1; index <= count; ++index) {
        API_ModelViewOptionsType options;
        ZeroFill(options);
        options.index = index;
        GS::UniString name;
        // A set that cannot be read is left out, so the answer may hold fewer names than the count
        // and its positions are not host indexes.
        if (HostModelViewOptionsGet(&options, &name) != NoError)
            continue;
        GS::ObjectState entry;
        entry.Add("name", name);
        sets.Push(entry);
    }
    GS::ObjectState answer;
    answer.Add("modelViewOptions", sets);
    return answer;
}

// ---- GetViewSettings

GetViewSettingsCommand::GetViewSettingsCommand() : CommandBase(kUsesCommonSchema) {}
GetViewSettingsCommand::~GetViewSettingsCommand() = default;

GS::String GetViewSettingsCommand::GetCommandName() const
{
    return "GetViewSettings";
}

GS::Optional<GS::UniString> GetViewSettingsCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("navigatorItemIds", DefinitionSchema("NavigatorItemIds"));
}

GS::Optional<GS::UniString> GetViewSettingsCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema("viewSettings", ListSchema("ViewSettingsOrError", "One view settings object or error per input item."));
}

GS::ObjectState GetViewSettingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return AnswerEach(parameters, "navigatorItemIds", "viewSettings", ViewSettingsEntry);
}

// ---- SetViewSettings

SetViewSettingsCommand::SetViewSettingsCommand() : CommandBase(kUsesCommonSchema) {}
SetViewSettingsCommand::~SetViewSettingsCommand() = default;

GS::String SetViewSettingsCommand::GetCommandName() const
{
    return "SetViewSettings";
}

GS::Optional<GS::UniString> SetViewSettingsCommand::GetInputSchema() const
{
    // The value member must carry the name that SetViewSettingsEntry reads, and the list name the
    // one Execute passes on.
    return ItemsWithValueSchema("navigatorItemIdsWithViewSettings", "viewSettings", R"({"$ref": "#/ViewSettings"})");
}

GS::Optional<GS::UniString> SetViewSettingsCommand::GetDocumentedResponseSchema() const
{
    return ExecutionResultsSchema();
}

GS::ObjectState SetViewSettingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return AnswerEach(parameters, "navigatorItemIdsWithViewSettings", "executionResults", SetViewSettingsEntry);
}

// ---- GetView2DTransformations

GetView2DTransformationsCommand::GetView2DTransformationsCommand() : CommandBase(kUsesCommonSchema) {}
GetView2DTransformationsCommand::~GetView2DTransformationsCommand() = default;

GS::String GetView2DTransformationsCommand::GetCommandName() const
{
    return "GetView2DTransformations";
}

GS::Optional<GS::UniString> GetView2DTransformationsCommand::GetInputSchema() const
{
    // Neither list is required and both may be given. Execute then decides which one counts.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "navigatorItemIds": {"$ref": "#/NavigatorItemIds"},
        "databases": {"$ref": "#/Databases"}
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> GetView2DTransformationsCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema("transformations", ListSchema("ViewTransformationsOrError", "The zoom and rotation of each view or database, or an error."));
}

// Chooses one of three sources: the listed views, otherwise the listed databases, otherwise the
// current window. When both lists are given, "databases" is ignored.
GS::ObjectState GetView2DTransformationsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> entries;
    // Presence decides, not content: an empty list still picks this branch and gives an empty
    // answer, not the zoom of the current window.
    if (const std::optional<GS::Array<GS::ObjectState>> items = PresentList(parameters, "navigatorItemIds")) {
        GS::Array<API_Guid> databases;
        for (const GS::ObjectState& item : *items) {
            API_Guid database = APINULLGuid;
            // Views are first resolved to databases, so that the switching is done in one run
            // afterwards. An error found here enters the list at once, ahead of the zooms, which
            // are added after the loop.
            if (std::optional<GS::ObjectState> error = ResolveItemDatabase(item, database))
                entries.Push(*error);
            else
                databases.Push(database);
        }
        // A failure of the run itself replaces the whole answer, and entries gathered so far are
        // dropped. The failure of a single database is only an entry.
        if (std::optional<GS::ObjectState> failure = AppendZoomOfEachDatabase(databases, entries, "Failed to switch database."))
            return *failure;
    } else if (const std::optional<GS::Array<GS::ObjectState>> listed = PresentList(parameters, "databases")) {
        // No lookup of items is needed here, because the request names the databases directly.
        const GS::Array<API_Guid> databases = GetGuidsFromObjectStates(*listed, GetDatabaseGuidFromObjectState);
        if (std::optional<GS::ObjectState> failure = AppendZoomOfEachDatabase(
                databases, entries, "Failed to retrieve the starting database or to switch back to it after execution."))
            return *failure;
    } else {
        // Nothing is switched in this case: the answer concerns the window the user has open, and
        // holds at most one entry.
        ZoomBoxToObjectState(entries);
    }
    GS::ObjectState answer;
    answer.Add("transformations", entries);
    return answer;
}

// ---- SetViewRotation

SetViewRotationCommand::SetViewRotationCommand() : CommandBase(kUsesCommonSchema) {}
SetViewRotationCommand::~SetViewRotationCommand() = default;

GS::String SetViewRotationCommand::GetCommandName() const
{
    return "SetViewRotation";
}

GS::Optional<GS::UniString> SetViewRotationCommand::GetInputSchema() const
{
    // The angle is used as given; any number is accepted, and the sine and cosine taken of it make
    // whole turns fall away.
    return ItemsWithValueSchema("navigatorItemIdsWithRotation", "rotation", R"({"type": "number", "description": "View rotation angle in radians."})");
}

GS::Optional<GS::UniString> SetViewRotationCommand::GetDocumentedResponseSchema() const
{
    return ExecutionResultsSchema();
}

GS::ObjectState SetViewRotationCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return AnswerEach(parameters, "navigatorItemIdsWithRotation", "executionResults", SetViewRotationEntry);
}

// ---- FitInWindow

FitInWindowCommand::FitInWindowCommand() : CommandBase(kUsesCommonSchema) {}
FitInWindowCommand::~FitInWindowCommand() = default;

GS::String FitInWindowCommand::GetCommandName() const
{
    return "FitInWindow";
}

GS::Optional<GS::UniString> FitInWindowCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {"$ref": "#/Elements"}
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> FitInWindowCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

// An item without "elementId" goes to the host as the null identifier, which it refuses.
GS::ObjectState FitInWindowCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // A missing list and an empty one are treated alike: both mean fitting everything.
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    if (!items.IsEmpty()) {
        // One identifier per item goes to the host in a single call, so the window is fitted to
        // all the elements together and one error answers for the whole list.
        const GS::Array<API_Guid> elements = GetGuidsFromObjectStates(items, GetElementGuidFromObjectState);
        if (const GSErrCode err = HostWindowZoomToElements(&elements); err != NoError)
            return CreateFailedExecutionResult(err, Text("Failed to zoom to elements."));
    } else if (const GSErrCode err = HostWindowZoomSet(nullptr, nullptr, 0); err != NoError) {
        return CreateFailedExecutionResult(err, Text("Failed to fit in window. There might be no project open."));
    }
    return CreateSuccessfulExecutionResult();
}

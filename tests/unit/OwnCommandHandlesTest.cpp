// The project data, IFC and layout drawing commands hand back every kit handle they get or make,
// on the paths that succeed and on those that fail.

#include "AddOnWithHost.hpp"

#include "Src/Commands/ArrangeDrawingsCommand.hpp"
#include "Src/Commands/ExportIfcCommand.hpp"
#include "Src/Commands/GetDrawingPrimitivesCommand.hpp"
#include "Src/Commands/GetDrawingsCommand.hpp"
#include "Src/Commands/GetIfcTranslatorsCommand.hpp"
#include "Src/Commands/GetProjectDataCommand.hpp"
#include "Src/Commands/SetProjectDataCommand.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "JSONConversion/JSONConversion.hpp"

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// The fixture looks up identifiers in the host's project model and runs commands from JSON text,
// so that each case can be given as a string.
class OwnCommandHandlesTest : public AddOnWithHostTest {
protected:
    // Gives the identifier as the text that goes into the JSON, or an empty text when no database
    // has that reference.
    std::string LayoutGuid() const
    {
        for (const HostModel::Database& database : host->project.databases)
            if (database.referenceId == "A-101")
                return APIGuid2GSGuid(database.guid).ToString().ToStdString();
        return {};
    }

    std::string DrawingGuid(const char* name) const
    {
        // The type is tested first, so the drawing part of the record is read only for drawing
        // elements. The first one with that name is taken.
        for (const HostModel::Element& element : host->project.elements.All())
            if (element.record.header.typeID == API_DrawingID && std::string(element.record.drawing.name) == name)
                return APIGuid2GSGuid(element.record.header.guid).ToString().ToStdString();
        return {};
    }

    GS::ObjectState Run(const API_AddOnCommand& command, const std::string& json)
    {
        GS::ObjectState parameters;
        // A parse failure is recorded but does not stop the run, because a function that returns a
        // value cannot use the ASSERT macros.
        EXPECT_TRUE(JSON::ParseObjectState(json, parameters)) << json;
        GS::ProcessControl processControl;
        return command.Execute(parameters, processControl);
    }
};

// The cases run in order against one host and build on each other: the project data named "a" is
// stored by the first, written again by the second and read later on.
TEST_F(OwnCommandHandlesTest, NoHandleIsLeftBehind)
{
    const std::string layout = R"("layoutDatabaseId": {"guid": ")" + LayoutGuid() + R"("})";
    const std::string shadows = DrawingGuid("Shadows 09:00");
    // Without this identifier the drawing cases would fail for a reason that has nothing to do
    // with handles.
    ASSERT_FALSE(shadows.empty());
    // Forward slashes, which Windows takes too, need no escape in JSON.
    const std::string ifcPath =
        (std::filesystem::temp_directory_path() / ("ombravo-handles-" + std::to_string(getpid()) + ".ifc")).generic_string();
    const std::string frame = R"("frame": {"xMin": 0, "yMin": 0, "xMax": 1, "yMax": 1})";

    // The refused field names the host operation made to fail during the case, and is empty when
    // none is. The succeeds field is the value expected in the answer's "success".
    struct Case {
        std::unique_ptr<API_AddOnCommand> command;
        std::string parameters;
        std::optional<HostOpId> refused;
        bool succeeds;
    };
    std::vector<Case> cases;
    // The lambda takes ownership of the raw pointer, so the calls below can pass a plain new
    // expression.
    auto add = [&cases](API_AddOnCommand* command, std::string parameters, std::optional<HostOpId> refused, bool succeeds) {
        cases.push_back({std::unique_ptr<API_AddOnCommand>(command), std::move(parameters), refused, succeeds});
    };
    add(new Ombravo::SetProjectDataCommand, R"({"name": "a", "content": "first"})", std::nullopt, true);
    add(new Ombravo::SetProjectDataCommand, R"({"name": "a", "content": "second"})", std::nullopt, true);
    // The refused operation is the one that modifies an existing object, which is why this case
    // follows those that store "a".
    add(new Ombravo::SetProjectDataCommand, R"({"name": "a", "content": "third"})", HostOpId::HostAddOnObjectModify, false);
    // A name not used before, with empty content, is refused at the undoable command around the
    // change.
    add(new Ombravo::SetProjectDataCommand, R"({"name": "b", "content": ""})", HostOpId::HostUndoableCommandRun, false);
    add(new Ombravo::GetProjectDataCommand, R"({"name": "a"})", std::nullopt, true);
    add(new Ombravo::GetProjectDataCommand, R"({"name": "a"})", HostOpId::HostAddOnObjectGet, false);
    // The translator is written in lower case here and in mixed case in the failing exports, so a
    // different case in the name must not prevent the export.
    add(new Ombravo::ExportIfcCommand, R"({"path": ")" + ifcPath + R"(", "translator": "solar study export"})", std::nullopt, true);
    add(new Ombravo::ExportIfcCommand, R"({"path": ")" + ifcPath + R"(", "translator": "Solar Study Export"})",
        HostOpId::HostProjectSaveAs, false);
    // This failure needs no injected fault: the folder of the path does not exist.
    add(new Ombravo::ExportIfcCommand, R"({"path": "/nonexistent-folder/x.ifc", "translator": "Solar Study Export"})", std::nullopt,
        false);
    add(new Ombravo::GetDrawingsCommand, "{" + layout + "}", std::nullopt, true);
    add(new Ombravo::ArrangeDrawingsCommand, "{" + layout + R"(, "drawings": [{"guid": ")" + shadows + R"(", "x": 1, "y": 1, )" + frame + "}]}",
        std::nullopt, true);
    // The host refuses to change the drawing, yet the answer as a whole still reports success. The
    // handles taken for that drawing must be given back on this path too.
    add(new Ombravo::ArrangeDrawingsCommand, "{" + layout + R"(, "drawings": [{"guid": ")" + shadows + R"(", "x": 1, "y": 1, )" + frame + "}]}",
        HostOpId::HostElementChange, true);
    add(new Ombravo::GetDrawingPrimitivesCommand, "{" + layout + R"(, "drawing": ")" + shadows + R"("})", std::nullopt, true);

    // The translators' identifier handles are the host's and stay: list them once first.
    Run(Ombravo::GetIfcTranslatorsCommand{}, "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command->GetCommandName().ToStdString() + " " + c.parameters);
        // The fault is set before the handles are counted, so the count brackets nothing but the
        // command's run.
        if (c.refused)
            host->faults.Fail(*c.refused, APIERR_GENERAL, 0, 1);
        const Int64 before = BMGetLiveHandleCount();
        const GS::ObjectState answer = Run(*c.command, c.parameters);
        // The answer is still alive at this point, so a handle kept inside it would show up as a
        // difference too.
        EXPECT_EQ(BMGetLiveHandleCount(), before);
        // Starting from false makes an answer without a "success" field count as a failure.
        bool success = false;
        answer.Get("success", success);
        EXPECT_EQ(success, c.succeeds) << JSON::SerializeObjectState(answer);
        // A fault left over from this case would otherwise reach the next one.
        host->faults.Clear();
    }
    // The process identifier in the name keeps test runs in parallel from removing each other's
    // file.
    std::filesystem::remove(ifcPath);
}

}  // namespace

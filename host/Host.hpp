#pragma once

// The development host's state: the open project, the loaded add-on and what it registered,
// the logs, and the faults a test asked for. Everything here is used on the host's main thread,
// apart from the logs, which any thread may write.

#include "HostOperationList.hpp"
#include "app/Alerts.hpp"
#include "app/ElementEvents.hpp"
#include "app/IfcAddOn.hpp"
#include "app/HostFolders.hpp"
#include "app/UserIdentity.hpp"
#include "loader/AddOnLibrary.hpp"
#include "loader/Registries.hpp"
#include "model/Model3D.hpp"
#include "model/Project.hpp"
#include "server/SchemaCheck.hpp"

#include <atomic>
#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace DevHost {

struct UndoLogEntry {
    std::string title;
    GSErrCode result = NoError;
};

struct ReportLogEntry {
    std::string text;
    bool showToUser = false;
};

// What a host call has to do before it runs besides its own work, as bits of one word, so that a
// call with none of them on (the usual case) goes on after one test.
class CallChecks {
public:
    enum Check : std::uint32_t {
        kRecordingCalls = 1u << 0,
        kWindowModelRequested = 1u << 1,
        kFaultsSet = 1u << 2,
    };
    void Set(Check check, bool on)
    {
        if (on)
            word_.fetch_or(check, std::memory_order_relaxed);
        else
            word_.fetch_and(~static_cast<std::uint32_t>(check), std::memory_order_relaxed);
    }
    bool IsOn(Check check) const { return (word_.load(std::memory_order_relaxed) & check) != 0; }
    bool AnyOn() const { return word_.load(std::memory_order_relaxed) != 0; }

private:
    // Any thread may turn the recording of calls on or off.
    std::atomic<std::uint32_t> word_{0};
};

class HostLogs {
public:
    // The call log keeps the latest calls only, as operation ids, so a long-running host does
    // not grow with every call.
    static constexpr std::size_t kMaxLoggedCalls = 1u << 20;

    explicit HostLogs(CallChecks& checks) : checks_(checks) {}

    // Calls are logged only while recording is on (the control interface turns it on), so that
    // a host nobody asks about its calls pays nothing for them.
    void RecordCalls(bool on) { checks_.Set(CallChecks::kRecordingCalls, on); }
    void Call(HostOpId operation)
    {
        if (checks_.IsOn(CallChecks::kRecordingCalls))
            LogCall(operation);
    }
    void Undo(const std::string& title, GSErrCode result);
    void Report(const std::string& text, bool showToUser);
    void Debug(const std::string& text);
    void OpenFile(const std::string& path);

    std::vector<std::string> Calls(bool clear);
    std::vector<UndoLogEntry> UndoSteps(bool clear);
    std::vector<ReportLogEntry> Reports(bool clear);
    std::vector<std::string> DebugTexts(bool clear);

private:
    void LogCall(HostOpId operation);
    void WriteFile(const char* kind, const std::string& text);

    CallChecks& checks_;
    std::mutex lock_;
    std::deque<HostOpId> calls_;
    std::vector<UndoLogEntry> undo_;
    std::vector<ReportLogEntry> report_;
    std::vector<std::string> debug_;
    std::ofstream file_;
};

// Makes the next primitive decomposition answer a code after handing over this many primitives
// ("Host.BreakPrimitiveStream").
struct PrimitiveStreamBreak {
    Int32 after = 0;
    GSErrCode code = NoError;
};

// Makes host operations answer a code instead of working ("Host.FailOperation").
class FaultInjection {
public:
    explicit FaultInjection(CallChecks& checks) : checks_(checks) {}

    // Replaces whatever was set for the operation.
    void Fail(HostOpId operation, GSErrCode code, Int32 skip, Int32 times);
    // Sets one more fault for the operation beside those already set; each counts the calls from
    // the moment it is set, and a call that two are due on answers the code set first.
    void FailAlso(HostOpId operation, GSErrCode code, Int32 skip, Int32 times);
    void Clear();
    // Whether any operation is set to fail: only then need a call be checked.
    bool Active() const { return !rules_.empty(); }
    // The code the operation must answer on this call, if any; counts the call.
    std::optional<GSErrCode> Check(HostOpId operation)
    {
        if (rules_.empty())
            return std::nullopt;
        return CheckRules(operation);
    }

private:
    std::optional<GSErrCode> CheckRules(HostOpId operation);

    struct Rule {
        GSErrCode code;
        Int32 skip;
        Int32 times;
    };
    std::map<HostOpId, std::vector<Rule>> rules_;
    // Its faults-set bit is on exactly while rules_ holds one.
    CallChecks& checks_;
};

// A print the add-on asked for: headless, the host only records it, with the window printed.
struct PrintJob {
    API_PrintPars print;
    API_Guid window{};
};

// A rebuild of the front window's view the add-on asked for.
struct ViewRebuild {
    bool regenerate = false;
    API_Guid window{};
};

struct HostOptions {
    bool checkInput = true;
    bool control = false;
    std::string addOnPath;
    // Where the host application keeps its own folders; empty: a temporary one.
    std::string homeFolder;
    // The user cancels every request to quit, as on unsaved changes kept open.
    bool refuseQuit = false;
};

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads the add-on through the whole hand-shake: export record check, function table,
    // DescribeAddOn, RegisterMenus, Initialize. False with a message when it cannot be loaded.
    bool LoadAddOn(const std::string& path, std::string& error);
    // CleanUpAddOn (unless done), the command objects deleted, then the library unloaded.
    void UnloadAddOn();

    // The hand-shake step by step, for tests.
    bool OpenAddOn(const std::string& path, std::string& error);
    void HandOverFunctionTable();
    Int32 CallDescribeAddOn();
    GSErrCode CallRegisterMenus();
    GSErrCode CallInitialize();
    GSErrCode CallCleanUpAddOn();

    // Leaves an operation out of the table the next hand-over gives the add-on.
    void OmitOperation(HostOpId operation) { omittedOperations_.insert(operation); }

    // Before the logs and the faults, which keep their bits in it.
    CallChecks callChecks;
    // The lists of the body last read from the model that 3D component reads use.
    HostModel::BodyAtHand bodyAtHand;
    HostOptions options;
    HostModel::Project project;
    std::optional<std::string> projectPath;
    HostLogs logs{callChecks};
    FaultInjection faults{callChecks};
    Registries registries;
    SchemaChecker schemas;
    API_AddOnDescription description;
    GSErrCode initializeResult = NoError;

    // The 3D window's model, built when the 3D window comes to the front or its view is rebuilt;
    // and the model that 3D component reads use (switched by the add-on), with the body last read
    // (bodyAtHand).
    std::shared_ptr<const HostModel::Model3D> windowModel;
    // Such a build is asked for, then made before the next host operation other than a rebuild
    // runs: every read, and every change that could alter what the model shows, comes after it,
    // so the model is the one an immediate build makes, and a rebuild asked for at once after
    // the window came to the front builds once.
    void RequestWindowModel() { callChecks.Set(CallChecks::kWindowModelRequested, true); }
    bool WindowModelRequested() const { return callChecks.IsOn(CallChecks::kWindowModelRequested); }
    void BuildRequestedWindowModel();
    // Set when elements changed after the 3D window's model was built (an undo step, or the user
    // through the control interface): element 3D reads then build it again first, as the host
    // keeps an element's 3D data current while the window shows the model it last built.
    bool windowModelOutdated = false;
    void ElementsChanged() { windowModelOutdated = windowModel != nullptr; }
    std::shared_ptr<const HostModel::Model3D> readModel;
    // Every model handed out, so that a handle the add-on gives back can be checked.
    std::vector<std::shared_ptr<const HostModel::Model3D>> modelsHandedOut;
    // Whether an undo step's body is running.
    bool undoStepOpen = false;
    // The elements drawn since HostDrawingDataCaptureBegin, while a capture is open.
    std::optional<std::vector<HostModel::Element>> drawingCapture;
    std::optional<PrimitiveStreamBreak> primitiveStreamBreak;
    // The library part parameter session open for one element, while one is.
    std::optional<HostModel::ParameterSession> parameterSession;
    // The MEP defaults the add-on made and the modifications it has begun.
    HostModel::MEPSession mepSession;
    // Prints, rebuilds and IFC file operations asked for, oldest first.
    std::vector<PrintJob> printJobs;
    std::vector<ViewRebuild> viewRebuilds;
    std::vector<IfcFileOperationCall> ifcFileOperations;
    // The application's own state: its folders, the signed-in user, the alerts, and whether an
    // add-on asked it to quit (it does once the command that asked has answered).
    HostFolders folders;
    UserIdentity user;
    AlertDesk alerts;
    bool quitRequested = false;
    // The element event handlers the add-on installed and the elements it observes.
    ElementEventHooks elementEvents;
    // Replaces the open project; views built from the old one go. The new project is open and
    // as its file (or the caller) gave it: not modified.
    void ReplaceProject(HostModel::Project newProject);
    // The 3D models built from the project go (it changed under them).
    void DropViews();

    // Whether a project is open: none after it was closed, until one is opened or loaded. An
    // open project is untitled until it has a file (projectPath). While none is open, the host
    // operations that need a project answer APIERR_NOPLAN.
    bool projectOpen = true;
    void CloseProject();
    // Whether the open project differs from what it was when it was last opened, loaded or saved.
    bool ProjectModified() const;
    void MarkProjectSaved();
    // Writes the open project to its file at path, which is then what it was last saved as; the
    // file's text is made once for both.
    bool SaveProject(const std::string& path, std::string& error);

    AddOnLibrary* AddOn() { return addOn_.get(); }
    API_Token Token() const;

private:
    // A digest of the open project in the project file format as it was last opened, loaded or
    // saved: comparing digests tells a change as comparing the documents would, without holding
    // a second copy of a large project.
    std::size_t unmodifiedDigest_ = 0;
    std::unique_ptr<AddOnLibrary> addOn_;
    std::vector<HostFunction> functionTable_;
    std::set<HostOpId> omittedOperations_;
    bool initialized_ = false;
    bool cleanedUp_ = false;
};

// The one host of this process; host operations reach it here.
Host& TheHost();
bool HostExists();

// The host version this build serves (27, 28, 29 or 30), and the file name of its add-on build.
Int32 HostMajorVersion();
const char* DefaultAddOnFileName();

// Builds the function table of this host version; omitted operations get an empty entry.
std::vector<HostFunction> BuildHostFunctionTable(const std::set<HostOpId>& omitted);

}  // namespace DevHost

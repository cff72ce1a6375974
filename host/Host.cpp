/*
 * Holds the state of the one development host and carries an add-on through its life: open the
 * library, hand over the function table, describe, register menus, initialize, and at the end
 * clean up and unload. The living host is reached through a global pointer that its constructor
 * sets and its destructor clears. Logs are guarded by a mutex, while fault rules keep a flag in
 * the shared call checks that is on only as long as some rule is left. Whether the project is
 * modified is found by comparing a digest of its file text with the one taken when it was last
 * saved or replaced.
 */
#include "Host.hpp"
#include "HostInstance.hpp"

#include "GSRoot/Debug.hpp"
#include "IO/NativeFiles.hpp"

#include <cassert>

// The host's token and registration context: addresses the add-on only hands back.
struct API_TokenTag {
    int unused;
};
struct API_RegistrationContextTag {
    int unused;
};

namespace DevHost {

Host* Detail::currentHost = nullptr;
using Detail::currentHost;

namespace {
API_TokenTag theToken{0};
API_RegistrationContextTag theRegistrationContext{0};
}  // namespace

// Needs a living host; HostExists answers without that condition.
Host& TheHost()
{
    assert(currentHost != nullptr);
    return *currentHost;
}

bool HostExists()
{
    return currentHost != nullptr;
}

void HostLogs::LogCall(HostOpId operation)
{
    std::lock_guard<std::mutex> guard(lock_);
    // At the limit the oldest call makes room, so the log holds the latest ones.
    if (calls_.size() == kMaxLoggedCalls)
        calls_.pop_front();
    calls_.push_back(operation);
}

void HostLogs::Undo(const std::string& title, GSErrCode result)
{
    std::lock_guard<std::mutex> guard(lock_);
    undo_.push_back({title, result});
    WriteFile("undo", title + " -> " + std::to_string(result));
}

void HostLogs::Report(const std::string& text, bool showToUser)
{
    std::lock_guard<std::mutex> guard(lock_);
    report_.push_back({text, showToUser});
    WriteFile("report", text);
}

void HostLogs::Debug(const std::string& text)
{
    std::lock_guard<std::mutex> guard(lock_);
    debug_.push_back(text);
    WriteFile("debug", text);
}

void HostLogs::OpenFile(const std::string& path)
{
    std::lock_guard<std::mutex> guard(lock_);
    // Opened for appending, so earlier contents stay. Entries logged before this call are not
    // written to the file.
    file_.open(IO::NativePath(path), std::ios::app);
}

// The caller holds lock_ already; taking it here again would deadlock. Without an open file
// nothing is written.
void HostLogs::WriteFile(const char* kind, const std::string& text)
{
    if (!file_.is_open())
        return;
    file_ << kind << ": " << text;
    if (text.empty() || text.back() != '\n')
        file_ << '\n';
    // Flushed after each entry, so that the file is up to date even if the add-on brings the
    // process down.
    file_.flush();
}

template <typename T>
static std::vector<T> Take(std::mutex& lock, std::vector<T>& log, bool clear)
{
    // Copying and clearing under one lock means no entry added in between is lost.
    std::lock_guard<std::mutex> guard(lock);
    std::vector<T> copy = log;
    if (clear)
        log.clear();
    return copy;
}

std::vector<std::string> HostLogs::Calls(bool clear)
{
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> names;
    names.reserve(calls_.size());
    // Only the ids are stored; the names are looked up when someone asks.
    for (HostOpId operation : calls_)
        names.emplace_back(HostOperationName(operation));
    if (clear)
        calls_.clear();
    return names;
}
std::vector<UndoLogEntry> HostLogs::UndoSteps(bool clear) { return Take(lock_, undo_, clear); }
std::vector<ReportLogEntry> HostLogs::Reports(bool clear) { return Take(lock_, report_, clear); }
std::vector<std::string> HostLogs::DebugTexts(bool clear) { return Take(lock_, debug_, clear); }

// Replaces whatever rules the operation had, where FailAlso adds one behind them. The rule lets
// skip calls pass and then fails times calls; a times of 0 or less still fails one.
void FaultInjection::Fail(HostOpId operation, GSErrCode code, Int32 skip, Int32 times)
{
    rules_[operation] = {Rule{code, skip, times}};
    checks_.Set(CallChecks::kFaultsSet, true);
}

void FaultInjection::FailAlso(HostOpId operation, GSErrCode code, Int32 skip, Int32 times)
{
    rules_[operation].push_back(Rule{code, skip, times});
    checks_.Set(CallChecks::kFaultsSet, true);
}

void FaultInjection::Clear()
{
    rules_.clear();
    checks_.Set(CallChecks::kFaultsSet, false);
}

// Gives the code this call must fail with, or nothing. Every waiting rule counts down on each
// call, even when another answers. With A (skip 0, times 2) and B (skip 1, times 1), calls 1 and 2
// get A's code; B is due at call 2 but waits, and answers call 3.
std::optional<GSErrCode> FaultInjection::CheckRules(HostOpId operation)
{
    auto found = rules_.find(operation);
    if (found == rules_.end())
        return std::nullopt;
    std::vector<Rule>& rules = found->second;
    std::optional<GSErrCode> answer;
    for (auto rule = rules.begin(); rule != rules.end();) {
        if (rule->skip > 0) {
            --rule->skip;
            ++rule;
        } else if (answer.has_value()) {
            ++rule;  // due as well: it waits for the next call
        } else {
            answer = rule->code;
            // erase returns the rule after the removed one, so none is passed over.
            rule = --rule->times <= 0 ? rules.erase(rule) : rule + 1;
        }
    }
    if (rules.empty()) {
        // This ends the life of the rules reference too. The flag stays on while another operation
        // still has rules.
        rules_.erase(found);
        checks_.Set(CallChecks::kFaultsSet, !rules_.empty());
    }
    return answer;
}

Host::Host(HostOptions hostOptions)
    : options(std::move(hostOptions)), project(HostModel::SampleProject()), folders(options.homeFolder)
{
    // The sample project counts as unmodified from the start.
    MarkProjectSaved();
    logs.RecordCalls(options.control);
    assert(currentHost == nullptr);
    currentHost = this;
    GS::SetDebugOutputHandler([this](const std::string& text) { logs.Debug(text); });
    // Only through the control interface can anyone click an alert.
    DG::SetAlertResponder([this](const DG::AlertRequest& alert) { return alerts.Show(alert, options.control); });
}

Host::~Host()
{
    // The add-on goes first: its clean-up may still call the host and write debug text, which
    // needs currentHost and the handlers. The handlers hold this host's address, so they are
    // removed before it is gone.
    UnloadAddOn();
    DG::SetAlertResponder(nullptr);
    GS::SetDebugOutputHandler(nullptr);
    currentHost = nullptr;
}

void Host::BuildRequestedWindowModel()
{
    if (!WindowModelRequested())
        return;
    callChecks.Set(CallChecks::kWindowModelRequested, false);
    windowModelOutdated = false;
    // A body read from the old model is gone with it.
    if (readModel == nullptr)
        bodyAtHand = {};
    // The old model goes first, and with it every handle to it that nothing reads from any
    // more, so that two models are never held at once.
    windowModel.reset();
    // The model being read stays in the list, and readModel keeps it alive beside the new one.
    std::erase_if(modelsHandedOut, [this](const auto& model) { return model != readModel; });
    windowModel = HostModel::BuildModel3D(project);
}

// The models and the parameter session belong to the old project and go with it. The digest is
// taken last, from the new project, which therefore starts unmodified. projectPath is left to the
// caller.
void Host::ReplaceProject(HostModel::Project newProject)
{
    project = std::move(newProject);
    DropViews();
    parameterSession.reset();
    projectOpen = true;
    MarkProjectSaved();
}

// Unlike BuildRequestedWindowModel, this also lets go of the model being read.
void Host::DropViews()
{
    callChecks.Set(CallChecks::kWindowModelRequested, false);
    windowModelOutdated = false;
    windowModel.reset();
    readModel.reset();
    bodyAtHand = {};
    modelsHandedOut.clear();
}

void Host::CloseProject()
{
    ReplaceProject(HostModel::Project());
    projectPath.reset();
    // Must follow ReplaceProject, which sets projectOpen to true.
    projectOpen = false;
}

namespace {

std::size_t ProjectDigest(const HostModel::Project& project)
{
    // Covers the whole file text, so a change that is taken back gives the old digest again; the
    // cost grows with the project.
    return std::hash<std::string>{}(HostModel::ProjectFileText(project));
}

}  // namespace

bool Host::ProjectModified() const
{
    return projectOpen && ProjectDigest(project) != unmodifiedDigest_;
}

void Host::MarkProjectSaved()
{
    unmodifiedDigest_ = ProjectDigest(project);
}

bool Host::SaveProject(const std::string& path, std::string& error)
{
    const std::string text = HostModel::ProjectFileText(project);
    if (!HostModel::WriteProjectFile(text, path, error))
        return false;
    // Hashes the text just written instead of building it again; it must stay the same hash as
    // ProjectDigest's. After a failed write the old digest stays, and the project still counts as
    // modified.
    unmodifiedDigest_ = std::hash<std::string>{}(text);
    return true;
}

API_Token Host::Token() const
{
    return &theToken;
}

bool Host::OpenAddOn(const std::string& path, std::string& error)
{
    addOn_ = AddOnLibrary::Open(path, HostMajorVersion(), error);
    initialized_ = false;
    cleanedUp_ = false;
    return addOn_ != nullptr;
}

void Host::HandOverFunctionTable()
{
    // Kept in a member, so that the address handed over outlives this call.
    functionTable_ = BuildHostFunctionTable(omittedOperations_);
    addOn_->SetImportedFuncAddrs(functionTable_.data());
}

Int32 Host::CallDescribeAddOn()
{
    return addOn_->Record().describeAddOn(&description);
}

GSErrCode Host::CallRegisterMenus()
{
    return addOn_->Record().registerMenus(&theRegistrationContext);
}

GSErrCode Host::CallInitialize()
{
    // Set before the call, so an add-on whose initialize fails is still cleaned up on unloading.
    initialized_ = true;
    initializeResult = addOn_->Record().initialize(&theToken);
    return initializeResult;
}

GSErrCode Host::CallCleanUpAddOn()
{
    cleanedUp_ = true;
    return addOn_->Record().cleanUpAddOn();
}

// Only a library that cannot be opened makes this false. Errors from registering menus or
// initializing are logged and loading goes on; initializeResult keeps the latter. The function
// table goes first, since the add-on's functions may call the host through it.
bool Host::LoadAddOn(const std::string& path, std::string& error)
{
    if (!OpenAddOn(path, error))
        return false;
    HandOverFunctionTable();
    CallDescribeAddOn();
    if (const GSErrCode err = CallRegisterMenus(); err != NoError)
        logs.Debug("RegisterMenus of " + path + " answered " + std::to_string(err));
    if (const GSErrCode err = CallInitialize(); err != NoError)
        logs.Debug("Initialize of " + path + " answered " + std::to_string(err));
    return true;
}

void Host::UnloadAddOn()
{
    if (addOn_ == nullptr)
        return;
    // Clean-up is skipped if the add-on was never initialized or was already cleaned up by a
    // direct call.
    if (initialized_ && !cleanedUp_ && addOn_->IsOpen())
        CallCleanUpAddOn();
    // The command objects were made by the library: they go before it does.
    schemas.Clear();
    registries.Clear();
    elementEvents.Clear();
    logs.Debug("The add-on's command objects are deleted.");
    // Copied because the library object that owns it is destroyed before the last message.
    const std::string path = addOn_->Path();
    addOn_.reset();
    logs.Debug("The add-on " + path + " is unloaded.");
}

}  // namespace DevHost

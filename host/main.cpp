// ombravo-host: the development host. Loads an add-on build through the host's hand-shake, keeps
// the open project in memory and serves the host's JSON interface on 127.0.0.1.

#include "Host.hpp"
#include "model/JsonText.hpp"
#include "IO/NativeFiles.hpp"
#include "app/HostPlatform.hpp"
#include "server/DialogRequests.hpp"
#include "server/HttpServer.hpp"
#include "server/JsonInterface.hpp"
#include "server/MainThread.hpp"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace DevHost;

constexpr int kDefaultPort = 19723;
// 256 MiB, or 268435456 bytes.
constexpr std::size_t kDefaultMaxBodyBytes = 256u * 1024u * 1024u;

// What the arguments set. oneShot chooses between RunOneCommand and Serve in main, and the three
// call fields are read only when it is true.
struct CommandLine {
    HostOptions host;
    std::string projectPath;
    std::string logPath;
    int port = kDefaultPort;
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    bool oneShot = false;
    std::string callNamespace;
    std::string callCommand;
    // An empty object, so that call works without a JSON text.
    std::string callParameters = "{}";
};

void PrintUsage()
{
    std::printf(
        "usage: ombravo-host [OPTIONS]                      serve the JSON interface\n"
        "       ombravo-host [OPTIONS] call NAMESPACE COMMAND [JSON]\n"
        "                                                   run one add-on command and print the answer\n"
        "options:\n"
        "  --addon PATH          add-on build to load (default: the build beside this program)\n"
        "  --project FILE        project file to open (default: the built-in sample project)\n"
        "  --port N              port on 127.0.0.1 (default %d; 0: a free port, printed at start)\n"
        "  --log FILE            append the report and the debug output to FILE\n"
        "  --home DIR            the host application's own folders (default: a folder of this run, removed at exit)\n"
        "  --control             serve the control interface (commands \"Host.*\")\n"
        "  --no-input-check      do not check parameters against the input schemas\n"
        "  --refuse-quit         refuse every request to quit, as a user who cancels it\n"
        "  --max-body-bytes N    largest request body accepted (default %zu)\n",
        kDefaultPort, kDefaultMaxBodyBytes);
}

// Takes the whole text or refuses it: end must have moved, so an empty text fails, and must stand
// at the terminator, so "80x" fails. value is written even when the result is false.
bool ParseNumber(const char* text, long long minimum, long long maximum, long long& value)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= minimum && value <= maximum;
}

// Reads from left to right, so a repeated option keeps its last value. On false the message has
// already been printed, and main only has to exit with 2.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& line)
{
    const int argc = static_cast<int>(arguments.size());
    // These pointers lead into the strings of arguments, which must stay unchanged while they are
    // used.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    // Set before the loop, so that --addon can replace it.
    line.host.addOnPath = IO::Utf8PathText(IO::NativePath(ProgramFolder()) / DefaultAddOnFileName());
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Moves i onto the value, so the loop does not read it as the next option. At the end of
        // the arguments it prints a message and gives null.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ombravo-host: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        long long number = 0;
        if (option == "--addon") {
            const char* v = value("--addon");
            if (v == nullptr)
                return false;
            line.host.addOnPath = v;
        } else if (option == "--project") {
            const char* v = value("--project");
            if (v == nullptr)
                return false;
            line.projectPath = v;
        } else if (option == "--log") {
            const char* v = value("--log");
            if (v == nullptr)
                return false;
            line.logPath = v;
        } else if (option == "--home") {
            const char* v = value("--home");
            if (v == nullptr || *v == '\0') {
                std::fprintf(stderr, "ombravo-host: --home takes a folder\n");
                return false;
            }
            line.host.homeFolder = v;
        } else if (option == "--port") {
            const char* v = value("--port");
            if (v == nullptr || !ParseNumber(v, 0, 65535, number)) {
                std::fprintf(stderr, "ombravo-host: --port takes a number from 0 to 65535\n");
                return false;
            }
            line.port = static_cast<int>(number);
        } else if (option == "--max-body-bytes") {
            const char* v = value("--max-body-bytes");
            // The upper limit, 1 shifted left by 40, is 1 TiB.
            if (v == nullptr || !ParseNumber(v, 1, 1ll << 40, number)) {
                std::fprintf(stderr, "ombravo-host: --max-body-bytes takes a positive number\n");
                return false;
            }
            line.maxBodyBytes = static_cast<std::size_t>(number);
        } else if (option == "--control") {
            line.host.control = true;
        } else if (option == "--no-input-check") {
            line.host.checkInput = false;
        } else if (option == "--refuse-quit") {
            line.host.refuseQuit = true;
        } else if (option == "--help" || option == "-h") {
            PrintUsage();
            // Ends the program at once, so arguments after --help are not looked at.
            std::exit(0);
        } else if (option == "call") {
            // The difference counts call itself and all that follows: 3 without the JSON text, 4
            // with it. For "ombravo-host call NAMESPACE COMMAND", argc is 4 and i is 1, which
            // gives 3.
            if (argc - i < 3 || argc - i > 4) {
                std::fprintf(stderr, "ombravo-host: call takes NAMESPACE COMMAND [JSON]\n");
                return false;
            }
            line.oneShot = true;
            line.callNamespace = argv[i + 1];
            line.callCommand = argv[i + 2];
            if (argc - i == 4)
                line.callParameters = argv[i + 3];
            // The rest of the line belongs to call, so options have to come before it.
            break;
        } else {
            std::fprintf(stderr, "ombravo-host: unknown option %s (see --help)\n", option.c_str());
            return false;
        }
    }
    return true;
}

// Written by the signal handler, which does nothing else; the watcher thread in Serve sees the
// change and does the actual stopping.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

// The result is the program's exit status: 2 for unusable parameters, 1 when the command fails at
// either level, 0 otherwise.
int RunOneCommand(Host& host, const CommandLine& line)
{
    Json parameters;
    std::string reason;
    if (!HostModel::ParseJsonText(line.callParameters, parameters, reason)) {
        std::fprintf(stderr, "ombravo-host: the parameter text %s.\n", reason.c_str());
        return 2;
    }
    if (!parameters.is_object()) {
        std::fprintf(stderr, "ombravo-host: the parameters must be a JSON object\n");
        return 2;
    }
    const Json answer = ExecuteAddOnCommand(host, line.callNamespace, line.callCommand, parameters);
    // With the replace handler, invalid UTF-8 in an answer is printed as a substitute character;
    // by default dump would throw.
    std::printf("%s\n", answer.dump(2, ' ', false, Json::error_handler_t::replace).c_str());
    if (!answer.value("succeeded", false))
        return 1;
    // On a const JSON value operator[] cannot add a missing key, so this relies on a succeeded
    // answer carrying both levels.
    const Json& response = answer["result"]["addOnCommandResponse"];
    // A command can be executed and still report a failure of its own. A false success fails, an
    // error without any success field fails, but an error beside a true success passes.
    const bool failed = response.is_object() && ((response.contains("success") && response["success"] == false) ||
                                                 (response.contains("error") && !response.contains("success")));
    return failed ? 1 : 0;
}

// The server's handler passes each request body to mainThread and waits for the answer, while this
// thread works in Run. Dialog requests are the exception and are answered directly in the handler.
// Stopping mainThread ends Run and begins the shutdown below.
int Serve(Host& host, const CommandLine& line)
{
    MainThreadQueue mainThread;
    HttpServer server(
        [&mainThread, &host](const std::string& body) {
            // A click on an alert cannot wait for the main thread: the main thread waits for it.
            if (std::optional<std::string> dialogAnswer = HandleDialogRequest(host, body))
                return *dialogAnswer;
            std::string answer;
            const auto task = [&host, &body, &mainThread] {
                std::string text = HandleRequestText(host, body);
                // Quitting comes after the answer of the command that asked for it.
                if (host.quitRequested)
                    mainThread.Stop();
                return text;
            };
            // On false there is no answer from the task, so the client gets a failure text instead
            // of an empty reply.
            if (!mainThread.RunAndWait<std::string>(task, answer))
                answer = FailedAnswer(APIERR_GENERAL, "The host is shutting down.").dump();
            return answer;
        },
        line.maxBodyBytes, [&mainThread] { mainThread.Expect(); });
    std::string error;
    // The loopback address limits the server to clients on this machine.
    if (!server.Start("127.0.0.1", line.port, error)) {
        std::fprintf(stderr, "ombravo-host: %s\n", error.c_str());
        return 2;
    }
    std::printf("Ombravo development host for Archicad %d: %s loaded, project \"%s\".\n", HostMajorVersion(),
                host.AddOn()->Path().c_str(), host.project.name.c_str());
    // The port bound, which --port 0 leaves to the system.
    const int port = server.Port();
    std::printf("Serving the JSON interface on http://127.0.0.1:%d/%s. Try:\n", port,
                host.options.control ? " (with the control interface)" : "");
    std::printf("  curl -s -X POST http://127.0.0.1:%d/ -d '{\"command\": \"API.GetProductInfo\"}'\n", port);
    std::printf("Stop with Ctrl+C.\n");
    // Output to a pipe or file is usually held in a buffer, and a program waiting to read the
    // chosen port would not see it yet.
    std::fflush(stdout);

    // Installed once the server has started; until then Ctrl+C ends the process in the default
    // way.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Does in an ordinary thread what a signal handler must not do. It looks at the flag every 50
    // ms, so a signal takes about that long to be noticed.
    std::thread watcher([&mainThread, &host] {
        while (stopRequested == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // An alert waiting for a click would keep the main thread from ever stopping.
        host.alerts.Close();
        mainThread.Stop();
    });
    // Holds this thread until Stop is called, by the watcher after a signal or by the task whose
    // command set quitRequested.
    mainThread.Run();
    if (host.quitRequested) {
        std::printf("Quitting, as an add-on asked.\n");
        std::fflush(stdout);
    }
    server.Stop();
    // After a quit without a signal the watcher is still looping, and join would wait forever if
    // the flag were not set here. The watcher then still closes the alerts and calls Stop, so host
    // and mainThread must exist until it is joined.
    stopRequested = 1;
    watcher.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    CommandLine line;
    if (!ParseCommandLine(CommandLineArguments(argc, argv), line))
        return 2;
    IgnoreBrokenConnections();

    Host host(line.host);
    if (!line.logPath.empty())
        host.logs.OpenFile(line.logPath);
    // The project is loaded before the add-on, so LoadAddOn runs with it in place. Without
    // --project, the one that Host starts with stays.
    if (!line.projectPath.empty()) {
        std::string error;
        if (!HostModel::LoadProjectFile(line.projectPath, host.project, error)) {
            std::fprintf(stderr, "ombravo-host: %s\n", error.c_str());
            return 2;
        }
        // Set only after loading has succeeded, so the path names the file the project came from.
        host.projectPath = line.projectPath;
    }
    std::string error;
    if (!host.LoadAddOn(line.host.addOnPath, error)) {
        std::fprintf(stderr, "ombravo-host: %s\n", error.c_str());
        return 2;
    }
    const int status = line.oneShot ? RunOneCommand(host, line) : Serve(host, line);
    // Both modes come through here, so the add-on is unloaded while host still exists and before
    // its destructor runs.
    host.UnloadAddOn();
    return status;
}

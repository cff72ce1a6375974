// Host operations of the add-on's identity, its commands, its palettes and the report, and the
// calls of the host's own add-ons' commands.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "IO/NativeFiles.hpp"

#include <filesystem>
#include <memory>

namespace HostImplementation {

using DevHost::TheHost;

GSErrCode HostAddOnGuidGet(API_RegistrationContext context, API_Token, API_Guid* addOnGuid)
{
    DevHost::Host& host = TheHost();
    if (context == nullptr || addOnGuid == nullptr || host.AddOn() == nullptr)
        return APIERR_BADPARS;
    // The add-on's identifier follows from its identity resource, so it is the same at every load.
    GS::Guid guid;
    guid.data1 = host.AddOn()->IdentityDeveloper();
    guid.data2 = 0x0A0D;
    guid.data3 = 0x4000;
    const UInt32 local = host.AddOn()->IdentityLocal();
    guid.data4 = {0x80, 0x00, 0x4F, 0x4D, UInt8(local >> 24), UInt8(local >> 16), UInt8(local >> 8), UInt8(local)};
    *addOnGuid = GSGuid2APIGuid(guid);
    return NoError;
}

GSErrCode HostOwnLocationGet(API_Token, IO::Location* ownFileLoc)
{
    DevHost::Host& host = TheHost();
    if (ownFileLoc == nullptr || host.AddOn() == nullptr)
        return APIERR_BADPARS;
    // The file as loaded, made absolute: the add-on finds what lies beside it from here.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(IO::NativePath(host.AddOn()->Path()), error);
    if (error)
        return APIERR_GENERAL;
    *ownFileLoc = IO::Location(IO::Utf8PathText(path.lexically_normal()));
    return NoError;
}

GSErrCode HostCommandInstall(API_Token, API_AddOnCommand* ownedCommand)
{
    // Owned from here on, whatever the answer.
    std::unique_ptr<API_AddOnCommand> command(ownedCommand);
    if (command == nullptr)
        return APIERR_BADPARS;
    return TheHost().registries.AddCommand(std::move(command)) ? NoError : APIERR_NAMEALREADYUSED;
}

GSErrCode HostCommandCatalogReaderInstall(API_Token, API_CommandCatalogReader reader)
{
    if (reader == nullptr)
        return APIERR_BADPARS;
    TheHost().registries.commandCatalogReader = reader;
    return NoError;
}

GSErrCode HostPaletteRegister(API_Token, Int32 referenceId, API_PaletteControlCallback callback, UInt32 flags,
                              const API_Guid* paletteGuid)
{
    DevHost::Host& host = TheHost();
    if (callback == nullptr || paletteGuid == nullptr)
        return APIERR_BADPARS;
    for (const DevHost::PaletteEntry& palette : host.registries.palettes)
        if (palette.referenceId == referenceId || palette.guid == *paletteGuid)
            return APIERR_NAMEALREADYUSED;
    host.registries.palettes.push_back({referenceId, callback, flags, *paletteGuid});
    return NoError;
}

namespace {

// The report takes a format text. Each "%%" is one "%"; a directive finds no argument to
// format and writes "(null)", as a C library does for a missing text argument.
std::string FormatReportText(const std::string& format)
{
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            text += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < format.size() && std::string_view("-+ #0123456789.hlLqjzt").find(format[end]) != std::string_view::npos)
            ++end;
        if (end < format.size()) {
            text += "(null)";
            i = end;
        } else {
            text += format.substr(i);
            break;
        }
    }
    return text;
}

}  // namespace

GSErrCode HostReportWrite(API_Token, const GS::UniString* format, bool showToUser)
{
    if (format == nullptr)
        return APIERR_BADPARS;
    TheHost().logs.Report(FormatReportText(format->ToUtf8()), showToUser);
    return NoError;
}

// Runs a command of one of the host's own add-ons; only the answer code comes back.
GSErrCode HostAddOnCommandCall(API_Token, const API_ModulID* module, GSType command, Int32 commandVersion, GSHandle parameters,
                               GSPtr /*result*/, bool /*silent*/)
{
    if (module == nullptr)
        return APIERR_BADPARS;
    for (const DevHost::OwnAddOnCommand& own : DevHost::OwnAddOnCommands()) {
        if (own.module.developerID != module->developerID || own.module.localID != module->localID || own.command != command)
            continue;
        if (own.version != commandVersion || parameters == nullptr)
            return APIERR_BADPARS;
        return own.run(TheHost(), parameters);
    }
    return APIERR_NOTFOUND;  // no add-on of the host serves that command
}

}  // namespace HostImplementation

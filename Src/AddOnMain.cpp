// The add-on's two exports, the bridges in front of its four entry points, and the entry points.

#include "ExportRecord.hpp"
#include "HostOperations.hpp"
#include "RS/Resources.hpp"
#include "Src/Launcher/MenuCommands.hpp"
#include "Src/OwnCommandInstallList.hpp"
#include "Src/Palette/Palette.hpp"
#include "Vexal/ElementNotifications/NotificationClients.hpp"
#include "Vexal/Registration/RegisterGeneralCommands.hpp"

#include <cstring>

namespace {

constexpr GSResID kAddOnNameResId = 32000;

Int32 DescribeAddOn(API_AddOnDescription* description)
{
    RSGetIndString_ParamAdapter(&description->name, kAddOnNameResId, 1, HostOwnResourceModuleGet());
    RSGetIndString_ParamAdapter(&description->description, kAddOnNameResId, 2, HostOwnResourceModuleGet());
    return kAddOnStaysLoaded;
}

GSErrCode RegisterMenus()
{
    if (const GSErrCode err = HostMenuRegister(kStudyMenuResId, 0, 0, API_MenuStartsGroup); err != NoError)
        return err;
    return HostMenuRegister(kPaletteMenuResId, 0, 0, 0);
}

GSErrCode Initialize()
{
    if (const GSErrCode err = HostMenuHandlerInstall(kStudyMenuResId, MenuCommandHandler); err != NoError)
        return err;
    if (const GSErrCode err = HostMenuHandlerInstall(kPaletteMenuResId, MenuCommandHandler); err != NoError)
        return err;
    if (const GSErrCode err = RegisterPalette(); err != NoError)
        return err;
    for (const auto& install : BuildOwnCommandInstallList())
        if (const GSErrCode err = install(); err != NoError)
            return err;
    return RegisterGeneralCommands();
}

GSErrCode CleanUpAddOn()
{
    // Notification senders still running are waited for here, before the unload: at unload the
    // system's loader lock is held, and a thread that is still starting or ending needs it, so
    // waiting for one there never ends (on Windows always, on Linux for a thread just started).
    notificationWorkers.WaitForAll();
    // The host owns the command objects, and menus and palette stay with it; the static
    // objects go at unload.
    return NoError;
}

// Until the host's table has arrived the entry points do nothing.
Int32 DescribeAddOnBridge(API_AddOnDescription* description)
{
    if (!HostInterface::HostFunctionsReady() || description == nullptr)
        return 0;
    return DescribeAddOn(description);
}

GSErrCode RegisterMenusBridge(API_RegistrationContext context)
{
    if (!HostInterface::HostFunctionsReady())
        return APIERR_GENERAL;
    HostInterface::SetRegistrationContext(context);
    return RegisterMenus();
}

GSErrCode InitializeBridge(API_Token token)
{
    if (!HostInterface::HostFunctionsReady())
        return APIERR_GENERAL;
    HostInterface::SetAddOnToken(token);
    return Initialize();
}

GSErrCode CleanUpAddOnBridge()
{
    if (!HostInterface::HostFunctionsReady())
        return APIERR_GENERAL;
    const GSErrCode err = CleanUpAddOn();
    HostInterface::SetAddOnToken(nullptr);
    return err;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void GetExportedFuncAddrs(AddOnExportRecord* record)
{
    if (record == nullptr)
        return;
    std::memset(record, 0, sizeof *record);
    record->versionWord = ExportVersionWord(HostInterface::BuildHostMajorVersion());
    record->describeAddOn = DescribeAddOnBridge;
    record->registerMenus = RegisterMenusBridge;
    record->initialize = InitializeBridge;
    record->cleanUpAddOn = CleanUpAddOnBridge;
    record->hostVersion = ExportHostVersion(HostInterface::BuildHostMajorVersion());
}

extern "C" __attribute__((visibility("default"))) GSErrCode SetImportedFuncAddrs(const HostFunction* table)
{
    HostInterface::AdoptHostFunctionTable(table);
    return NoError;
}

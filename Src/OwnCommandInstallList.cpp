#include "Src/OwnCommandInstallList.hpp"

#include "HostOperations.hpp"
#include "Src/Commands/ExportModelCommand.hpp"
#include "Src/Commands/GetPlaceCommand.hpp"

#include <new>

namespace {

template <typename Command>
GSErrCode InstallOwnCommand()
{
    auto* command = new (std::nothrow) Command();
    if (command == nullptr)
        return APIERR_MEMFULL;
    // The host owns the object from here on, whatever it answers.
    return HostCommandInstall(command);
}

}  // namespace

std::vector<std::function<GSErrCode()>> BuildOwnCommandInstallList()
{
    // The fixed order of the own family; commands not yet written join in their places.
    return {
        InstallOwnCommand<Ombravo::GetPlaceCommand>,
        InstallOwnCommand<Ombravo::ExportModelCommand>,
    };
}

#include "Src/OwnCommandInstallList.hpp"

#include "HostOperations.hpp"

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
    // The own commands join this list, in their fixed order, as they are written.
    return {};
}

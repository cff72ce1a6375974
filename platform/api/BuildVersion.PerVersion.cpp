// Compiled once per host version: what this build knows of its host.

#include "ExportRecord.hpp"
#include "HostInterface.hpp"

namespace HostInterface {

Int32 BuildHostMajorVersion()
{
    return OMBRAVO_HOST_VERSION;
}

Int32 HostOperationPosition(HostOpId id)
{
    return HostOperationPositionIn(id, OMBRAVO_HOST_VERSION);
}

USize HostFunctionTableSize()
{
    return HostFunctionCount(OMBRAVO_HOST_VERSION);
}

}  // namespace HostInterface

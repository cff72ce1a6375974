#include "Src/Launcher/MenuCommands.hpp"

GSErrCode MenuCommandHandler(const API_MenuParams* /*menuParams*/)
{
    return NoError;
}

#include "Vexal/Registration/RegisterGeneralCommands.hpp"

GSErrCode RegisterGeneralCommands()
{
    // The general command groups join here as their commands are written.
    return NoError;
}

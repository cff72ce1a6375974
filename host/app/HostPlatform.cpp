/*
 * Asks the file system where the program file lies and cuts off its last name to get the folder.
 */
#include "app/HostPlatform.hpp"

#include "IO/Location.hpp"

namespace DevHost {

std::string ProgramFolder()
{
    IO::Location program;
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFile, &program) != NoError ||
        program.DeleteLastLocalName() != NoError)
        return ".";
    return program.ToNativePath();
}

}  // namespace DevHost

// Adding files to the project's embedded library: each is copied to its path below the library's
// folder and registered as a library part.

#include "Vexal/Commands/LibraryCommands.hpp"

#include "HostOperations.hpp"
#include "IO/File.hpp"
#include "IO/Folder.hpp"
#include "IO/Location.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include <new>

namespace {

const GS::UniString kNotRelativePath("The given outputPath is not a valid relative path.");

// Copies the file to its path below the folder, making the folders on the way. The path may not
// leave the folder, by its text or through a symbolic link, and an existing file is not replaced.
bool CopyBelow(const IO::Location& folder, const IO::Location& input, const GS::UniString& outputPath, IO::Location& target)
{
    const IO::RelativeLocation relative(outputPath);
    target = folder;
    if (target.AppendToLocal(relative) != NoError)
        return false;
    bool inside = false;
    if (IO::fileSystem.IsInside(folder, target, &inside) != NoError || !inside)
        return false;
    IO::Location parent = target;
    if (parent.DeleteLastLocalName() != NoError || IO::fileSystem.CreateFolderTree(parent) != NoError)
        return false;
    // The folders made may not have been where the check looked: ask again before writing.
    if (IO::fileSystem.IsInside(folder, target, &inside) != NoError || !inside)
        return false;
    return IO::fileSystem.Copy(input, target) == NoError;
}

GS::ObjectState AddFile(const IO::Location& folder, const GS::ObjectState& file)
{
    GS::UniString inputPath;
    GS::UniString outputPath;
    file.Get("inputPath", inputPath);
    file.Get("outputPath", outputPath);
    if (inputPath.IsEmpty() || outputPath.IsEmpty())
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("Missing inputPath or outputPath parameters."));

    const IO::Location input(inputPath);
    if (IO::File(input, IO::File::ReadMode).GetStatus() != NoError)
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("Failed to read file on the given inputPath."));

    IO::Location target;
    if (!CopyBelow(folder, input, outputPath, target))
        return CreateFailedExecutionResult(APIERR_BADPARS, kNotRelativePath);

    // The copy stays in the library even when its type is refused.
    std::optional<API_LibTypeID> type = APILib_PictID;
    if (GS::UniString word; file.Get("type", word))
        type = LibraryPartTypeToRegister(word);
    if (!type)
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("Unknown library part type."));

    API_LibPart part;
    ZeroFill(part);
    part.typeID = *type;
    part.location = new (std::nothrow) IO::Location(target);
    const ScopeExitAction releaseLocation([&part] { delete part.location; });
    if (part.location == nullptr)
        return CreateFailedExecutionResult(APIERR_MEMFULL, GS::UniString("Failed to add the file to the library."));
    if (const GSErrCode err = HostLibraryPartRegister(&part); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to add the file to the library."));
    return CreateSuccessfulExecutionResult();
}

}  // namespace

AddFilesToEmbeddedLibraryCommand::AddFilesToEmbeddedLibraryCommand() : CommandBase(kUsesCommonSchema) {}

GS::String AddFilesToEmbeddedLibraryCommand::GetCommandName() const
{
    return "AddFilesToEmbeddedLibrary";
}

GS::Optional<GS::UniString> AddFilesToEmbeddedLibraryCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("files", GS::UniString(R"({
            "$ref": "#/LibraryFileAdditions"
        })"));
}

GS::Optional<GS::UniString> AddFilesToEmbeddedLibraryCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState AddFilesToEmbeddedLibraryCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    IO::Location folder;
    if (HostSpecialFolderGet(APISpecFolder_EmbeddedProjectLibrary, &folder) != NoError || IO::Folder(folder).GetStatus() != NoError)
        return CreateErrorResponse(APIERR_GENERAL, GS::UniString("Failed to get embedded library folder."));

    GS::Array<GS::ObjectState> files;
    parameters.Get("files", files);
    GS::Array<GS::ObjectState> results;
    for (const GS::ObjectState& file : files)
        results.Push(AddFile(folder, file));
    GS::ObjectState response;
    response.Add("executionResults", results);
    return response;
}

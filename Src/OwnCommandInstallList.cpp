/*
 * Lists the own commands as deferred install actions. Building the list creates no command and
 * does not touch the host; each entry is one instantiation of the same function template, and only
 * running it makes the object and passes it on. The caller therefore decides when installation
 * happens and what to do with each returned code.
 */
#include "Src/OwnCommandInstallList.hpp"

#include "HostOperations.hpp"
#include "Src/Commands/ActivateLayerCombinationCommand.hpp"
#include "Src/Commands/ArrangeDrawingsCommand.hpp"
#include "Src/Commands/CreateDocumentFrom3DCommand.hpp"
#include "Src/Commands/CreateFillsCommand.hpp"
#include "Src/Commands/CreateMeshCommand.hpp"
#include "Src/Commands/CreateSlabsCommand.hpp"
#include "Src/Commands/CreateTextsCommand.hpp"
#include "Src/Commands/CreateWorksheetCommand.hpp"
#include "Src/Commands/ExportModelCommand.hpp"
#include "Src/Commands/ExportIfcCommand.hpp"
#include "Src/Commands/GetCurrentDatabaseCommand.hpp"
#include "Src/Commands/GetDrawingPrimitivesCommand.hpp"
#include "Src/Commands/GetDrawingsCommand.hpp"
#include "Src/Commands/GetGraphicOverrideCombinationsCommand.hpp"
#include "Src/Commands/GetIfcPropertiesCommand.hpp"
#include "Src/Commands/GetIfcTranslatorsCommand.hpp"
#include "Src/Commands/GetPlaceCommand.hpp"
#include "Src/Commands/GetProjectDataCommand.hpp"
#include "Src/Commands/GetProjectionCommand.hpp"
#include "Src/Commands/GetRenovationFiltersCommand.hpp"
#include "Src/Commands/ModifyLayersCommand.hpp"
#include "Src/Commands/PlaceDrawingsCommand.hpp"
#include "Src/Commands/PlaceFiguresCommand.hpp"
#include "Src/Commands/Set3DFilterCommand.hpp"
#include "Src/Commands/SetCurrentDatabaseCommand.hpp"
#include "Src/Commands/SetDocumentFrom3DCommand.hpp"
#include "Src/Commands/SetIfcPropertiesCommand.hpp"
#include "Src/Commands/SetProjectDataCommand.hpp"
#include "Src/Commands/SetProjectionCommand.hpp"
#include "Src/Commands/SetRenovationFilterCommand.hpp"
#include "Src/Commands/SetViewDesignOptionsCommand.hpp"

#include <new>

namespace {

// The parameter Command stands for the concrete class from the list, not for the family's base
// class. It needs a constructor without arguments, since nothing is passed to it, and a pointer to
// it must be acceptable to HostCommandInstall.
template <typename Command>
GSErrCode InstallOwnCommand()
{
    // The nothrow form turns a failed allocation into a null pointer, so the action can answer
    // with an error code as it does for a host failure. A raw pointer is used because ownership
    // passes on in the last step; a smart pointer still holding the object would delete it a
    // second time.
    auto* command = new (std::nothrow) Command();
    // Nothing has reached the host at this point, so there is nothing to undo.
    if (command == nullptr)
        return APIERR_MEMFULL;
    // The host owns the object from here on, whatever it answers.
    return HostCommandInstall(command);
}

}  // namespace

// Position in the list is the order in which a caller walking it installs: GetProjectionCommand
// first, ExportIfcCommand last. A new command needs its header included above and one entry here.
// Every call returns a new list, and running an entry twice creates and hands over two objects of
// the same class.
std::vector<std::function<GSErrCode()>> BuildOwnCommandInstallList()
{
    // The fixed order of the own family.
    return {
        InstallOwnCommand<Ombravo::GetProjectionCommand>,
        InstallOwnCommand<Ombravo::SetProjectionCommand>,
        InstallOwnCommand<Ombravo::CreateDocumentFrom3DCommand>,
        InstallOwnCommand<Ombravo::SetDocumentFrom3DCommand>,
        InstallOwnCommand<Ombravo::CreateFillsCommand>,
        InstallOwnCommand<Ombravo::CreateTextsCommand>,
        InstallOwnCommand<Ombravo::PlaceFiguresCommand>,
        InstallOwnCommand<Ombravo::PlaceDrawingsCommand>,
        InstallOwnCommand<Ombravo::CreateMeshCommand>,
        InstallOwnCommand<Ombravo::CreateSlabsCommand>,
        InstallOwnCommand<Ombravo::GetCurrentDatabaseCommand>,
        InstallOwnCommand<Ombravo::SetCurrentDatabaseCommand>,
        InstallOwnCommand<Ombravo::CreateWorksheetCommand>,
        InstallOwnCommand<Ombravo::ActivateLayerCombinationCommand>,
        InstallOwnCommand<Ombravo::ModifyLayersCommand>,
        InstallOwnCommand<Ombravo::GetGraphicOverrideCombinationsCommand>,
        InstallOwnCommand<Ombravo::GetPlaceCommand>,
        InstallOwnCommand<Ombravo::GetRenovationFiltersCommand>,
        InstallOwnCommand<Ombravo::SetRenovationFilterCommand>,
        InstallOwnCommand<Ombravo::SetViewDesignOptionsCommand>,
        InstallOwnCommand<Ombravo::SetProjectDataCommand>,
        InstallOwnCommand<Ombravo::GetProjectDataCommand>,
        InstallOwnCommand<Ombravo::GetDrawingsCommand>,
        InstallOwnCommand<Ombravo::ArrangeDrawingsCommand>,
        InstallOwnCommand<Ombravo::GetDrawingPrimitivesCommand>,
        InstallOwnCommand<Ombravo::Set3DFilterCommand>,
        InstallOwnCommand<Ombravo::ExportModelCommand>,
        InstallOwnCommand<Ombravo::GetIfcPropertiesCommand>,
        InstallOwnCommand<Ombravo::SetIfcPropertiesCommand>,
        InstallOwnCommand<Ombravo::GetIfcTranslatorsCommand>,
        InstallOwnCommand<Ombravo::ExportIfcCommand>,
    };
}

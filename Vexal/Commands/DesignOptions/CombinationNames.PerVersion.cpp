// The design option combinations before Archicad 29: the host's library of those versions (the
// design variant interface in Archicad 27) names the combinations but not their active options.

#include "Vexal/Commands/DesignOptions/CommandBodies.hpp"

#if OMBRAVO_HOST_VERSION < 29

#include "ACAPI/DesignOptions.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

namespace {

#if OMBRAVO_HOST_VERSION == 28
namespace Library = ACAPI::DesignOptions::v1;
#else
namespace Library = ACAPI::v1;
#endif

}  // namespace

GS::ObjectState DesignOptionCommands::GetDesignOptionCombinationNames()
{
    // A refused identifier stays null, which the library then refuses with its own code.
    API_Guid addOnGuid = APINULLGuid;
    static_cast<void>(HostAddOnGuidGet(&addOnGuid));
    const ACAPI::Result<Library::DesignOptionManager> manager = Library::DesignOptionManager::Create(addOnGuid);
    if (manager.IsErr())
        return CreateErrorResponse(manager.UnwrapErr().kind, kListCombinationsFailure);
    const ACAPI::Result<std::vector<Library::DesignOptionCombination>> combinations = manager.Unwrap().GetAvailableDesignOptionCombinations();
    if (combinations.IsErr())
        return CreateErrorResponse(combinations.UnwrapErr().kind, kListCombinationsFailure);
    GS::Array<GS::ObjectState> entries;
    for (const Library::DesignOptionCombination& combination : combinations.Unwrap()) {
        GS::ObjectState entry = CreateIdObjectState("designOptionCombinationId", combination.GetGuid());
        entry.Add("name", combination.GetName());
        entries.Push(std::move(entry));
    }
    return GS::ObjectState("designOptionCombinations", entries);
}

#endif

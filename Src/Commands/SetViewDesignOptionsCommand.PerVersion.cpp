// "SetViewDesignOptions" from Archicad 29 on: each view's settings change inside an undo step of
// their own, so views set before a failing one keep their new setting.

#include "Src/Commands/SetViewDesignOptionsCommand.hpp"

#if OMBRAVO_HOST_VERSION >= 29

#include "ACAPI/DesignOptions.hpp"
#include "Src/Commands/SetViewDesignOptionsSteps.hpp"

namespace Ombravo {

namespace {

namespace DO = ACAPI::DesignOptions;

// Turns the library's Result into the plain error code that an undoable command body must return.
// A null chosen selects the main model only. UnwrapErr is reached only when the result is not Ok,
// as it has no error to give otherwise.
GSErrCode SetViewDesignOptionsBody(DO::DesignOptionCombinationViewSettings& settings, const DO::DesignOptionCombination* chosen)
{
    const ACAPI::Result<void> result = chosen == nullptr ? settings.SetMainModelOnly() : settings.SetStandardCombination(*chosen);
    return result.IsOk() ? NoError : result.UnwrapErr().kind;
}

// Fits this host version's design option types to the Library shape that the SetViewDesignOptions
// template expects. It holds no state; the template owns the manager and the settings and passes
// them in.
struct DesignOptionsLibrary {
    using Manager = DO::DesignOptionManager;
    using Combination = DO::DesignOptionCombination;
    using View = ACAPI::ModelViews::View;
    using Settings = DO::DesignOptionCombinationViewSettings;

    static ACAPI::Result<Manager> MakeManager(const API_Guid& addOnGuid) { return Manager::Create(addOnGuid); }
    static ACAPI::Result<std::vector<Combination>> ListCombinations(const Manager& manager)
    {
        return manager.GetDesignOptionCombinations();
    }
    static ACAPI::Result<Settings> SettingsOf(const Manager& manager, const View& view)
    {
        return manager.GetDesignOptionCombinationSettingsOf(view);
    }
    static GSErrCode Apply(Settings& settings, const Combination* chosen)
    {
        const GS::UniString title("Set the Design Options of a view");
        // Borrows settings by reference and copies the chosen pointer, which points into the
        // template's list of combinations; both must live until the undo step has run.
        const API_UndoableCommandBody body = [&settings, chosen]() { return SetViewDesignOptionsBody(settings, chosen); };
        return HostUndoableCommandRun(&title, &body);
    }
};

}  // namespace

GS::ObjectState SetViewDesignOptionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return SetViewDesignOptions<DesignOptionsLibrary>(parameters);
}

}  // namespace Ombravo

#endif

// "SetViewDesignOptions" through Archicad 28's design option interface: a view's settings change
// through their Modifier, which completes the change itself, without an undo step and without a
// failure of its own.

#include "Src/Commands/SetViewDesignOptionsCommand.hpp"

#include "ACAPI/DesignOptions.hpp"
#include "Src/Commands/SetViewDesignOptionsSteps.hpp"

namespace Ombravo {

namespace {

namespace DO = ACAPI::DesignOptions::v1;

struct DesignOptionsLibrary {
    using Manager = DO::DesignOptionManager;
    using Combination = DO::DesignOptionCombination;
    using View = ACAPI::ModelViews::v1::View;
    using Settings = DO::DesignOptionCombinationViewSettings;

    static ACAPI::Result<Manager> MakeManager(const API_Guid& addOnGuid) { return Manager::Create(addOnGuid); }
    static ACAPI::Result<std::vector<Combination>> ListCombinations(const Manager& manager)
    {
        return manager.GetAvailableDesignOptionCombinations();
    }
    static ACAPI::Result<Settings> SettingsOf(const Manager& manager, const View& view)
    {
        return manager.GetDesignOptionCombinationSettingsOf(view);
    }
    static GSErrCode Apply(Settings& settings, const Combination* chosen)
    {
        Settings::Modifier modifier(settings);
        if (chosen == nullptr)
            modifier.SetMainModelOnly();
        else
            modifier.SetStandardCombination(*chosen);
        modifier.FinishModification();
        return NoError;
    }
};

}  // namespace

GS::ObjectState SetViewDesignOptionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return SetViewDesignOptions<DesignOptionsLibrary>(parameters);
}

}  // namespace Ombravo

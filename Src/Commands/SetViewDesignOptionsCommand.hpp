#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "SetViewDesignOptions": sets saved views to show one design option combination, or the main
// model only. Each host version changes a view its own way (SetViewDesignOptionsCommand.PerVersion.cpp,
// SetViewDesignOptionsCommand_AC28.cpp, SetViewDesignOptionsCommand_AC27.cpp).
class SetViewDesignOptionsCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

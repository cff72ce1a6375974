#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "ModifyLayers": shows, hides, locks and unlocks layers, or draws them in wireframe, in one undo step.
class ModifyLayersCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

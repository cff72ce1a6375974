#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "Set3DFilter": sets the story range the 3D window, or a 3D Document, shows.
class Set3DFilterCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "SetProjection": turns the 3D window into the parallel view seen from two angles, with the sun's date.
class SetProjectionCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    bool ShowsProcessWindow() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

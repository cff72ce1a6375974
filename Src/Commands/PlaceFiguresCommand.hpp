#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "PlaceFigures": images placed as pictures in model metres, in one undo step.
class PlaceFiguresCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    bool ShowsProcessWindow() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

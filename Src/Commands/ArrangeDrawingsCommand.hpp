#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "ArrangeDrawings": moves Drawing elements on a layout, squares, frames and stacks them.
class ArrangeDrawingsCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

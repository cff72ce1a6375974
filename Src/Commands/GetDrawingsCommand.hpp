#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "GetDrawings": the Drawing elements of a layout (or of the current database) with their placement.
class GetDrawingsCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "PlaceDrawings": images placed as drawings framed to the picture, in one undo step.
class PlaceDrawingsCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    bool ShowsProcessWindow() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

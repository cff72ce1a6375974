#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "CreateFills": the coloured areas of a solar diagram, drawn as fills in one undo step.
class CreateFillsCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    bool ShowsProcessWindow() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

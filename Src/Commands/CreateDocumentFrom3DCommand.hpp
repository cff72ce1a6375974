#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "CreateDocumentFrom3D": makes a 3D Document from the 3D window, with its own view, sun, shadows and fills.
class CreateDocumentFrom3DCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    bool ShowsProcessWindow() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "SetDocumentFrom3D": changes the view, sun, fills and vectorial effects of a 3D Document.
class SetDocumentFrom3DCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

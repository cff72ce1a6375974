#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "GetIfcTranslators": the names of the project's IFC export translators.
class GetIfcTranslatorsCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

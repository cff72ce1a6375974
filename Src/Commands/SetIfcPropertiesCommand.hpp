#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "SetIfcProperties": writes single-value IFC properties onto elements, where the host lets an add-on.
class SetIfcPropertiesCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

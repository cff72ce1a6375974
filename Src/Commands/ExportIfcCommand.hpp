#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "ExportIfc": writes the project as an IFC file through the export translator named.
class ExportIfcCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

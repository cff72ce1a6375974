#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "ExportModel": writes the 3D model, triangulated, with the identity of every element, as a
// model file at the path the caller chooses.
class ExportModelCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    bool ShowsProcessWindow() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

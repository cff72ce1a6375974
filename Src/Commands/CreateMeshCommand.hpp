#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "CreateMesh": one terrain mesh from an outline of points at their levels.
class CreateMeshCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    bool ShowsProcessWindow() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

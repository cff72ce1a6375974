#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "GetProjectData": the text kept in the project under a name, if any.
class GetProjectDataCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

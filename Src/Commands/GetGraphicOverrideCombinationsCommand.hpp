/*
 * Declares a command without an input schema of its own, as its Execute uses no parameters; only
 * the answer has a schema.
 */
#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "GetGraphicOverrideCombinations": the project's graphic override combinations.
class GetGraphicOverrideCombinationsCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

#pragma once

#include "Src/OwnCommand/OwnCommand.hpp"

namespace Ombravo {

// "GetRenovationFilters": the project's renovation filters and the one the floor plan shows.
class GetRenovationFiltersCommand : public Command {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};

}  // namespace Ombravo

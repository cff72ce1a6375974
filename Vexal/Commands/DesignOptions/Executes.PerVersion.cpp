// The Execute of every design option command, compiled for each host version. Before Archicad 29
// the host's design option library offers no sets, options or element links: ten of the commands
// stay installed under their names and schemas and refuse every request without reading it or
// asking the host, and the combinations are listed by name alone.

#include "Vexal/Commands/DesignOptionsCommands.hpp"

#include "Vexal/Commands/DesignOptions/CommandBodies.hpp"
#include "Vexal/Framework/OfferedExecute.hpp"

using namespace DesignOptionCommands;

#define OMBRAVO_DESIGN_OPTION_EXECUTE(Name, body) OMBRAVO_EXECUTE_WHERE_OFFERED(Name##Command, kHostOffersDesignOptionSets, 29, body)

OMBRAVO_DESIGN_OPTION_EXECUTE(GetDesignOptions, GetDesignOptions())
OMBRAVO_DESIGN_OPTION_EXECUTE(GetDesignOptionSets, GetDesignOptionSets())
OMBRAVO_DESIGN_OPTION_EXECUTE(GetElementsOfDesignOptions, GetElementsOfDesignOptions(parameters))
OMBRAVO_DESIGN_OPTION_EXECUTE(GetDesignOptionForElements, GetDesignOptionForElements(parameters))
OMBRAVO_DESIGN_OPTION_EXECUTE(CreateDesignOptionSets, CreateDesignOptionSets(parameters))
OMBRAVO_DESIGN_OPTION_EXECUTE(CreateDesignOptions, CreateDesignOptions(parameters))
OMBRAVO_DESIGN_OPTION_EXECUTE(CreateDesignOptionCombinations, CreateDesignOptionCombinations(parameters))
OMBRAVO_DESIGN_OPTION_EXECUTE(SetActiveDesignOptionsInCombinations, SetActiveDesignOptionsInCombinations(parameters))
OMBRAVO_DESIGN_OPTION_EXECUTE(MoveElementsToDesignOptions, MoveElementsToDesignOptions(parameters))
OMBRAVO_DESIGN_OPTION_EXECUTE(MoveDesignOptionsToAnotherSet, MoveDesignOptionsToAnotherSet(parameters))

#undef OMBRAVO_DESIGN_OPTION_EXECUTE

GS::ObjectState GetDesignOptionCombinationsCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl&) const
{
    if constexpr (kHostOffersDesignOptionSets)
        return GetDesignOptionCombinations();
    else
        return GetDesignOptionCombinationNames();
}

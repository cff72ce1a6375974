// The design option commands before Archicad 29: the host's design option library offers no
// sets, options or element links there, so every command stays installed under its name and
// schemas and refuses every request.

#include "Vexal/Commands/DesignOptionsCommands.hpp"

#if OMBRAVO_HOST_VERSION < 29

#include "Vexal/Framework/ResultBuilders.hpp"

namespace {

GS::ObjectState RequiresArchicad29()
{
    return CreateErrorResponse(APIERR_NOTOFFERED, "This command requires Archicad 29 or newer.");
}

}  // namespace

#define OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(Class)                                                               \
    GS::ObjectState Class::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const \
    {                                                                                                              \
        return RequiresArchicad29();                                                                               \
    }

OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(GetDesignOptionsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(GetDesignOptionSetsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(GetDesignOptionCombinationsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(GetElementsOfDesignOptionsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(GetDesignOptionForElementsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(CreateDesignOptionSetsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(CreateDesignOptionsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(CreateDesignOptionCombinationsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(SetActiveDesignOptionsInCombinationsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(MoveElementsToDesignOptionsCommand)
OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND(MoveDesignOptionsToAnotherSetCommand)

#undef OMBRAVO_REFUSED_DESIGN_OPTION_COMMAND

#endif

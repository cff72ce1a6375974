// The Execute of every keynote command, compiled for each host version: a version whose host
// answers a command otherwise does so here, in front of the body every version shares.

#include "Vexal/Commands/KeynoteCommands.hpp"

#define OMBRAVO_KEYNOTE_EXECUTE(Name)                                                                                  \
    GS::ObjectState Name##Command::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const \
    {                                                                                                                  \
        return Execute##Name(parameters);                                                                              \
    }

OMBRAVO_KEYNOTE_EXECUTE(GetKeynoteTree)
OMBRAVO_KEYNOTE_EXECUTE(GetKeynoteAutoTexts)
OMBRAVO_KEYNOTE_EXECUTE(CreateKeynoteFolders)
OMBRAVO_KEYNOTE_EXECUTE(CreateKeynoteItems)
OMBRAVO_KEYNOTE_EXECUTE(ModifyKeynoteFolders)
OMBRAVO_KEYNOTE_EXECUTE(ModifyKeynoteItems)
OMBRAVO_KEYNOTE_EXECUTE(DeleteKeynoteFolders)
OMBRAVO_KEYNOTE_EXECUTE(DeleteKeynoteItems)
OMBRAVO_KEYNOTE_EXECUTE(CreateKeynoteLabels)

#undef OMBRAVO_KEYNOTE_EXECUTE

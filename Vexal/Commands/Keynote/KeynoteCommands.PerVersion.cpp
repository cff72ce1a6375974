// The Execute of every keynote command, compiled for each host version: Archicad 27 offers add-ons
// no keynote interface, so that build refuses every keynote request without reading it or asking
// the host; the others hand it to the body every version shares.

#include "Vexal/Commands/KeynoteCommands.hpp"

#include "Vexal/Framework/OfferedExecute.hpp"

namespace {

constexpr bool kHostOffersKeynotes = OMBRAVO_HOST_VERSION >= 28;

}  // namespace

#define OMBRAVO_KEYNOTE_EXECUTE(Name) OMBRAVO_EXECUTE_WHERE_OFFERED(Name##Command, kHostOffersKeynotes, 28, Execute##Name(parameters))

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

// The add-on's load-time objects, defined together so that their order of construction is
// fixed (and their destruction, in reverse, at unload): the palette identifier and holder, the
// command catalogue, the notification client table, batch slot and sender threads, the property
// value-type table, the IFC value texts, and last the host-interface layer's library state.

#include "HostInterface.hpp"
#include "Src/Palette/Palette.hpp"
#include "Vexal/ElementNotifications/NotificationClients.hpp"
#include "Vexal/Framework/CommandCatalog.hpp"
#include "Vexal/Ifc/IfcValueTexts.hpp"
#include "Vexal/Properties/PropertyValueTypes.hpp"

const GS::Guid PaletteGuid("{108BF235-887D-47B0-93AF-9A68EA5BCD4E}");
std::shared_ptr<OmbravoPalette> PaletteHolder;

std::vector<CommandCatalogGroup> CommandCatalog;

NotificationClientTable NotificationClientMap;
NotificationBatchSlot openNotificationBatch;
NotificationWorkers notificationWorkers;

const PropertyValueTypeTableType PropertyValueTypeTable;

const GS::UniString TrueText("True");
const GS::UniString FalseText("False");
const GS::UniString UnknownText("Unknown");
const GS::UniString ValueSeparator("; ");

static HostInterface::LoadedLibrary loadedLibrary;

#include "Vexal/Framework/CommandCatalog.hpp"

#include "HostOperations.hpp"

#include <new>
#include <utility>

void AddGroupToCommandCatalog(CommandCatalogGroup group)
{
    CommandCatalog.push_back(std::move(group));
}

namespace {

GS::ObjectStateValue OptionalText(const GS::Optional<GS::UniString>& text)
{
    return text.has_value() ? GS::ObjectStateValue(*text) : GS::ObjectStateValue();
}

// {"groups": [{"name", "commands": [{"name", "description", "version", "inputSchema",
// "responseSchema"}]}]}, in registration order; a schema the command gives none of is null.
GSErrCode ReadCommandCatalog(GS::ObjectState* catalog)
{
    if (catalog == nullptr)
        return APIERR_BADPARS;
    // Called by the host: nothing may escape across the boundary.
    try {
        std::vector<GS::ObjectStateValue> groups;
        groups.reserve(CommandCatalog.size());
        for (const CommandCatalogGroup& group : CommandCatalog) {
            std::vector<GS::ObjectStateValue> commands;
            commands.reserve(group.entries.size());
            for (const CommandCatalogEntry& entry : group.entries) {
                GS::ObjectState command;
                command.Add("name", entry.name);
                command.Add("description", entry.description);
                command.Add("version", entry.version);
                command.Add("inputSchema", OptionalText(entry.inputSchema));
                command.Add("responseSchema", OptionalText(entry.responseSchema));
                commands.emplace_back(std::move(command));
            }
            GS::ObjectState described;
            described.Add("name", group.name);
            described.Add("commands", GS::ObjectStateValue(std::move(commands)));
            groups.emplace_back(std::move(described));
        }
        *catalog = GS::ObjectState();
        catalog->Add("groups", GS::ObjectStateValue(std::move(groups)));
        return NoError;
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    } catch (...) {
        return APIERR_GENERAL;
    }
}

}  // namespace

void OfferCommandCatalogToHost()
{
    // The host's answer changes nothing here (see the declaration).
    static_cast<void>(HostCommandCatalogReaderInstall(ReadCommandCatalog));
}

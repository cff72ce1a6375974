#pragma once

// Registers one general command class: its catalogue entry first (so a refused installation
// stays listed), then the object handed to the host, which owns it from then on.

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Framework/CommandCatalog.hpp"

#include <memory>
#include <new>
#include <type_traits>

template <typename Command>
GSErrCode RegisterCatalogedCommand(CommandCatalogGroup& group, const GS::UniString& version, const GS::UniString& description)
{
    static_assert(std::is_base_of_v<CommandBase, Command> && std::is_default_constructible_v<Command>);
    std::unique_ptr<Command> command(new (std::nothrow) Command());
    if (command == nullptr)
        return APIERR_MEMFULL;
    {
        // Asked in this order: the documented response schema, the input schema, the name.
        GS::Optional<GS::UniString> responseSchema = command->GetDocumentedResponseSchema();
        GS::Optional<GS::UniString> inputSchema = command->GetInputSchema();
        GS::UniString name(command->GetCommandName());
        CommandCatalogEntry entry{std::move(name), description, version, std::move(inputSchema), std::move(responseSchema)};
        group.entries.push_back(std::move(entry));
    }
    return HostCommandInstall(command.release());
}

#pragma once

// Registers one general command class: its catalogue entry first (so a refused installation
// stays listed), then the object handed to the host, which owns it from then on.

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Framework/CommandCatalog.hpp"

#include <memory>
#include <new>
#include <type_traits>

// Appends the command's entry to the group, asking the command for its documented response
// schema, its input schema and its name, in that order. Answers APIERR_MEMFULL when memory ran
// out on the way: a schema text that could not be made is left out of the entry, and no entry is
// made when its name or the entry itself could not be.
GSErrCode AddCommandToCatalogGroup(CommandCatalogGroup& group, const CommandBase& command, const GS::UniString& version,
                                   const GS::UniString& description);

template <typename Command>
GSErrCode RegisterCatalogedCommand(CommandCatalogGroup& group, const GS::UniString& version, const GS::UniString& description)
{
    static_assert(std::is_base_of_v<CommandBase, Command> && std::is_default_constructible_v<Command>);
    std::unique_ptr<Command> command;
    try {
        command.reset(new Command());
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    // A command whose entry is incomplete for want of memory counts as not installed: the host
    // would ask it for the same texts.
    if (const GSErrCode catalogued = AddCommandToCatalogGroup(group, *command, version, description); catalogued != NoError)
        return catalogued;
    return HostCommandInstall(command.release());
}

/*
 * Keeps the commands in two places: a map by namespace and name, which owns the objects, and a
 * list of keys in the order they were added. AddCommand and DeleteCommands change both together.
 */
#include "loader/Registries.hpp"

namespace DevHost {

MenuEntry* Registries::FindMenu(Int16 resourceId)
{
    for (MenuEntry& menu : menus)
        if (menu.resourceId == resourceId)
            return &menu;
    return nullptr;
}

API_AddOnCommand* Registries::FindCommand(const std::string& commandNamespace, const std::string& name) const
{
    auto found = commands_.find(CommandKey{commandNamespace, name});
    return found == commands_.end() ? nullptr : found->second.get();
}

bool Registries::HasNamespace(const std::string& commandNamespace) const
{
    // The empty name sorts before any other in its namespace, so lower_bound lands on the
    // namespace's first command if there is one.
    auto found = commands_.lower_bound(CommandKey{commandNamespace, ""});
    return found != commands_.end() && found->first.commandNamespace == commandNamespace;
}

bool Registries::AddCommand(std::unique_ptr<API_AddOnCommand> command)
{
    CommandKey key{command->GetCommandNamespace().ToStdString(), command->GetCommandName().ToStdString()};
    if (commands_.count(key) != 0)
        return false;
    // Copied into the list first, because the next line moves the key away.
    order_.push_back(key);
    commands_.emplace(std::move(key), std::move(command));
    return true;
}

void Registries::DeleteCommands()
{
    commands_.clear();
    order_.clear();
}

void Registries::Clear()
{
    DeleteCommands();
    menus.clear();
    palettes.clear();
    commandCatalogReader = nullptr;
}

}  // namespace DevHost

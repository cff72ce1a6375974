#pragma once

// What the add-on registered with the host: menus and their handlers, palettes, commands.

#include "AddOnCommand.hpp"
#include "ApiTypes.hpp"
#include "Records/Menus.hpp"
#include "Records/Palettes.hpp"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DevHost {

struct MenuEntry {
    Int16 resourceId = 0;
    Int16 promptResourceId = 0;
    Int32 position = 0;
    UInt32 flags = 0;
    std::string title;
    std::vector<std::string> items;
    std::vector<UInt32> itemFlags;
    API_MenuCommandHandler handler = nullptr;
};

struct PaletteEntry {
    Int32 referenceId = 0;
    API_PaletteControlCallback callback = nullptr;
    UInt32 flags = 0;
    API_Guid guid{};
};

struct CommandKey {
    std::string commandNamespace;
    std::string name;
    friend auto operator<=>(const CommandKey&, const CommandKey&) = default;
};

class Registries {
public:
    std::vector<MenuEntry> menus;
    std::vector<PaletteEntry> palettes;
    // What the add-on lent to read its command catalogue out; none until it offers one.
    API_CommandCatalogReader commandCatalogReader = nullptr;

    MenuEntry* FindMenu(Int16 resourceId);
    API_AddOnCommand* FindCommand(const std::string& commandNamespace, const std::string& name) const;
    bool HasNamespace(const std::string& commandNamespace) const;
    // Takes the object in every case; false (and the object deleted) when the name is taken.
    bool AddCommand(std::unique_ptr<API_AddOnCommand> command);
    // Commands in installation order.
    const std::vector<CommandKey>& CommandOrder() const { return order_; }
    // Deletes every command object (before the library that made them goes).
    void DeleteCommands();
    // Forgets everything that points into the library.
    void Clear();

private:
    std::map<CommandKey, std::unique_ptr<API_AddOnCommand>> commands_;
    std::vector<CommandKey> order_;
};

}  // namespace DevHost

// Host operations of the menus domain.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "RS/Resources.hpp"

namespace HostImplementation {

using DevHost::TheHost;

// Reads the menu's texts from the add-on's resources and adds the entry only once the title has
// been found, so a refused call leaves the registry unchanged.
GSErrCode HostMenuRegister(Int16 menuResId, Int16 promptResId, Int32 menuPosition, UInt32 flags)
{
    DevHost::Host& host = TheHost();
    if (host.registries.FindMenu(menuResId) != nullptr)
        return APIERR_NAMEALREADYUSED;
    DevHost::MenuEntry menu;
    menu.resourceId = menuResId;
    menu.promptResourceId = promptResId;
    menu.position = menuPosition;
    menu.flags = flags;
    // String 1 of the menu's string resource is its title, the others its items.
    GSResModule resources = host.AddOn() != nullptr ? host.AddOn()->Resources() : nullptr;
    GS::UniString text;
    if (!RSGetIndString_ParamAdapter(&text, menuResId, 1, resources))
        return APIERR_BADPARS;
    menu.title = text.ToUtf8();
    // Ends at the first index without a string, so a gap in the resource cuts the menu there.
    // Strings 1 to 4 give a title and three items, with string 2 as item 1. Each item gets its
    // flags at the same position, which FindItemFlags relies on.
    for (Int32 index = 2; RSGetIndString_ParamAdapter(&text, menuResId, index, resources); ++index) {
        menu.items.push_back(text.ToUtf8());
        menu.itemFlags.push_back(0);
    }
    host.registries.menus.push_back(menu);
    return NoError;
}

// The menu must already be registered; a later call replaces the handler.
GSErrCode HostMenuHandlerInstall(API_Token, Int16 menuResId, API_MenuCommandHandler handler)
{
    DevHost::MenuEntry* menu = TheHost().registries.FindMenu(menuResId);
    if (menu == nullptr || handler == nullptr)
        return APIERR_BADPARS;
    menu->handler = handler;
    return NoError;
}

namespace {
// Answers null for every kind of bad reference, so both callers need a single test. The pointer
// leads into the registry itself, which is how the setter's write takes effect.
UInt32* FindItemFlags(const API_MenuItemRef* item)
{
    if (item == nullptr)
        return nullptr;
    DevHost::MenuEntry* menu = TheHost().registries.FindMenu(item->menuResID);
    // Item indexes start at 1: with three items, 1 to 3 are accepted and lead to positions 0 to 2.
    if (menu == nullptr || item->itemIndex < 1 || static_cast<std::size_t>(item->itemIndex) > menu->itemFlags.size())
        return nullptr;
    return &menu->itemFlags[static_cast<std::size_t>(item->itemIndex - 1)];
}
}  // namespace

GSErrCode HostMenuItemFlagsGet(API_Token, const API_MenuItemRef* item, UInt32* flags)
{
    const UInt32* itemFlags = FindItemFlags(item);
    if (itemFlags == nullptr || flags == nullptr)
        return APIERR_BADPARS;
    *flags = *itemFlags;
    return NoError;
}

// Replaces the whole flag word, so to change one flag a caller reads the word first.
GSErrCode HostMenuItemFlagsSet(API_Token, const API_MenuItemRef* item, const UInt32* flags)
{
    UInt32* itemFlags = FindItemFlags(item);
    if (itemFlags == nullptr || flags == nullptr)
        return APIERR_BADPARS;
    *itemFlags = *flags;
    return NoError;
}

}  // namespace HostImplementation

/*
 * Opens the design option manager under the add-on's identifier, turns library values into answer
 * objects and finds options and sets in lists the caller has already read. The look-ups return
 * pointers into those lists, with null for no match, so a list has to outlive every pointer taken
 * from it. ResolveActiveDesignOptions builds on DesignOptionLookup and hands back copies instead.
 */
#include "Vexal/Commands/DesignOptions/DesignOptionLibrary.hpp"

#if OMBRAVO_HOST_VERSION >= 29

#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

namespace DesignOptionCommands {

ACAPI::Result<DO::DesignOptionManager> OpenDesignOptionManager()
{
    // A refused identifier stays null, which the library then refuses with its own code.
    API_Guid addOnGuid = APINULLGuid;
    static_cast<void>(HostAddOnGuidGet(&addOnGuid));
    return DO::DesignOptionManager::Create(addOnGuid);
}

GS::ObjectState CreateLibraryErrorResponse(const ACAPI::Error& error, const GS::UniString& message)
{
    return CreateErrorResponse(error.kind, message);
}

GS::ObjectState CreateDesignOptionDetails(const DO::DesignOption& option)
{
    GS::ObjectState details = CreateIdObjectState("designOptionId", option.GetGuid());
    details.Add("name", option.GetName());
    details.Add("id", option.GetId());
    details.Add("ownerSetName", option.GetOwnerSetName());
    return details;
}

GS::Array<GS::ObjectState> CreateDesignOptionIdList(const std::vector<DO::DesignOption>& options)
{
    GS::Array<GS::ObjectState> list;
    for (const DO::DesignOption& option : options)
        list.Push(CreateIdObjectState("designOptionId", option.GetGuid()));
    return list;
}

DesignOptionLookup::DesignOptionLookup(const std::vector<DO::DesignOption>& options)
{
    // Makes room for all options at once, which avoids rehashing while the map is filled.
    byGuid_.reserve(options.size());
    for (const DO::DesignOption& option : options)
        byGuid_.emplace(option.GetGuid(), &option);  // a repeated identifier keeps its first option
}

const DO::DesignOption* DesignOptionLookup::Find(const API_Guid& guid) const
{
    const auto found = byGuid_.find(guid);
    return found == byGuid_.end() ? nullptr : found->second;
}

const DO::DesignOptionSet* FindDesignOptionSetByName(const std::vector<DO::DesignOptionSet>& sets, const GS::UniString& name)
{
    for (const DO::DesignOptionSet& set : sets)
        if (set.GetName() == name)
            return &set;
    return nullptr;
}

GS::Optional<GS::UniString> ResolveActiveDesignOptions(const GS::Array<GS::ObjectState>& entries, const DesignOptionLookup& options,
                                                      std::vector<DO::DesignOption>& active)
{
    // Drops what an earlier call left, so the result holds this list's options only.
    active.clear();
    for (const GS::ObjectState& entry : entries) {
        const API_Guid guid = GetGuidFromField(entry, "designOptionId");
        // With known options A and B, the list A, B, A gives all three in that order, as repeats
        // are kept. If an unknown identifier follows A, the message is returned while active still
        // holds A, so callers must check the answer before using it.
        const DO::DesignOption* option = options.Find(guid);
        if (option == nullptr) {
            if (guid == APINULLGuid)
                return {};
            // The identifier's text follows the message as it is, without a separator.
            return GS::UniString("Not found design option with the given 'designOptionId' ") + APIGuidToString(guid);
        }
        active.push_back(*option);
    }
    return {};
}

}  // namespace DesignOptionCommands

#endif

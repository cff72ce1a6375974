// Host operations of publishing and of updating Drawings. Publishing writes one small file per
// published item into the output folder and logs what went where; a Drawing update stamps the
// Drawings it updated.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "IO/Location.hpp"
#include "IO/NativeFiles.hpp"
#include "IO/WholeFile.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Every item under the set's root, depth first, in the navigator's order.
void CollectItems(const HostModel::Navigator& navigator, const API_Guid& parent, std::vector<const HostModel::NavigatorItem*>& items)
{
    for (const HostModel::NavigatorItem* child : navigator.ChildrenOf(parent)) {
        items.push_back(child);
        CollectItems(navigator, child->guid, items);
    }
}

// The file an item is published as: its place and its name, with what a file name may not hold
// replaced.
std::string PublishedFileName(std::size_t position, const std::string& name)
{
    std::string safe = name;
    std::replace_if(safe.begin(), safe.end(), [](char c) { return c == '/' || c == '\\' || c == ':' || c == '\0'; }, '_');
    return std::to_string(position) + " " + safe + ".txt";
}

}  // namespace

GSErrCode HostNavigatorSetCountGet(API_Token, Int32* count, API_NavigatorMapID map)
{
    if (count == nullptr)
        return APIERR_BADPARS;
    const HostModel::Navigator& navigator = TheHost().project.navigator;
    Int32 sets = 0;
    while (navigator.Set(map, static_cast<std::size_t>(sets)).has_value())
        ++sets;
    *count = sets;
    return NoError;
}

// Without a folder of the record's the set's own is used; a set without one cannot be published.
// The selected items must lie in the set.
GSErrCode HostPublisherSetPublish(API_Token, const API_PublishPars* publishPars, const GS::Array<API_Guid>* selectedItems)
{
    if (publishPars == nullptr)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    HostModel::Project& project = host.project;
    const HostModel::NavigatorItem* set = project.navigator.Find(publishPars->guid);
    if (set == nullptr || set->map != API_PublisherSets || set->parent != APINULLGuid)
        return APIERR_BADPARS;

    std::vector<const HostModel::NavigatorItem*> inSet;
    CollectItems(project.navigator, set->guid, inSet);
    std::vector<const HostModel::NavigatorItem*> items;
    if (selectedItems == nullptr) {
        items = inSet;
    } else {
        for (const API_Guid& guid : *selectedItems) {
            auto found = std::find_if(inSet.begin(), inSet.end(), [&guid](const HostModel::NavigatorItem* item) { return item->guid == guid; });
            if (found == inSet.end())
                return APIERR_BADPARS;
            items.push_back(*found);
        }
    }

    std::string folder;
    if (publishPars->path != nullptr) {
        folder = publishPars->path->ToNativePath();
    } else {
        const auto& folders = project.publishing.setFolders;
        auto own = std::find_if(folders.begin(), folders.end(), [set](const auto& entry) { return entry.first == set->guid; });
        if (own != folders.end())
            folder = own->second;
    }
    if (folder.empty())
        return APIERR_GENERAL;
    std::error_code error;
    const std::filesystem::path target = IO::NativePath(folder);
    std::filesystem::create_directories(target, error);
    if (error || !std::filesystem::is_directory(target, error))
        return APIERR_GENERAL;

    HostModel::PublishedSet published{set->guid, folder, {}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HostModel::NavigatorItem& item = *items[i];
        const std::string content = item.id + "\t" + item.name + "\n";
        const std::string path = IO::Utf8PathText(target / IO::NativePath(PublishedFileName(i + 1, item.name)));
        if (IO::WriteWholeFile(path, content.data(), content.size()) != NoError)
            return APIERR_GENERAL;
        published.items.push_back(item.guid);
    }
    host.logs.Debug("Published " + std::to_string(items.size()) + " items of \"" + set->name + "\" to " + folder);
    project.publishing.published.push_back(std::move(published));
    return NoError;
}

// Only Drawings are updated; a list naming anything else changes nothing.
GSErrCode HostDrawingsUpdate(API_Token, const GS::Array<API_Guid>* elements)
{
    if (elements == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    for (const API_Guid& guid : *elements) {
        const HostModel::Element* element = project.elements.Find(guid);
        if (element == nullptr)
            return APIERR_NOTFOUND;
        if (element->record.header.typeID != API_DrawingID)
            return APIERR_BADELEMENTTYPE;
    }
    for (const API_Guid& guid : *elements)
        ++project.publishing.drawingUpdates[guid];
    return NoError;
}

}  // namespace HostImplementation

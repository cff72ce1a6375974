// Host operations of the Layout Book: the settings of layouts and master layouts with their
// custom data, new layouts, the lists of layout and master layout databases, and subsets.
// None needs an undo step.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/ParameterLists.hpp"

#include <cstring>
#include <utility>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// A field of the host's default character code, terminated or filling the field.
template <std::size_t N>
std::string Utf8TextOf(const char (&buffer)[N])
{
    // The search is limited to N because a completely filled field has no terminator. In a field
    // of 8, "AB" followed by a zero gives length 2, while eight characters without a zero give a
    // null end and length 8.
    const void* end = std::memchr(buffer, 0, N);
    const std::size_t length = end == nullptr ? N : static_cast<std::size_t>(static_cast<const char*>(end) - buffer);
    // The length is passed explicitly for the same reason. The result is UTF-8, the form in which
    // the model keeps its texts.
    return GS::UniString(buffer, static_cast<USize>(length), CC_Default).ToUtf8();
}

bool IsLayoutBookDatabase(const HostModel::Database& database)
{
    return database.type == HostModel::WindowType::Layout || database.type == HostModel::WindowType::MasterLayout;
}

// The layout or master layout the identifier names, or the code that refuses it.
HostModel::Database* FindLayoutDatabase(const API_Guid* guid, GSErrCode& err)
{
    err = NoError;
    if (guid == nullptr) {
        err = APIERR_BADPARS;
        return nullptr;
    }
    // The search stops at the first database with this guid. One of another type gives
    // APIERR_BADPARS and an unknown guid APIERR_NOTFOUND, so callers can tell the two apart.
    HostModel::Project& project = TheHost().project;
    for (HostModel::Database& database : project.databases) {
        if (database.guid != *guid)
            continue;
        if (!IsLayoutBookDatabase(database))
            err = APIERR_BADPARS;
        // The address is that of the project's own entry, not of a copy, so HostLayoutSettingsSet
        // can rename the database through it.
        return err == NoError ? &database : nullptr;
    }
    err = APIERR_NOTFOUND;
    return nullptr;
}

// The record's values over what the settings held; false when they are not usable.
bool TakeSettings(const API_LayoutInfo& record, HostModel::LayoutSettings& settings)
{
    // The values are collected in a copy so that refused settings leave the caller's untouched.
    // Starting from the old settings also keeps what the record does not carry, such as the master
    // layout.
    HostModel::LayoutSettings taken = settings;
    taken.sizeX = record.sizeX;
    taken.sizeY = record.sizeY;
    taken.leftMargin = record.leftMargin;
    taken.topMargin = record.topMargin;
    taken.rightMargin = record.rightMargin;
    taken.bottomMargin = record.bottomMargin;
    taken.customLayoutNumber = Utf8TextOf(record.customLayoutNumber);
    taken.customLayoutNumbering = record.customLayoutNumbering;
    taken.doNotIncludeInNumbering = record.doNotIncludeInNumbering;
    taken.showMasterBelow = record.showMasterBelow;
    // A null map means the stored pairs stay. A map that is given replaces them completely, so an
    // empty one removes them all.
    if (record.customData != nullptr) {
        taken.customData.clear();
        for (const auto& [key, value] : *record.customData)
            taken.customData.emplace_back(key, value.ToUtf8());
    }
    // The check sees the finished combination, not single fields, so it must come after the last
    // assignment.
    if (!HostModel::AreUsableLayoutSettings(taken))
        return false;
    settings = std::move(taken);
    return true;
}

// Where a new layout or subset goes: the given item when it is the book or a subset of the
// Layout Book, the default place when none is given.
GSErrCode LayoutBookParent(const API_Guid* given, API_Guid& parent)
{
    const HostModel::Project& project = TheHost().project;
    // A null pointer and a pointer to the null guid both count as no item given.
    if (given == nullptr || *given == APINULLGuid) {
        parent = HostModel::DefaultLayoutBookParent(project);
        return NoError;
    }
    const HostModel::NavigatorItem* item = project.navigator.Find(*given);
    if (item == nullptr)
        return APIERR_NOTFOUND;
    // The type alone does not decide: the item must also belong to the layout map.
    if (item->map != API_LayoutMap || (item->type != API_BookNavItem && item->type != API_SubSetNavItem))
        return APIERR_BADPARS;
    parent = item->guid;
    return NoError;
}

// The guids come in the order of the project's databases. When there is none of the type, the list
// is empty and the result is still NoError.
GSErrCode ListDatabases(HostModel::WindowType type, GS::Array<API_Guid>* databases)
{
    if (databases == nullptr)
        return APIERR_BADPARS;
    databases->Clear();
    for (const HostModel::Database& database : TheHost().project.databases)
        if (database.type == type)
            databases->Push(database.guid);
    return NoError;
}

}  // namespace

GSErrCode HostLayoutSettingsGet(API_Token, API_LayoutInfo* settings, const API_Guid* database)
{
    GSErrCode err = NoError;
    const HostModel::Database* found = FindLayoutDatabase(database, err);
    // A database that cannot be used is reported ahead of a missing record, so with both wrong the
    // caller gets the database's error.
    if (found == nullptr || settings == nullptr)
        return found == nullptr ? err : APIERR_BADPARS;
    const HostModel::LayoutSettings kept = TheHost().project.layoutBook.SettingsOf(found->guid);
    // Allocated before the record is touched, so running out of memory leaves the caller's record
    // as it was.
    API_LayoutCustomData* customData = NewLayoutCustomData();
    if (customData == nullptr)
        return APIERR_MEMFULL;
    for (const auto& [key, value] : kept.customData)
        customData->Put(key, GS::UniString(value.c_str(), CC_UTF8));
    // Fields not set below read as zero. A customData pointer already in the record is overwritten
    // without being released, so the caller must not pass in its only pointer to a map.
    ZeroFill(*settings);
    CopyText(GS::Utf8ToUtf16(found->name), settings->layoutName);
    settings->sizeX = kept.sizeX;
    settings->sizeY = kept.sizeY;
    settings->leftMargin = kept.leftMargin;
    settings->topMargin = kept.topMargin;
    settings->rightMargin = kept.rightMargin;
    settings->bottomMargin = kept.bottomMargin;
    // The reverse of the reading in Utf8TextOf: from UTF-8 back to the default character code,
    // limited by the size of the field.
    GS::UniString(kept.customLayoutNumber.c_str(), CC_UTF8)
        .CopyToCharBuffer(settings->customLayoutNumber, sizeof settings->customLayoutNumber, CC_Default);
    settings->customLayoutNumbering = kept.customLayoutNumbering;
    settings->doNotIncludeInNumbering = kept.doNotIncludeInNumbering;
    settings->showMasterBelow = kept.showMasterBelow;
    // From here on the map is the caller's; this operation keeps no pointer to it.
    settings->customData = customData;
    return NoError;
}

// A name given renames the database and the items that open it; an empty one keeps the name.
GSErrCode HostLayoutSettingsSet(API_Token, const API_LayoutInfo* settings, const API_Guid* database)
{
    GSErrCode err = NoError;
    HostModel::Database* found = FindLayoutDatabase(database, err);
    if (found == nullptr || settings == nullptr)
        return found == nullptr ? err : APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    // The present settings are the starting point, so a record with null customData does not lose
    // the stored pairs.
    HostModel::LayoutSettings kept = project.layoutBook.SettingsOf(found->guid);
    if (!TakeSettings(*settings, kept))
        return APIERR_BADPARS;
    // Creates the entry when the database had none yet. It is reached only with usable settings,
    // so a refusal changes neither settings nor name.
    project.layoutBook.settings[found->guid] = std::move(kept);
    const std::string name = Utf8TextOf(settings->layoutName);
    if (!name.empty()) {
        found->name = name;
        // The loop does not stop at the first match, because more than one navigator item can open
        // the same database.
        for (HostModel::NavigatorItem& item : project.navigator.items)
            if (item.database == found->guid)
                item.name = name;
    }
    return NoError;
}

// A new layout drawn on the master layout, placed under the parent item; custom numbering
// gives it its reference ID.
GSErrCode HostLayoutCreate(API_Token, const API_LayoutInfo* settings, const API_Guid* masterDatabase, const API_Guid* parentItem)
{
    GSErrCode err = NoError;
    const HostModel::Database* master = FindLayoutDatabase(masterDatabase, err);
    if (master == nullptr || settings == nullptr)
        return master == nullptr ? err : APIERR_BADPARS;
    // The lookup accepts layouts as well as master layouts, so the type has to be narrowed here.
    if (master->type != HostModel::WindowType::MasterLayout)
        return APIERR_BADPARS;
    // A fresh set of defaults that TakeSettings writes over. The master is set beforehand and
    // survives, as the record has no value for it.
    HostModel::LayoutSettings taken;
    taken.master = master->guid;
    HostModel::Database layout;
    layout.name = Utf8TextOf(settings->layoutName);
    // An empty name is refused here, whereas HostLayoutSettingsSet takes it to mean that the old
    // name stays.
    if (layout.name.empty() || !TakeSettings(*settings, taken))
        return APIERR_BADPARS;
    API_Guid parent{};
    // The parent is settled while nothing has been added yet, so a bad parent leaves the project
    // unchanged.
    if (const GSErrCode placed = LayoutBookParent(parentItem, parent); placed != NoError)
        return placed;
    layout.guid = GSGuid2APIGuid(GS::Guid::Generate());
    layout.type = HostModel::WindowType::Layout;
    // Read from the settings just taken, where the number is already UTF-8.
    if (taken.customLayoutNumbering)
        layout.referenceId = taken.customLayoutNumber;
    // The only step that changes the project; it comes after the last possible refusal.
    HostModel::AddCreatedDatabase(TheHost().project, layout, taken, parent);
    return NoError;
}

GSErrCode HostLayoutDatabaseList(API_Token, GS::Array<API_Guid>* databases)
{
    return ListDatabases(HostModel::WindowType::Layout, databases);
}

GSErrCode HostMasterLayoutDatabaseList(API_Token, GS::Array<API_Guid>* databases)
{
    return ListDatabases(HostModel::WindowType::MasterLayout, databases);
}

GSErrCode HostLayoutSubsetDefaultsGet(API_Token, API_SubSet* subset)
{
    if (subset == nullptr)
        return APIERR_BADPARS;
    const HostModel::Subset& defaults = TheHost().project.layoutBook.subsetDefaults;
    // The name stays empty, as the defaults have none to give. The caller must fill it in before
    // passing the record to HostLayoutSubsetCreate, which refuses an empty name.
    ZeroFill(*subset);
    CopyText(GS::Utf8ToUtf16(defaults.ownPrefix), subset->ownPrefix);
    CopyText(GS::Utf8ToUtf16(defaults.customNumber), subset->customNumber);
    subset->numberingStyle = defaults.numberingStyle;
    subset->startAt = defaults.startAt;
    subset->continueNumbering = defaults.continueNumbering;
    subset->useUpperPrefix = defaults.useUpperPrefix;
    subset->addOwnPrefix = defaults.addOwnPrefix;
    subset->customNumbering = defaults.customNumbering;
    return NoError;
}

// A new subset item of the Layout Book under the parent, with its numbering.
GSErrCode HostLayoutSubsetCreate(API_Token, const API_SubSet* subset, const API_Guid* parentItem)
{
    if (subset == nullptr || !HostModel::IsKnownNumberingStyle(subset->numberingStyle))
        return APIERR_BADPARS;
    HostModel::NavigatorItem item;
    item.name = Utf8TextOf(subset->name);
    if (item.name.empty())
        return APIERR_BADPARS;
    // The parent is written straight into the new item. A refusal just drops the local item, as
    // nothing is in the project yet.
    if (const GSErrCode placed = LayoutBookParent(parentItem, item.parent); placed != NoError)
        return placed;
    HostModel::Subset taken;
    taken.ownPrefix = Utf8TextOf(subset->ownPrefix);
    taken.customNumber = Utf8TextOf(subset->customNumber);
    taken.numberingStyle = subset->numberingStyle;
    taken.startAt = subset->startAt;
    taken.continueNumbering = subset->continueNumbering;
    taken.useUpperPrefix = subset->useUpperPrefix;
    taken.addOwnPrefix = subset->addOwnPrefix;
    taken.customNumbering = subset->customNumbering;
    item.guid = GSGuid2APIGuid(GS::Guid::Generate());
    item.type = API_SubSetNavItem;
    item.map = API_LayoutMap;
    HostModel::Project& project = TheHost().project;
    // The guid ties the two halves together: the numbering is stored under it and the navigator
    // item carries it. It is read here before the item is moved into the navigator.
    project.layoutBook.subsets[item.guid] = std::move(taken);
    project.navigator.items.push_back(std::move(item));
    return NoError;
}

}  // namespace HostImplementation

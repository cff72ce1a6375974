/*
 * Reads and writes the project's Layout Book as JSON, checks its settings, and registers newly
 * created databases together with their navigator items. Entries go through EntryReader, which
 * leaves absent members at the value they already had, so defaults come from the object handed in.
 * Reading resolves identifiers against the project's databases and navigator, which must therefore
 * be filled beforehand, and assembles a local book that moves into the project once the whole has
 * passed.
 */
#include "model/LayoutBook.hpp"

#include "model/JsonText.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace HostModel {

namespace {

using Json = nlohmann::ordered_json;

// Optional members of one entry; a member of the wrong kind fails the entry.
class EntryReader {
public:
    // An entry that is no object fails from the start, which keeps Read from looking up members in
    // a list or plain value.
    explicit EntryReader(const Json& entry) : entry_(entry), ok_(entry.is_object()) {}

    bool Ok() const { return ok_; }

    void Number(const char* name, double& out) { Read(name, out, [](const Json& v) { return v.is_number(); }); }
    void Integer(const char* name, Int32& out)
    {
        // The library holds 2.0 as a floating-point number, so it fails here although its value is
        // whole; 3000000000 fails at the upper limit.
        Read(name, out, [](const Json& v) { return v.is_number_integer() && v.get<Int64>() >= std::numeric_limits<Int32>::min() && v.get<Int64>() <= std::numeric_limits<Int32>::max(); });
    }
    void Text(const char* name, std::string& out) { Read(name, out, [](const Json& v) { return v.is_string(); }); }
    void Boolean(const char* name, bool& out) { Read(name, out, [](const Json& v) { return v.is_boolean(); }); }

private:
    template <typename T, typename Check>
    void Read(const char* name, T& out, Check check)
    {
        // The first failure sticks: later reads do nothing, while members read before it keep
        // their new values. Callers therefore check Ok after the last read and give up the object
        // when it is false.
        if (!ok_ || !entry_.contains(name))
            return;
        const Json& value = entry_[name];
        if (!check(value)) {
            ok_ = false;
            return;
        }
        out = value.get<T>();
    }

    const Json& entry_;
    bool ok_;
};

bool ReadSubset(const Json& entry, Subset& subset)
{
    EntryReader reader(entry);
    reader.Text("ownPrefix", subset.ownPrefix);
    reader.Text("customNumber", subset.customNumber);
    // Read as a plain number and turned into the enumeration only after the range check; starting
    // from the present style keeps it when the member is absent.
    Int32 style = subset.numberingStyle;
    reader.Integer("numberingStyle", style);
    reader.Integer("startAt", subset.startAt);
    reader.Boolean("continueNumbering", subset.continueNumbering);
    reader.Boolean("useUpperPrefix", subset.useUpperPrefix);
    reader.Boolean("addOwnPrefix", subset.addOwnPrefix);
    reader.Boolean("customNumbering", subset.customNumbering);
    if (!reader.Ok() || !IsKnownNumberingStyle(style))
        return false;
    subset.numberingStyle = static_cast<API_NumberingStyle>(style);
    return true;
}

// The names must match those ReadSubset looks up, since it passes over unknown members without an
// error and would apply the default instead.
Json SubsetToJson(const Subset& subset)
{
    return {{"ownPrefix", subset.ownPrefix},
            {"customNumber", subset.customNumber},
            {"numberingStyle", static_cast<Int32>(subset.numberingStyle)},
            {"startAt", subset.startAt},
            {"continueNumbering", subset.continueNumbering},
            {"useUpperPrefix", subset.useUpperPrefix},
            {"addOwnPrefix", subset.addOwnPrefix},
            {"customNumbering", subset.customNumbering}};
}

bool ReadCustomData(const Json& entry, LayoutSettings& settings)
{
    if (!entry.contains("customData"))
        return true;
    const Json& list = entry["customData"];
    if (!list.is_array())
        return false;
    std::set<API_Guid> keys;
    for (const Json& field : list) {
        API_Guid key{};
        // Each test relies on the ones before it. insert answers false for a key already seen, so
        // a repeated key fails the list rather than one value silently winning.
        if (!field.is_object() || !field.contains("key") || !ReadGuidJsonText(field["key"], key) || !keys.insert(key).second ||
            !field.contains("value") || !field["value"].is_string())
            return false;
        settings.customData.emplace_back(key, field["value"].get<std::string>());
    }
    return true;
}

// The reason is a phrase without subject or full stop, which LayoutBookFromJson completes to, for
// example, "Layout settings 3 needs a "database"."
bool ReadLayout(const Json& entry, const Project& project, API_Guid& database, LayoutSettings& settings, std::string& why)
{
    if (!entry.is_object() || !entry.contains("database") || !ReadGuidJsonText(entry["database"], database)) {
        why = "needs a \"database\"";
        return false;
    }
    const Database* found = project.FindDatabase(database);
    if (found == nullptr || (found->type != WindowType::Layout && found->type != WindowType::MasterLayout)) {
        why = "names no layout or master layout of the project";
        return false;
    }
    if (entry.contains("master")) {
        // An identifier that does not read gives null without a search, and so fails in the same
        // way as an unknown master.
        const Database* master = ReadGuidJsonText(entry["master"], settings.master) ? project.FindDatabase(settings.master) : nullptr;
        if (found->type != WindowType::Layout || master == nullptr || master->type != WindowType::MasterLayout) {
            why = "names a master that is no master layout of the project, or is no layout";
            return false;
        }
    }
    EntryReader reader(entry);
    reader.Number("horizontalSize", settings.sizeX);
    reader.Number("verticalSize", settings.sizeY);
    reader.Number("leftMargin", settings.leftMargin);
    reader.Number("topMargin", settings.topMargin);
    reader.Number("rightMargin", settings.rightMargin);
    reader.Number("bottomMargin", settings.bottomMargin);
    reader.Text("customLayoutNumber", settings.customLayoutNumber);
    reader.Boolean("customLayoutNumbering", settings.customLayoutNumbering);
    reader.Boolean("doNotIncludeInNumbering", settings.doNotIncludeInNumbering);
    reader.Boolean("displayMasterLayoutBelow", settings.showMasterBelow);
    // Usability is tested on the merged result, so sizes and margins left at their defaults are
    // checked along with those the entry gives.
    if (!reader.Ok() || !ReadCustomData(entry, settings) || !AreUsableLayoutSettings(settings)) {
        why = "has a member of the wrong kind, custom data of repeated or no keys, or a size or margin that is not usable";
        return false;
    }
    return true;
}

Json LayoutToJson(const API_Guid& database, const LayoutSettings& settings)
{
    Json out = {{"database", GuidJsonText(database)}};
    // The null identifier is left out because ReadGuidJsonText refuses it: once written, it would
    // make the entry fail on the next reading.
    if (settings.master != APINULLGuid)
        out["master"] = GuidJsonText(settings.master);
    out["horizontalSize"] = settings.sizeX;
    out["verticalSize"] = settings.sizeY;
    out["leftMargin"] = settings.leftMargin;
    out["topMargin"] = settings.topMargin;
    out["rightMargin"] = settings.rightMargin;
    out["bottomMargin"] = settings.bottomMargin;
    out["customLayoutNumber"] = settings.customLayoutNumber;
    out["customLayoutNumbering"] = settings.customLayoutNumbering;
    out["doNotIncludeInNumbering"] = settings.doNotIncludeInNumbering;
    out["displayMasterLayoutBelow"] = settings.showMasterBelow;
    Json fields = Json::array();
    for (const auto& [key, value] : settings.customData)
        fields.push_back({{"key", GuidJsonText(key)}, {"value", value}});
    out["customData"] = fields;
    return out;
}

// Takes the first match in the order of the navigator's items, looking at the layout map alone;
// the null identifier means there is none.
API_Guid FirstItemOfType(const Project& project, API_NavigatorItemTypeID type)
{
    for (const NavigatorItem& item : project.navigator.items)
        if (item.map == API_LayoutMap && item.type == type)
            return item.guid;
    return APINULLGuid;
}

}  // namespace

bool AreUsableLayoutSettings(const LayoutSettings& s)
{
    // A margin may be zero while a size must be above it; the finite tests turn away NaN and
    // infinity.
    const auto margin = [](double value) { return std::isfinite(value) && value >= 0.0; };
    return std::isfinite(s.sizeX) && std::isfinite(s.sizeY) && s.sizeX > 0.0 && s.sizeY > 0.0 && margin(s.leftMargin) &&
           margin(s.topMargin) && margin(s.rightMargin) && margin(s.bottomMargin);
}

// Compares with the two ends only, both included, so a style added after API_NS_noID is refused
// until the upper bound moves.
bool IsKnownNumberingStyle(Int32 style)
{
    return style >= API_NS_Undefined && style <= API_NS_noID;
}

LayoutSettings LayoutBook::SettingsOf(const API_Guid& database) const
{
    // The index operator would add an entry for an unknown database; find lets it yield default
    // settings instead. The result is a copy, so changing it does not reach the book.
    const auto found = settings.find(database);
    return found == settings.end() ? LayoutSettings{} : found->second;
}

API_Guid DefaultLayoutBookParent(const Project& project)
{
    return FirstItemOfType(project, API_BookNavItem);
}

// The parent counts for layouts only: a master layout goes under the first master folder item, and
// the remaining types keep the item's default parent.
API_Guid AddCreatedDatabase(Project& project, const Database& database, const LayoutSettings& settings, const API_Guid& parent)
{
    NavigatorItem item;
    item.name = database.name;
    item.id = database.referenceId;
    // Only the two layout cases change the map, and the test after the switch relies on it to tell
    // which databases have settings to store.
    item.map = API_ProjectMap;
    switch (database.type) {
        case WindowType::Detail: item.type = API_DetailDrawingNavItem; break;
        case WindowType::Worksheet: item.type = API_WorksheetDrawingNavItem; break;
        case WindowType::Document3D: item.type = API_DocumentFrom3DNavItem; break;
        case WindowType::Layout:
            item.type = API_LayoutNavItem;
            item.map = API_LayoutMap;
            // A null parent selects the first book item, and the result stays null when the
            // navigator has none.
            item.parent = parent != APINULLGuid ? parent : DefaultLayoutBookParent(project);
            break;
        case WindowType::MasterLayout:
            item.type = API_MasterLayoutNavItem;
            item.map = API_LayoutMap;
            item.parent = FirstItemOfType(project, API_MasterFolderNavItem);
            break;
        default: item.type = API_UndefinedNavItem; break;
    }
    if (item.map == API_LayoutMap) {
        LayoutSettings kept = settings;
        // ReadLayout refuses a master on anything but a layout, so one kept here would make the
        // saved entry unreadable. Clearing it in a copy leaves the caller's settings alone.
        if (database.type == WindowType::MasterLayout)
            kept.master = APINULLGuid;
        project.layoutBook.settings[database.guid] = std::move(kept);
    }
    return AddDatabaseWithItem(project, database, std::move(item));
}

bool LayoutBookFromJson(const Json& document, Project& project, std::string& error)
{
    // The old book goes first, so a document without one leaves an empty book, and so does a
    // failed reading.
    project.layoutBook = LayoutBook();
    if (!document.contains("layoutBook"))
        return true;
    const Json& book = document["layoutBook"];
    // Answers a copy, or an empty list for an absent name, so leaving out either list is no error.
    const auto listOf = [&book](const char* name) { return book.contains(name) ? book[name] : Json::array(); };
    if (!book.is_object() || !listOf("layouts").is_array() || !listOf("subsets").is_array()) {
        error = "The project's \"layoutBook\" must be an object with the lists \"layouts\" and \"subsets\".";
        return false;
    }
    // The defaults must be read before the subsets, each of which starts as a copy of them: with
    // "startAt" 5 there, a subset without that member gets 5 too.
    LayoutBook result;
    // A subset of the file takes the defaults for what it leaves out.
    if (book.contains("subsetDefaults") && !ReadSubset(book["subsetDefaults"], result.subsetDefaults)) {
        error = "The Layout Book's \"subsetDefaults\" has a member that is not usable.";
        return false;
    }
    std::size_t number = 0;
    for (const Json& entry : listOf("layouts")) {
        const std::string where = "Layout settings " + std::to_string(++number);
        API_Guid database{};
        LayoutSettings settings;
        std::string why;
        if (!ReadLayout(entry, project, database, settings, why)) {
            error = where + " " + why + ".";
            return false;
        }
        // emplace adds nothing for a database already present and answers false, which exposes the
        // repetition.
        if (!result.settings.emplace(database, std::move(settings)).second) {
            error = where + " repeats the database of other settings.";
            return false;
        }
    }
    number = 0;
    for (const Json& entry : listOf("subsets")) {
        const std::string where = "Subset " + std::to_string(++number);
        API_Guid itemGuid{};
        // A missing, malformed or unknown identifier ends as null here, so all three share the
        // message below.
        const NavigatorItem* item = entry.is_object() && entry.contains("navigatorItem") && ReadGuidJsonText(entry["navigatorItem"], itemGuid)
                                        ? project.navigator.Find(itemGuid)
                                        : nullptr;
        Subset subset = result.subsetDefaults;
        // The order matters: the item is tested for null before its type is read, and ReadSubset
        // fills the subset before emplace moves it away.
        if (item == nullptr || item->type != API_SubSetNavItem || !ReadSubset(entry, subset) ||
            !result.subsets.emplace(itemGuid, std::move(subset)).second) {
            error = where + " names no subset item of the navigator, repeats one, or has a member that is not usable.";
            return false;
        }
    }
    project.layoutBook = std::move(result);
    return true;
}

void LayoutBookToJson(const LayoutBook& book, Json& document)
{
    Json layouts = Json::array();
    for (const auto& [database, settings] : book.settings)
        layouts.push_back(LayoutToJson(database, settings));
    Json subsets = Json::array();
    for (const auto& [item, subset] : book.subsets) {
        Json out = {{"navigatorItem", GuidJsonText(item)}};
        // Merging after the identifier keeps that first in the entry; ReadSubset ignores it on the
        // way back.
        out.update(SubsetToJson(subset));
        subsets.push_back(std::move(out));
    }
    // Replaces a "layoutBook" the document already had, and writes both lists even when they are
    // empty.
    document["layoutBook"] = {{"layouts", layouts}, {"subsets", subsets}, {"subsetDefaults", SubsetToJson(book.subsetDefaults)}};
}

}  // namespace HostModel

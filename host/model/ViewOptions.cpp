/*
 * Reads and writes the project's view options as JSON, from the active layer combination to the
 * window zooms. ViewOptionsFromJson fills a ViewOptions of its own and moves it into the project
 * once all readers have succeeded. List items go through an ItemReader, which keeps the first
 * problem and turns later reads into no-ops, so callers can read several members and then check Ok
 * once. Later lists refer to earlier ones: sets come before options, options before combinations,
 * and combinations before model views.
 */
#include "model/ViewOptions.hpp"

#include "model/Project.hpp"

#include <algorithm>
#include <set>

namespace HostModel {

namespace {

using Json = nlohmann::ordered_json;

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// Reads the members of one item of a list; the first problem becomes the error.
class ItemReader {
public:
    // Holds references to the item and the error text, so a reader must not outlive either. The
    // where text is the subject of the message, as in: Model view 3 needs the text "name".
    ItemReader(const Json& item, std::string where, std::string& error) : item_(item), where_(std::move(where)), error_(error)
    {
        if (!item_.is_object())
            Fail("is not an object");
    }

    bool Ok() const { return ok_; }

    // A required member. When Text has already failed, the conversion is skipped and APINULLGuid
    // comes back, so the result means something just while Ok is true.
    API_Guid Guid(const char* name)
    {
        const std::string text = Text(name);
        GS::Guid guid;
        if (ok_ && !guid.ConvertFromString(text.c_str()))
            Fail(std::string("has an unreadable \"") + name + "\"");
        return ok_ ? GSGuid2APIGuid(guid) : APINULLGuid;
    }

    std::string Text(const char* name)
    {
        if (!ok_)
            return {};
        const auto found = item_.find(name);
        // The comma runs Fail first and then yields the empty text to return. Text that is present
        // but empty is accepted.
        if (found == item_.end() || !found->is_string())
            return Fail(std::string("needs the text \"") + name + "\""), std::string();
        return found->get<std::string>();
    }

    // An optional member: left out, it gives an empty list and the reader stays Ok. When an
    // identifier is bad, the ones before it are still returned, so Ok decides whether the list may
    // be used.
    std::vector<API_Guid> Guids(const char* name)
    {
        std::vector<API_Guid> guids;
        if (!ok_ || !item_.contains(name))
            return guids;
        const Json& list = item_[name];
        if (!list.is_array())
            return Fail(std::string("has a \"") + name + "\" that is not a list"), guids;
        for (const Json& text : list) {
            GS::Guid guid;
            if (!text.is_string() || !guid.ConvertFromString(text.get<std::string>().c_str()))
                return Fail(std::string("has an unreadable identifier in \"") + name + "\""), guids;
            guids.push_back(GSGuid2APIGuid(guid));
        }
        return guids;
    }

    // Null means either that the member is missing or that the reader has failed; callers tell the
    // two apart through Ok. The pointer leads into the item's JSON and is valid as long as that
    // is.
    const Json* List(const char* name)
    {
        if (!ok_ || !item_.contains(name))
            return nullptr;
        if (!item_[name].is_array())
            return Fail(std::string("has a \"") + name + "\" that is not a list"), nullptr;
        return &item_[name];
    }

    void Fail(const std::string& what)
    {
        // Only the first failure writes the text. Follow-up checks that fail because of it
        // therefore cannot hide the real cause.
        if (ok_)
            error_ = where_ + " " + what + ".";
        ok_ = false;
    }

private:
    const Json& item_;
    std::string where_;
    std::string& error_;
    bool ok_ = true;
};

// False when the member is there but no list; list stays null when the member is missing.
bool TopList(const Json& document, const char* name, const Json*& list, std::string& error)
{
    list = nullptr;
    if (!document.contains(name))
        return true;
    if (!document[name].is_array()) {
        error = std::string("The project's \"") + name + "\" is not a list.";
        return false;
    }
    list = &document[name];
    return true;
}

// A missing list is no error and leaves items as they are. Identifiers must be unique within the
// list, while names may repeat.
bool ReadNamedItems(const Json& document, const char* member, const char* what, std::vector<NamedItem>& items, std::string& error)
{
    const Json* list = nullptr;
    if (!TopList(document, member, list, error))
        return false;
    if (list == nullptr)
        return true;
    std::set<API_Guid> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        ItemReader reader((*list)[i], std::string(what) + " " + std::to_string(i + 1), error);
        NamedItem item;
        item.guid = reader.Guid("guid");
        item.name = reader.Text("name");
        // Ok is tested first so that the null identifier of a failed read is not recorded as seen.
        // insert reports false in second when the identifier was already there.
        if (reader.Ok() && !seen.insert(item.guid).second)
            reader.Fail("repeats an identifier");
        if (!reader.Ok())
            return false;
        items.push_back(std::move(item));
    }
    return true;
}

Json NamedItemsJson(const std::vector<NamedItem>& items)
{
    Json out = Json::array();
    for (const NamedItem& item : items)
        out.push_back({{"guid", GuidText(item.guid)}, {"name", item.name}});
    return out;
}

// One design option of the list "where" names; its owner set is the member "set", or ownerSet
// when the option is listed inside its set.
bool ReadDesignOption(const Json& item, const std::string& where, const API_Guid* ownerSet, ViewOptions& options, std::string& error)
{
    ItemReader reader(item, where, error);
    DesignOption option;
    option.guid = reader.Guid("guid");
    option.name = reader.Text("name");
    option.id = reader.Text("id");
    // An option nested in its set takes the set's identifier from the caller, and a "set" member
    // of its own is not read.
    option.ownerSet = ownerSet != nullptr ? *ownerSet : reader.Guid("set");
    // The owner is looked up in what has been read so far, so the set must already be in
    // options.designOptionSets when this is called.
    if (reader.Ok() && options.FindDesignOptionSet(option.ownerSet) == nullptr)
        reader.Fail("belongs to a set the project does not have");
    // The search covers the options of all sets, so an identifier may not return in another set
    // either.
    if (reader.Ok() && options.FindDesignOption(option.guid) != nullptr)
        reader.Fail("repeats an identifier");
    if (reader.Ok())
        options.designOptions.push_back(std::move(option));
    return reader.Ok();
}

bool ReadDesignOptions(const Json& document, Project& project, ViewOptions& options, std::string& error)
{
    if (!document.contains("designOptions"))
        return true;
    // One reader covers the whole object. If one of its members is not a list, top stays failed,
    // the later List calls give null and the final return reports it.
    ItemReader top(document["designOptions"], "The project's design options", error);
    if (const Json* sets = top.List("sets")) {
        for (std::size_t i = 0; i < sets->size(); ++i) {
            const std::string where = "Design option set " + std::to_string(i + 1);
            ItemReader reader((*sets)[i], where, error);
            DesignOptionSet set;
            set.guid = reader.Guid("guid");
            set.name = reader.Text("name");
            if (reader.Ok() && options.FindDesignOptionSet(set.guid) != nullptr)
                reader.Fail("repeats an identifier");
            if (!reader.Ok())
                return false;
            // Stored before its nested options are read, because ReadDesignOption looks the set
            // up. It is copied, not moved, since set is still used below for its identifier.
            options.designOptionSets.push_back(set);
            // Project files written before options were listed on their own keep them in their set.
            if (const Json* nested = reader.List("options")) {
                for (std::size_t j = 0; j < nested->size(); ++j)
                    if (!ReadDesignOption((*nested)[j], where + ", option " + std::to_string(j + 1), &set.guid, options, error))
                        return false;
            }
            // List gives null both for a missing "options" and for one that is not a list; this
            // check catches the second case.
            if (!reader.Ok())
                return false;
        }
    }
    // Read after the sets, since each option here names its set. Nested and separately listed
    // options may both be present, but an identifier found in both places is refused as a repeat.
    if (const Json* list = top.List("options")) {
        for (std::size_t i = 0; i < list->size(); ++i)
            if (!ReadDesignOption((*list)[i], "Design option " + std::to_string(i + 1), nullptr, options, error))
                return false;
    }
    if (const Json* combinations = top.List("combinations")) {
        for (std::size_t i = 0; i < combinations->size(); ++i) {
            ItemReader reader((*combinations)[i], "Design option combination " + std::to_string(i + 1), error);
            DesignOptionCombination combination;
            combination.guid = reader.Guid("guid");
            combination.name = reader.Text("name");
            combination.activeOptions = reader.Guids("activeOptions");
            // A combination may name just options already read, unlike the element links below.
            // The Ok test skips the lookup once the reader has failed, for instance on a partly
            // read list.
            for (const API_Guid& active : combination.activeOptions)
                if (reader.Ok() && options.FindDesignOption(active) == nullptr)
                    reader.Fail("makes active a design option the project does not have");
            if (reader.Ok() && options.FindCombination(combination.guid) != nullptr)
                reader.Fail("repeats an identifier");
            if (!reader.Ok())
                return false;
            options.designOptionCombinations.push_back(std::move(combination));
        }
    }
    // An element may name an option the project no longer has: it shows a missing design option.
    // An element the project lacks is dropped, as by its deletion.
    if (const Json* elements = top.List("elements")) {
        std::set<API_Guid> seen;
        for (std::size_t i = 0; i < elements->size(); ++i) {
            ItemReader reader((*elements)[i], "Element of a design option " + std::to_string(i + 1), error);
            const API_Guid element = reader.Guid("element");
            const API_Guid option = reader.Guid("option");
            // Checked before the element is looked up in the project, so two entries for the same
            // element fail the read even when that element is gone and both would have been
            // dropped.
            if (reader.Ok() && !seen.insert(element).second)
                reader.Fail("repeats an element");
            if (!reader.Ok())
                return false;
            if (project.elements.Contains(element))
                options.elementDesignOptions.emplace(element, option);
        }
    }
    return top.Ok();
}

bool ReadModelViews(const Json& document, ViewOptions& options, std::string& error)
{
    const Json* views = nullptr;
    if (!TopList(document, "modelViews", views, error))
        return false;
    if (views == nullptr)
        return true;
    for (std::size_t i = 0; i < views->size(); ++i) {
        ItemReader reader((*views)[i], "Model view " + std::to_string(i + 1), error);
        ModelView view;
        view.navigatorItem = reader.Guid("navigatorItemId");
        view.name = reader.Text("name");
        // The presence of the member is what tells the two cases apart; without it mainModelOnly
        // keeps the value a new ModelView starts with. A null or otherwise unreadable identifier
        // is an error and does not mean the main model.
        if (reader.Ok() && (*views)[i].contains("designOptionCombination")) {
            view.mainModelOnly = false;
            view.combination = reader.Guid("designOptionCombination");
            if (reader.Ok() && options.FindCombination(view.combination) == nullptr)
                reader.Fail("shows a design option combination the project does not have");
        }
        if (reader.Ok() && (*views)[i].contains("viewSettings")) {
            std::string problem;
            // The problem text has to read as the end of a sentence, since it follows: Model view
            // 2 has "viewSettings" that.
            if (!ViewSettingsFromJson((*views)[i]["viewSettings"], view.settings, problem))
                reader.Fail("has \"viewSettings\" that " + problem);
        }
        // One view per navigator item, because FindView returns the first match and would not
        // reach a second one.
        if (reader.Ok() && options.FindView(view.navigatorItem) != nullptr)
            reader.Fail("repeats a navigator item");
        if (!reader.Ok())
            return false;
        options.modelViews.push_back(std::move(view));
    }
    return true;
}

bool ReadModelViewOptionSets(const Json& document, ViewOptions& options, std::string& error)
{
    const Json* list = nullptr;
    if (!TopList(document, "modelViewOptions", list, error))
        return false;
    // list is null when the member is missing, and the loop then does not run. The names keep
    // their file order and are not checked for repeats.
    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i) {
        ItemReader reader((*list)[i], "Model view options " + std::to_string(i + 1), error);
        std::string name = reader.Text("name");
        if (!reader.Ok())
            return false;
        options.modelViewOptionSets.push_back(std::move(name));
    }
    return true;
}

bool ReadWindowZooms(const Json& document, const Project& project, ViewOptions& options, std::string& error)
{
    const Json* list = nullptr;
    if (!TopList(document, "windowZooms", list, error))
        return false;
    for (std::size_t i = 0; list != nullptr && i < list->size(); ++i) {
        ItemReader reader((*list)[i], "Window zoom " + std::to_string(i + 1), error);
        const API_Guid database = reader.Guid("database");
        WindowZoom zoom;
        std::string problem;
        if (reader.Ok() && project.FindDatabase(database) == nullptr)
            reader.Fail("names a database the project does not have");
        // The zoom's members sit beside "database" in the same object, so the whole item is passed
        // on. The problem text directly follows the subject, as in: Window zoom 1, then the
        // problem.
        if (reader.Ok() && !WindowZoomFromJson((*list)[i], zoom, problem))
            reader.Fail(problem);
        // emplace does not overwrite an existing entry; its false result is how a second zoom for
        // the same database is noticed.
        if (reader.Ok() && !options.windowZooms.emplace(database, zoom).second)
            reader.Fail("repeats a database");
        if (!reader.Ok())
            return false;
    }
    return true;
}

}  // namespace

const NamedItem* ViewOptions::FindRenovationFilter(const API_Guid& guid) const
{
    for (const NamedItem& filter : renovationFilters)
        if (filter.guid == guid)
            return &filter;
    return nullptr;
}

const DesignOptionSet* ViewOptions::FindDesignOptionSet(const API_Guid& guid) const
{
    for (const DesignOptionSet& set : designOptionSets)
        if (set.guid == guid)
            return &set;
    return nullptr;
}

// Looks the option up through an index from identifier to position, which is brought up to date on
// each call. The index is written although the method is const, so simultaneous lookups from
// several threads need a lock around them.
const DesignOption* ViewOptions::FindDesignOption(const API_Guid& guid) const
{
    // designOptionsPositioned counts the options already entered. Fewer options than that means
    // some were removed and positions may have shifted, so the index is built again from the
    // start.
    if (designOptionsPositioned > designOptions.size()) {
        designOptionPositions.clear();
        designOptionsPositioned = 0;
    }
    // Enters just what was added since the last call: with 3 entered and 5 in the vector,
    // positions 3 and 4 are added.
    for (; designOptionsPositioned < designOptions.size(); ++designOptionsPositioned)
        designOptionPositions.emplace(designOptions[designOptionsPositioned].guid, designOptionsPositioned);  // the first of a repeated one
    // The count does not reveal each change: removing one option and adding another leaves it the
    // same. The position is therefore used only if it is in range and the option there still has
    // this identifier.
    if (const auto found = designOptionPositions.find(guid);
        found != designOptionPositions.end() && found->second < designOptions.size() && designOptions[found->second].guid == guid)
        return &designOptions[found->second];
    // Reached when the index has no entry or an outdated one. An unknown identifier thus costs a
    // walk over all options before null is returned.
    for (const DesignOption& option : designOptions)
        if (option.guid == guid)
            return &option;
    return nullptr;
}

DesignOption* ViewOptions::FindDesignOption(const API_Guid& guid)
{
    // The cast to const picks the overload above; without it this method would call itself. The
    // options are not const here, so handing out a changeable pointer is allowed.
    return const_cast<DesignOption*>(static_cast<const ViewOptions*>(this)->FindDesignOption(guid));
}

const DesignOptionCombination* ViewOptions::FindCombination(const API_Guid& guid) const
{
    for (const DesignOptionCombination& combination : designOptionCombinations)
        if (combination.guid == guid)
            return &combination;
    return nullptr;
}

DesignOptionCombination* ViewOptions::FindCombination(const API_Guid& guid)
{
    return const_cast<DesignOptionCombination*>(static_cast<const ViewOptions*>(this)->FindCombination(guid));
}

ModelView* ViewOptions::FindView(const API_Guid& navigatorItem)
{
    for (ModelView& view : modelViews)
        if (view.navigatorItem == navigatorItem)
            return &view;
    return nullptr;
}

// Needs the project's attributes, elements and databases already read, since the file's references
// are checked against them. On false the project's previous view options remain in place.
bool ViewOptionsFromJson(const Json& document, Project& project, std::string& error)
{
    ViewOptions options;
    if (document.contains("activeLayerCombination")) {
        const Json& index = document["activeLayerCombination"];
        // Index 0 is accepted without a lookup; other indices must name an existing layer
        // combination. The upper limit is tested before the cast to API_AttributeIndex, so a
        // larger number cannot wrap onto a valid index.
        if (!index.is_number_integer() || index.get<Int64>() < 0 || index.get<Int64>() > INT32_MAX ||
            (index.get<Int64>() != 0 && project.attributes.Find(API_LayerCombID, static_cast<API_AttributeIndex>(index.get<Int64>())) == nullptr)) {
            error = "The project's \"activeLayerCombination\" names no layer combination of the project.";
            return false;
        }
        options.activeLayerCombination = static_cast<API_AttributeIndex>(index.get<Int64>());
    }
    if (!ReadNamedItems(document, "graphicOverrideCombinations", "Graphic override combination", options.overrideCombinations, error) ||
        !ReadNamedItems(document, "renovationFilters", "Renovation filter", options.renovationFilters, error))
        return false;
    if (document.contains("activeRenovationFilter")) {
        GS::Guid guid;
        const Json& active = document["activeRenovationFilter"];
        // The tests run from left to right: text, then a readable identifier, then a filter from
        // the list read just above. That is why the filters are read first.
        if (!active.is_string() || !guid.ConvertFromString(active.get<std::string>().c_str()) ||
            options.FindRenovationFilter(GSGuid2APIGuid(guid)) == nullptr) {
            error = "The project's \"activeRenovationFilter\" names no renovation filter of the project.";
            return false;
        }
        options.activeRenovationFilter = GSGuid2APIGuid(guid);
    } else if (!options.renovationFilters.empty()) {
        // A file that names no active filter gets the first one of its list; with no filters at
        // all, the active identifier keeps its initial value.
        options.activeRenovationFilter = options.renovationFilters.front().guid;
    }
    // Design options go first because model views look up their combinations. The chain stops at
    // the first failure, so error holds that reader's message.
    if (!ReadDesignOptions(document, project, options, error) || !ReadModelViews(document, options, error) ||
        !ReadModelViewOptionSets(document, options, error) || !ReadWindowZooms(document, project, options, error))
        return false;
    project.viewOptions = std::move(options);
    return true;
}

void ViewOptionsToJson(const Project& project, Json& document)
{
    const ViewOptions& options = project.viewOptions;
    document["activeLayerCombination"] = options.activeLayerCombination;
    document["graphicOverrideCombinations"] = NamedItemsJson(options.overrideCombinations);
    document["renovationFilters"] = NamedItemsJson(options.renovationFilters);
    // Written just when the filter exists, because ViewOptionsFromJson rejects an identifier it
    // cannot find. Left out, it makes the next load fall back to the first filter.
    if (options.FindRenovationFilter(options.activeRenovationFilter) != nullptr)
        document["activeRenovationFilter"] = GuidText(options.activeRenovationFilter);
    Json sets = Json::array();
    for (const DesignOptionSet& set : options.designOptionSets)
        sets.push_back({{"guid", GuidText(set.guid)}, {"name", set.name}});
    Json list = Json::array();
    // Options are written as one list that names their sets, not nested in them, so their order
    // across sets is kept.
    for (const DesignOption& option : options.designOptions)
        list.push_back({{"guid", GuidText(option.guid)}, {"name", option.name}, {"id", option.id}, {"set", GuidText(option.ownerSet)}});
    Json combinations = Json::array();
    for (const DesignOptionCombination& combination : options.designOptionCombinations) {
        Json active = Json::array();
        for (const API_Guid& guid : combination.activeOptions)
            active.push_back(GuidText(guid));
        combinations.push_back({{"guid", GuidText(combination.guid)}, {"name", combination.name}, {"activeOptions", active}});
    }
    Json elements = Json::array();
    if (!options.elementDesignOptions.empty()) {
        // Walks the project's elements and not the links, so the output follows element order and
        // links of elements no longer in the project are not saved. The test above spares this
        // walk when there are no links.
        for (const Element& element : project.elements.All()) {
            const auto linked = options.elementDesignOptions.find(element.record.header.guid);
            if (linked != options.elementDesignOptions.end())
                elements.push_back({{"element", GuidText(linked->first)}, {"option", GuidText(linked->second)}});
        }
    }
    document["designOptions"] = {{"sets", sets}, {"options", list}, {"combinations", combinations}, {"elements", elements}};
    Json views = Json::array();
    for (const ModelView& view : options.modelViews) {
        Json item = {{"navigatorItemId", GuidText(view.navigatorItem)}, {"name", view.name}};
        // Leaving the member out is how the main model alone is recorded; ReadModelViews takes its
        // presence as the sign of a combination.
        if (!view.mainModelOnly)
            item["designOptionCombination"] = GuidText(view.combination);
        item["viewSettings"] = ViewSettingsToJson(view.settings);
        views.push_back(item);
    }
    document["modelViews"] = views;
    Json optionSets = Json::array();
    // Each name is wrapped in an object, since ReadModelViewOptionSets reads its items through
    // ItemReader, which refuses plain text.
    for (const std::string& name : options.modelViewOptionSets)
        optionSets.push_back({{"name", name}});
    document["modelViewOptions"] = optionSets;
    Json zooms = Json::array();
    for (const auto& [database, zoom] : options.windowZooms) {
        Json item = {{"database", GuidText(database)}};
        // update merges the zoom's members into the item beside "database", giving the flat shape
        // ReadWindowZooms expects. A zoom member called "database" would overwrite the identifier.
        item.update(WindowZoomToJson(zoom));
        zooms.push_back(item);
    }
    document["windowZooms"] = zooms;
}

}  // namespace HostModel

/*
 * Reads a whole project from JSON, writes it back, and finds databases and elements in it. Reading
 * goes through ProjectFromJson to ReadProject, which fills a local project section by section and
 * moves it out after the last check, so a refused file leaves the caller's project as it was. The
 * order of the sections matters, since later ones are checked against or completed from earlier
 * ones. Failures travel as false with an error text. Writing goes from ProjectToJson through
 * ProjectFileText to the file, under the member names the reader looks for.
 */
#include "model/Project.hpp"

#include "IO/WholeFile.hpp"
#include "model/JsonText.hpp"
#include "IO/NativeFiles.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

extern "C" {
// The sample's JSON text lies between these two symbols. They serve as the two ends of a range, so
// the text needs no terminating zero.
extern const char ombravo_sample_project_begin[];
extern const char ombravo_sample_project_end[];
}

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

struct WindowTypeEntry {
    WindowType type;
    const char* name;
};

// WindowTypeName and WindowTypeFromName both search this table, so one row serves writing and
// reading. The names stand in project files: renaming one makes ReadProject refuse files that hold
// the former name.
constexpr WindowTypeEntry kWindowTypes[] = {
    {WindowType::FloorPlan, "FloorPlan"},
    {WindowType::Section, "Section"},
    {WindowType::Detail, "Detail"},
    {WindowType::Model3D, "3DModel"},
    {WindowType::Layout, "Layout"},
    {WindowType::Drawing, "Drawing"},
    {WindowType::MasterLayout, "MasterLayout"},
    {WindowType::Elevation, "Elevation"},
    {WindowType::InteriorElevation, "InteriorElevation"},
    {WindowType::Worksheet, "Worksheet"},
    {WindowType::Document3D, "Document3D"},
};

// Reads the members of one record; a missing or mistyped member becomes the error.
class RecordReader {
public:
    // The record and the error text are held by reference and must outlive the reader; the
    // description is taken by value, because callers build it on the spot. A record that is no
    // object fails at once, and the reads after that give only placeholder values.
    RecordReader(const Json& record, std::string where, std::string& error)
        : record_(record), where_(std::move(where)), error_(error)
    {
        if (!record_.is_object())
            Fail("is not an object");
    }

    // Callers read several members in a row and ask once at the end, since reads after a failure
    // do no harm. When this is false, the values read must not be used.
    bool Ok() const { return ok_; }

    // A null fallback makes the member required; a given one, even an empty text, makes it
    // optional. The fallback replaces only an absent member, so a number in the place of a text
    // still fails.
    std::string Text(const char* name, const char* fallback = nullptr)
    {
        const Json* member = Find(name, fallback != nullptr);
        if (member == nullptr)
            return fallback != nullptr ? fallback : "";
        // The comma operator records the failure and still gives the return a value of the right
        // type. The other readers below use the same form.
        if (!member->is_string())
            return Fail(std::string("member \"") + name + "\" is not a text"), "";
        return member->get<std::string>();
    }

    // The fallback is a std::optional because 0 is a useful fallback and could not also mean
    // "required": an absent "altitude" reads as 0, while an absent "level" is an error.
    double Number(const char* name, std::optional<double> fallback = std::nullopt)
    {
        const Json* member = Find(name, fallback.has_value());
        if (member == nullptr)
            return fallback.value_or(0.0);
        if (!member->is_number())
            return Fail(std::string("member \"") + name + "\" is not a number"), 0.0;
        return member->get<double>();
    }

    // As with Number, no fallback means the member is required. A value written as 3.0 is refused,
    // because the JSON library keeps it as a floating-point number.
    Int64 Integer(const char* name, std::optional<Int64> fallback = std::nullopt)
    {
        const Json* member = Find(name, fallback.has_value());
        if (member == nullptr)
            return fallback.value_or(0);
        if (!member->is_number_integer())
            return Fail(std::string("member \"") + name + "\" is not an integer"), 0;
        return member->get<Int64>();
    }

    // The fallback is not optional here, so an absent boolean is never an error.
    bool Boolean(const char* name, bool fallback)
    {
        const Json* member = Find(name, true);
        if (member == nullptr)
            return fallback;
        if (!member->is_boolean())
            return Fail(std::string("member \"") + name + "\" is not a boolean"), false;
        return member->get<bool>();
    }

    // An optional identifier is read with an empty fallback, so an absent member and an empty text
    // both give APINULLGuid. A failure inside Text must end the function here, or its placeholder
    // would go on to the conversion.
    API_Guid Guid(const char* name, bool optional = false)
    {
        const std::string text = Text(name, optional ? "" : nullptr);
        if (!ok_ || (optional && text.empty()))
            return APINULLGuid;
        GS::Guid guid;
        if (!guid.ConvertFromString(text.c_str()))
            Fail(std::string("member \"") + name + "\" is not an identifier");
        return GSGuid2APIGuid(guid);
    }

    // Null has two meanings: the member is absent, which is allowed, or it is no array, which has
    // failed the reader. Only Ok tells them apart, so a caller has to test it at some point. An
    // empty array is not null.
    const Json* Array(const char* name)
    {
        const Json* member = Find(name, true);
        if (member != nullptr && !member->is_array())
            return Fail(std::string("member \"") + name + "\" is not an array"), nullptr;
        return member;
    }

private:
    // Every typed read comes through here, which is what makes a failure final: once ok_ is false
    // nothing is found, so no later type test runs.
    const Json* Find(const char* name, bool optional)
    {
        if (!ok_)
            return nullptr;
        auto found = record_.find(name);
        if (found == record_.end()) {
            if (!optional)
                Fail(std::string("lacks the member \"") + name + "\"");
            return nullptr;
        }
        return &*found;
    }

    // Keeps the first failure and ignores later ones. The parts join into one sentence: the
    // description "Story 2" and the text about an absent "index" give: Story 2 lacks the member
    // "index".
    void Fail(const std::string& what)
    {
        if (ok_)
            error_ = where_ + " " + what + ".";
        ok_ = false;
    }

    const Json& record_;
    std::string where_;
    std::string& error_;
    bool ok_ = true;
};

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// Story indices and floor ids are unique; a story without a floor id (0) gets the next free
// one, in file order, so that every story keeps one of its own.
bool StoryNumbersAreValid(std::vector<Story>& stories, std::string& error)
{
    std::set<Int16> indices;
    std::set<Int16> floorIds;
    for (const Story& story : stories) {
        // A set's insert reports in its second value whether the number was new, so one step both
        // records it and finds a duplicate. Floor id 0 means "none given" and may therefore
        // repeat.
        if (!indices.insert(story.index).second) {
            error = "Two stories have the index " + std::to_string(story.index) + ".";
            return false;
        }
        if (story.floorId != 0 && !floorIds.insert(story.floorId).second) {
            error = "Two stories have the floor id " + std::to_string(story.floorId) + ".";
            return false;
        }
    }
    // The set is sorted, so rbegin is the highest id in use, and counting on from there cannot
    // meet a given one. Floor ids 3, 0, 7, 0 give a start of 8 and become 3, 8, 7, 9; gaps such as
    // 4 are not filled. Stories without any ids become 1, 2, 3.
    Int16 next = floorIds.empty() ? 1 : static_cast<Int16>(*floorIds.rbegin() + 1);
    for (Story& story : stories)
        if (story.floorId == 0)
            story.floorId = next++;
    return true;
}

// The groups, relations and solid links between the elements just read. An element's group
// is the one whose members name it; an element of the file that names another is refused.
bool ElementModelFromJson(const Json& document, Project& project, std::string& error)
{
    ElementStore& store = project.elements;
    const auto isElement = [&store](const API_Guid& guid) { return store.Contains(guid); };
    const auto typeOf = [&store](const API_Guid& guid) {
        const Element* element = store.Find(guid);
        // An identifier that leads to no element gives API_ZombieElemID, so the reader of the
        // relations gets an answer for it and no null pointer is followed.
        return element == nullptr ? API_ZombieElemID : element->record.header.typeID;
    };
    ElementGroups groups;
    ElementRelations relations;
    SolidLinks links;
    // The chain stops at the first reader that fails, so the error text is that reader's own.
    if (!ElementGroupsFromJson(document, isElement, groups, error) || !ElementRelationsFromJson(document, typeOf, relations, error) ||
        !SolidLinksFromJson(document, isElement, links, error))
        return false;
    for (Element& element : store.AllForChange()) {
        API_Elem_Head& head = element.record.header;
        const API_Guid group = groups.GroupOf(head.guid);
        // An element may leave its group out, but a group it does name has to be the one GroupOf
        // finds. If it names group A and A's members do not list it, GroupOf gives something other
        // than A and the project is refused.
        if (head.groupGuid != APINULLGuid && head.groupGuid != group) {
            error = "The element " + GuidText(head.guid) + " names a group that does not hold it.";
            return false;
        }
        // Written even when the file named no group, so that the header agrees with the membership
        // lists from here on. Code that changes one must change the other.
        head.groupGuid = group;
    }
    store.groups = std::move(groups);
    store.relations = std::move(relations);
    store.solidLinks = std::move(links);
    return true;
}

}  // namespace

// A type without a row in the table is given the floor plan's name, so callers always get a usable
// text.
const char* WindowTypeName(WindowType type)
{
    for (const auto& entry : kWindowTypes)
        if (entry.type == type)
            return entry.name;
    return "FloorPlan";
}

// The comparison is exact, case included. An unknown name gives no value, not the floor plan, so
// that the reader can refuse it.
std::optional<WindowType> WindowTypeFromName(const std::string& name)
{
    for (const auto& entry : kWindowTypes)
        if (name == entry.name)
            return entry.type;
    return std::nullopt;
}

// The result points into the databases vector, so adding or removing a database can leave it
// dangling. Null when there is no such database.
const Database* Project::FindDatabase(const API_Guid& guid) const
{
    for (const Database& database : databases)
        if (database.guid == guid)
            return &database;
    return nullptr;
}

// When several databases share the type, the first in the project's order is found.
const Database* Project::FindDatabaseOfType(WindowType type) const
{
    for (const Database& database : databases)
        if (database.type == type)
            return &database;
    return nullptr;
}

// Gives the value that Element::database has for elements of the current database. Those of the
// model itself carry APINULLGuid, so the floor plan and the 3D model, which fall to the default
// branch, share one set of elements. The same value comes back when no current database is found.
API_Guid Project::CurrentElementDatabase() const
{
    const Database* current = FindDatabase(currentDatabase);
    if (current == nullptr)
        return APINULLGuid;
    switch (current->type) {
        case WindowType::Section:
        case WindowType::Elevation:
        case WindowType::InteriorElevation:
        case WindowType::Layout:
        case WindowType::MasterLayout:
        case WindowType::Worksheet:
        case WindowType::Detail:
        case WindowType::Drawing: return current->guid;
        default: return APINULLGuid;
    }
}

// Null for an element that exists but lies elsewhere. Take a wall of the model, whose database is
// APINULLGuid: on the floor plan the first comparison matches; in a section it does not, but the
// section is a view of the model and finds it; in a worksheet the result is null.
const Element* Project::FindElementInCurrentDatabase(const API_Guid& guid) const
{
    const Element* element = elements.Find(guid);
    if (element == nullptr)
        return nullptr;
    if (element->database == CurrentElementDatabase())
        return element;
    // A view of the model reaches the model elements it shows.
    const Database* current = FindDatabase(currentDatabase);
    const bool viewOfModel = current != nullptr && (current->type == WindowType::Section || current->type == WindowType::Elevation ||
                                                    current->type == WindowType::InteriorElevation);
    return viewOfModel && element->database == APINULLGuid ? element : nullptr;
}

// The cast selects the const overload, without which the function would call itself. That overload
// applies the rules of the current database, and only an element that passes them is fetched
// through the non-const Find.
Element* Project::FindElementInCurrentDatabase(const API_Guid& guid)
{
    // Found for changing, so that an undo step records it.
    return static_cast<const Project*>(this)->FindElementInCurrentDatabase(guid) != nullptr ? elements.Find(guid) : nullptr;
}

namespace {

bool ReadProject(const Json& document, Project& project, std::string& error)
{
    Project result;
    // This reader stays in use to the end of the function. A failure in it is remembered, so a
    // mistyped list may be passed over at first and still lead to refusal at a later test of
    // top.Ok.
    RecordReader top(document, "The project", error);
    result.name = top.Text("name", "Untitled");

    if (const Json* databases = top.Array("databases")) {
        for (std::size_t i = 0; i < databases->size() && top.Ok(); ++i) {
            // Shares the error text with the top reader but not its state: a failure here does not
            // show in top.Ok, so each record has to be tested by itself. Records are counted from
            // 1 in messages.
            RecordReader record((*databases)[i], "Database " + std::to_string(i + 1), error);
            Database database;
            database.guid = record.Guid("guid");
            const std::string typeName = record.Text("type");
            database.name = record.Text("name", "");
            database.referenceId = record.Text("referenceId", "");
            if (!record.Ok())
                return false;
            // Looked up only after the record is known to be good, so an absent type is reported
            // as absent and not as unknown.
            const auto type = WindowTypeFromName(typeName);
            if (!type) {
                error = "Database " + std::to_string(i + 1) + " has the unknown type \"" + typeName + "\".";
                return false;
            }
            database.type = *type;
            result.databases.push_back(database);
        }
    }
    if (const Json* stories = top.Array("stories")) {
        for (std::size_t i = 0; i < stories->size() && top.Ok(); ++i) {
            RecordReader record((*stories)[i], "Story " + std::to_string(i + 1), error);
            Story story;
            // The index and the level are required, the rest has defaults. A floor id left out is
            // 0, which StoryNumbersAreValid replaces.
            story.index = static_cast<Int16>(record.Integer("index"));
            story.name = record.Text("name", "");
            story.level = record.Number("level");
            story.height = record.Number("height", 3.0);
            story.floorId = static_cast<Int16>(record.Integer("floorId", 0));
            story.dispOnSections = record.Boolean("dispOnSections", true);
            if (!record.Ok())
                return false;
            result.stories.push_back(story);
        }
        // Runs after the last story is in, because the ids it hands out start above the highest
        // one in the whole list.
        if (!StoryNumbersAreValid(result.stories, error))
            return false;
    }
    // The contains test is needed in front of the lookup: operator[] on a constant JSON object
    // must not be used with a key that is absent. The optional sections below follow the same
    // pattern.
    if (document.contains("attributes") && !AttributesFromJson(document["attributes"], result.attributes, error))
        return false;
    if (const Json* elements = top.Array("elements")) {
        for (std::size_t i = 0; i < elements->size(); ++i) {
            Element element;
            std::string why;
            if (!ElementFromJson((*elements)[i], element, why)) {
                // The reason continues the sentence begun here, so it has to start in the middle
                // of one and carry no full stop.
                error = "Element " + std::to_string(i + 1) + " " + why + ".";
                return false;
            }
            // An element is found by its identifier everywhere else, so it needs one, and it must
            // differ from those of the elements added before it.
            if (element.record.header.guid == APINULLGuid || result.elements.Find(element.record.header.guid) != nullptr) {
                error = "Element " + std::to_string(i + 1) + " needs an identifier of its own.";
                return false;
            }
            // APINULLGuid stands for the model itself and needs no database. Any other value must
            // name one, which is why the databases are read before the elements.
            if (element.database != APINULLGuid && result.FindDatabase(element.database) == nullptr) {
                error = "Element " + std::to_string(i + 1) + " lies in a database the project does not have.";
                return false;
            }
            // A part without an identifier is accepted. The owner is compared separately because
            // it is not in the store yet, so Contains cannot find it.
            for (const API_Element& part : element.memo.subElements)
                if (part.header.guid != APINULLGuid &&
                    (result.elements.Contains(part.header.guid) || part.header.guid == element.record.header.guid)) {
                    error = "A part of element " + std::to_string(i + 1) + " needs an identifier of its own.";
                    return false;
                }
            // The element is moved from here on and must not be read again in this pass.
            result.elements.Add(std::move(element));
        }
    }
    // Waits until all elements are in the store, because a group, relation or solid link may name
    // an element that stands late in the file.
    if (!ElementModelFromJson(document, result, error))
        return false;
    // Properties come before the tool defaults and favourites, whose property values are values of
    // the project's definitions.
    if (document.contains("properties") && !PropertiesFromJson(document["properties"], result.properties, error))
        return false;
    if (document.contains("toolDefaults") && !ToolDefaultsFromJson(document["toolDefaults"], result.properties, result.toolDefaults, error))
        return false;
    if (document.contains("favorites") && !FavoritesFromJson(document["favorites"], result.properties, result.favorites, error))
        return false;
    if (document.contains("autoTextFlag")) {
        if (!document["autoTextFlag"].is_boolean()) {
            error = "The project's \"autoTextFlag\" is not a boolean.";
            return false;
        }
        result.autoTextFlag = document["autoTextFlag"].get<bool>();
    }
    if (document.contains("addOnObjects") && !AddOnObjectsFromJson(document["addOnObjects"], result.addOnObjects, error))
        return false;
    if (document.contains("ifc") && !IfcFromJson(document["ifc"], result.ifc, error))
        return false;
    if (document.contains("classifications") && !ClassificationsFromJson(document["classifications"], result.classifications, error))
        return false;
    if (document.contains("keynotes") && !KeynotesFromJson(document["keynotes"], result.keynotes, error))
        return false;
    if (document.contains("revisions") && !RevisionsFromJson(document["revisions"], result.revisions, error))
        return false;
    if (document.contains("libraryParts") && !LibraryPartsFromJson(document["libraryParts"], result.libraryParts, error))
        return false;
    if (document.contains("libraries") && !LoadedLibrariesFromJson(document["libraries"], result.libraries, error))
        return false;
    if (document.contains("publishing") && !PublishingFromJson(document["publishing"], result.publishing, error))
        return false;
    if (document.contains("markUps") && !MarkUpsFromJson(document["markUps"], result.markUps, error))
        return false;
    if (document.contains("elementCategoryValues") &&
        !ElementCategoryValuesFromJson(document["elementCategoryValues"], result.elementCategoryValues, error))
        return false;
    // An element placed from a part that carries no parameters of its own has the part's defaults.
    for (Element& element : result.elements.AllForChange())
        if (const LibraryPart* part = result.libraryParts.Find(LibraryIndexOf(element.record)); part != nullptr && element.memo.parameters.empty())
            element.memo.parameters = part->parameters;
    if (!ProjectSettingsFromJson(document, result.settings, result.teamwork, error))
        return false;
    // The test for unique identifiers runs even when the file has no "mep" section, since it looks
    // at the project read so far and not at that section.
    if (!MEPIdentifiersAreUnique(result, error) ||
        (document.contains("mep") && !MEPSettingsFromJson(document["mep"], result.mep, error)))
        return false;
    if (const Json* hidden = top.Array("hiddenIn3D")) {
        for (const Json& name : *hidden) {
            // An entry that is no text is given the same value as an unknown name, so one test
            // refuses both.
            const API_ElemTypeID type = name.is_string() ? ElementTypeFromName(name.get<std::string>()) : API_ZombieElemID;
            if (type == API_ZombieElemID) {
                error = "The project's \"hiddenIn3D\" names an unknown element type.";
                return false;
            }
            result.hiddenIn3D.push_back(type);
        }
    }
    if (document.contains("place")) {
        RecordReader record(document["place"], "The place", error);
        API_PlaceInfo& place = result.place;
        // These defaults apply when "place" is there but lacks a member: noon on the first of
        // January 2026 at zero coordinates. When the whole section is absent, the place keeps what
        // a new Project holds.
        place.longitude = record.Number("longitude", 0.0);
        place.latitude = record.Number("latitude", 0.0);
        place.altitude = record.Number("altitude", 0.0);
        place.north = record.Number("north", 0.0);
        place.timeZoneInMinutes = static_cast<Int16>(record.Integer("timeZoneInMinutes", 0));
        place.timeZoneOffset = static_cast<Int16>(record.Integer("timeZoneOffset", 0));
        place.summerTime = record.Boolean("summerTime", false);
        place.year = static_cast<UInt16>(record.Integer("year", 2026));
        place.month = static_cast<UInt16>(record.Integer("month", 1));
        place.day = static_cast<UInt16>(record.Integer("day", 1));
        place.hour = static_cast<UInt16>(record.Integer("hour", 12));
        place.minute = static_cast<UInt16>(record.Integer("minute", 0));
        place.second = static_cast<UInt16>(record.Integer("second", 0));
        if (!record.Ok())
            return false;
    }
    if (!result.stories.empty()) {
        // The lowest story by index, not the first in the file: with the indices 0, -1 and 2 it is
        // -1. min_element must not be dereferenced for an empty list, which the condition above
        // rules out.
        const Int16 lowest = std::min_element(result.stories.begin(), result.stories.end(), [](const Story& a, const Story& b) {
                                 return a.index < b.index;
                             })->index;
        // A story the file names must exist. Without stories the member is not read at all, and
        // the project keeps its initial value.
        result.currentStory = static_cast<Int16>(top.Integer("currentStory", lowest));
        if (top.Ok() && std::none_of(result.stories.begin(), result.stories.end(),
                                     [&result](const Story& story) { return story.index == result.currentStory; })) {
            error = "The project's \"currentStory\" is none of its stories.";
            return false;
        }
    }
    // The top reader is tested first, so that its own failure ends the read before these sections
    // are tried. They receive the partly filled project and come after the databases, stories and
    // elements.
    if (!top.Ok() || !Views3DFromJson(document, result, error) || !ViewOptionsFromJson(document, result, error) ||
        !NavigatorFromJson(document, result, error) || !RenovationRulesFromJson(document, result, error) ||
        !LayoutBookFromJson(document, result, error))
        return false;
    // Both may be absent; an absent one is APINULLGuid for now and is replaced below.
    result.currentDatabase = top.Guid("currentDatabase", true);
    result.frontWindow = top.Guid("frontWindow", true);
    if (!top.Ok())
        return false;

    // A project always has its floor plan and 3D model, and something current.
    for (WindowType required : {WindowType::FloorPlan, WindowType::Model3D}) {
        if (result.FindDatabaseOfType(required) == nullptr) {
            error = std::string("The project has no ") + WindowTypeName(required) + " database.";
            return false;
        }
    }
    // The loop treats both references alike and changes them in place. The floor plan's pointer
    // can be followed without a test, because the check above has just made sure that there is
    // one. An identifier that names no database is refused, not replaced.
    for (API_Guid* reference : {&result.currentDatabase, &result.frontWindow}) {
        if (*reference == APINULLGuid)
            *reference = result.FindDatabaseOfType(WindowType::FloorPlan)->guid;
        else if (result.FindDatabase(*reference) == nullptr) {
            error = "The project's current database or front window names no database of the project.";
            return false;
        }
    }
    project = std::move(result);
    return true;
}

}  // namespace

// Adds the handling of library exceptions to ReadProject, for instance from a lookup in a value of
// the wrong kind. The project is assigned only at the very end of the read, so it is unchanged in
// this case too. Exceptions of other types pass through.
bool ProjectFromJson(const Json& document, Project& project, std::string& error)
{
    try {
        return ReadProject(document, project, error);
    } catch (const Json::exception& exception) {
        error = "The project cannot be read: " + PlainJsonError(exception) + ".";
        return false;
    }
}

// Members appear in the file in the order they are added here, since ordered_json keeps it. The
// reader looks them up by name, so this order can change without affecting what is read.
Json ProjectToJson(const Project& project)
{
    Json document = Json::object();
    document["name"] = project.name;
    const API_PlaceInfo& place = project.place;
    document["place"] = {{"longitude", place.longitude},   {"latitude", place.latitude},
                         {"altitude", place.altitude},     {"north", place.north},
                         {"timeZoneInMinutes", place.timeZoneInMinutes}, {"timeZoneOffset", place.timeZoneOffset},
                         {"summerTime", place.summerTime}, {"year", place.year},
                         {"month", place.month},           {"day", place.day},
                         {"hour", place.hour},             {"minute", place.minute},
                         {"second", place.second}};
    Json databases = Json::array();
    for (const Database& database : project.databases)
        databases.push_back({{"guid", GuidText(database.guid)},
                             {"type", WindowTypeName(database.type)},
                             {"name", database.name},
                             {"referenceId", database.referenceId}});
    document["databases"] = databases;
    // ReadProject replaces absent or null references with the floor plan, so what is written after
    // a read names a real database.
    document["currentDatabase"] = GuidText(project.currentDatabase);
    document["frontWindow"] = GuidText(project.frontWindow);
    Json stories = Json::array();
    for (const Story& story : project.stories)
        stories.push_back({{"index", story.index},
                           {"name", story.name},
                           {"level", story.level},
                           {"height", story.height},
                           {"floorId", story.floorId},
                           {"dispOnSections", story.dispOnSections}});
    document["stories"] = stories;
    document["attributes"] = AttributesToJson(project.attributes);
    Json hidden = Json::array();
    // Written by name, as the reader turns the names back into types with ElementTypeFromName.
    for (API_ElemTypeID type : project.hiddenIn3D)
        hidden.push_back(ElementTypeName(type));
    document["hiddenIn3D"] = hidden;
    document["currentStory"] = project.currentStory;
    // These functions add their members to the document directly, where others return a value that
    // is stored under a name given here. Two of them using the same member name would overwrite
    // each other.
    Views3DToJson(project, document);
    ViewOptionsToJson(project, document);
    NavigatorToJson(project.navigator, document);
    LayoutBookToJson(project.layoutBook, document);
    Json elements = Json::array();
    // FileFormOf may return nothing, and such an element is then left out of the list. The
    // returned value is a copy for the file, so it can be moved from.
    for (const Element& element : project.elements.All())
        if (auto listed = project.elements.FileFormOf(element))
            elements.push_back(std::move(*listed));
    document["elements"] = elements;
    ElementGroupsToJson(project.elements.groups, document);
    ElementRelationsToJson(project.elements.relations, document);
    SolidLinksToJson(project.elements.solidLinks, document);
    RenovationRulesToJson(project.renovationRules, document);
    document["toolDefaults"] = ToolDefaultsToJson(project.toolDefaults, project.properties);
    document["favorites"] = FavoritesToJson(project.favorites, project.properties);
    document["autoTextFlag"] = project.autoTextFlag;
    document["addOnObjects"] = AddOnObjectsToJson(project.addOnObjects);
    document["ifc"] = IfcToJson(project.ifc);
    document["classifications"] = ClassificationsToJson(project.classifications);
    document["keynotes"] = KeynotesToJson(project.keynotes);
    document["revisions"] = RevisionsToJson(project.revisions);
    // The two functions answer whether an element or an attribute exists in this project, so
    // PropertiesToJson can ask without being given the project. They capture by reference and are
    // meant for use during the call.
    document["properties"] = PropertiesToJson(
        project.properties, [&](const API_Guid& element) { return project.elements.Contains(element); },
        [&](const API_Guid& attribute) { return project.attributes.FindByGuid(attribute) != nullptr; });
    document["libraryParts"] = LibraryPartsToJson(project.libraryParts);
    document["libraries"] = LoadedLibrariesToJson(project.libraries);
    document["publishing"] = PublishingToJson(project.publishing);
    ProjectSettingsToJson(project.settings, project.teamwork, document);
    document["mep"] = MEPSettingsToJson(project.mep);
    document["markUps"] = MarkUpsToJson(project.markUps);
    document["elementCategoryValues"] = ElementCategoryValuesToJson(
        project.elementCategoryValues, [&](const API_Guid& element) { return project.elements.Contains(element); });
    return document;
}

// Each stage that fails puts the path into the message: opening, parsing, and reading the project.
// The project is written to only by the last stage, and only when it succeeds.
bool LoadProjectFile(const std::string& path, Project& project, std::string& error)
{
    // Opened as binary so that the parser sees the bytes as they are stored, without line-end
    // conversion on Windows.
    std::ifstream file(IO::NativePath(path), std::ios::binary);
    if (!file) {
        error = "Cannot open the project file " + path + ".";
        return false;
    }
    std::stringstream content;
    content << file.rdbuf();
    Json document;
    std::string reason;
    if (!ParseJsonText(content.str(), document, reason)) {
        error = "The project file " + path + " " + reason + ".";
        return false;
    }
    if (!ProjectFromJson(document, project, error)) {
        // The right side is put together before the assignment, so the message from
        // ProjectFromJson is still there to be appended.
        error = "The project file " + path + " is refused. " + error;
        return false;
    }
    return true;
}

// Indented by two spaces and closed with a line end. The JSON library's dump throws when a text is
// not valid UTF-8, and that exception goes on to the caller.
std::string ProjectFileText(const Project& project)
{
    return ProjectToJson(project).dump(2) + '\n';
}

// The whole text exists before the file is touched, so an exception while making it leaves the
// file on disk as it was.
bool SaveProjectFile(const Project& project, const std::string& path, std::string& error)
{
    return WriteProjectFile(ProjectFileText(project), path, error);
}

// Takes finished text, so a caller can make it with ProjectFileText at one moment and write it at
// another. The size is passed along, so a zero byte in the text would not cut it short.
bool WriteProjectFile(const std::string& text, const std::string& path, std::string& error)
{
    if (IO::WriteWholeFile(path, text.data(), text.size()) != NoError) {
        error = "Cannot write the project file " + path + ".";
        return false;
    }
    return true;
}

bool ReadSampleProject(Project& project, std::string& error)
{
    try {
        // Parsing takes place outside ProjectFromJson and throws on malformed text, which is what
        // the catch below is for. The sample then passes the same checks as a project file.
        return ProjectFromJson(Json::parse(ombravo_sample_project_begin, ombravo_sample_project_end), project, error);
    } catch (const std::exception& exception) {
        error = exception.what();
        return false;
    }
}

// Returns a fresh project on each call, so a caller may change it freely. If the read failed, the
// result would be a default Project and the error text would be dropped.
Project SampleProject()
{
    Project project;
    std::string error;
    ReadSampleProject(project, error);  // the tests make sure the sample reads
    return project;
}

}  // namespace HostModel

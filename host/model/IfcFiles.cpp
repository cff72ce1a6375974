/*
 * Turns a project into a JSON document of its stories and building elements, and such a document
 * back into a project. IfcFileOf builds the document and WriteIfcFile puts it on disk; ReadIfcFile
 * loads and recognises it, after which ProjectFromIfcFile or MergeIfcFile takes it in. Both ways
 * in go by the "record" of each entry, check its story, gather the records in a project document
 * and let ProjectFromJson build the result. What stands beside the record in an entry is not read
 * back.
 */
#include "model/IfcFiles.hpp"

#include "IO/NativeFiles.hpp"

#include "IO/Location.hpp"
#include "IO/WholeFile.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace HostModel {

namespace {

using Json = nlohmann::ordered_json;

// ReadIfcFile knows its files by this exact text, so changing it makes files already written
// answer APIERR_BADPARS.
constexpr const char* kIfcFormat = "Ombravo development host IFC";

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

bool GoesIntoIfc(const Project& project, const Element& element, bool entireModel)
{
    const API_ElemTypeID type = element.record.header.typeID;
    // The model's own elements carry the null database; one with a database set stays out whatever
    // its type.
    if (element.database != APINULLGuid || type == API_HatchID || type == API_TextID || type == API_PictureID ||
        type == API_DrawingID)
        return false;
    // The hidden types count only for a partial export: with a type in hiddenIn3D, its elements go
    // in when entireModel is true and stay out when it is false.
    return entireModel || std::find(project.hiddenIn3D.begin(), project.hiddenIn3D.end(), type) == project.hiddenIn3D.end();
}

// What an untitled project starts from: the sample's attributes, tool settings, place and
// units, a floor plan and a 3D window, and no stories or elements of its own.
Json TemplateProject()
{
    // Lookups in this const document insert nothing, so ProjectToJson has to write each member
    // that is copied below.
    const Json sample = ProjectToJson(SampleProject());
    Json blank = Json::object();
    blank["name"] = "Untitled";
    blank["place"] = sample["place"];
    Json databases = Json::array();
    for (const Json& database : sample["databases"])
        if (database["type"] == "FloorPlan" || database["type"] == "3DModel")
            databases.push_back(database);
    blank["databases"] = databases;
    blank["attributes"] = sample["attributes"];
    blank["toolDefaults"] = sample["toolDefaults"];
    blank["calculationUnits"] = sample["calculationUnits"];
    return blank;
}

// Checks all entries before any is used, so that the callers can index "record" as an object
// without asking again. The pointer leads into file and is good only as long as file is; null
// means error is set.
const Json* ElementRecords(const Json& file, std::string& error)
{
    const auto elements = file.find("elements");
    if (elements == file.end() || !elements->is_array()) {
        error = "The IFC file has no list of elements.";
        return nullptr;
    }
    for (const Json& element : *elements) {
        if (!element.is_object() || !element.contains("record") || !element["record"].is_object()) {
            error = "An element of the IFC file has no record.";
            return nullptr;
        }
    }
    return &*elements;
}

// A part's entry: the part comes with its owner's record.
bool IsPartEntry(const Json& record)
{
    return IsSubElementType(ElementTypeFromName(record.value("type", std::string())));
}

// An element's record as the project takes it: the file keeps no groups, so it joins none.
Json RecordToTake(const Json& record)
{
    Json taken = record;
    taken.erase("groupGuid");
    return taken;
}

// The model's elements name their story by its index.
bool StandsOnOneOf(const Json& record, const std::set<Int64>& stories, std::string& error)
{
    // A record without a floor index counts as standing on story 0, so it is refused where the
    // file or project has no story 0. An index that is not a whole number is refused too.
    const Json floor = record.contains("floorInd") ? record["floorInd"] : Json(0);
    if (floor.is_number_integer() && stories.count(floor.get<Int64>()) != 0)
        return true;
    error = "An element of the IFC file stands on a story that is not there.";
    return false;
}

}  // namespace

Json IfcFileOf(const Project& project, const IfcFileOptions& options)
{
    // The stories as the project file writes them.
    Project storiesOnly;
    // A project with nothing but the stories goes through ProjectToJson, so the list has the very
    // form ProjectFromJson reads, without writing out the whole project.
    storiesOnly.stories = project.stories;
    Json stories = ProjectToJson(storiesOnly)["stories"];
    Json elements = Json::array();
    for (const Element& element : project.elements.All()) {
        if (!GoesIntoIfc(project, element, options.entireModel))
            continue;
        // A part is a building element of the file too; its record also rides in its owner's.
        std::optional<Json> listed = project.elements.FileFormOf(element);
        // The form the element list gives comes first; ElementToJson serves where it gives none.
        Json record = listed ? std::move(*listed) : ElementToJson(element);
        Json properties = Json::array();
        // An element without kept properties still gets its entry, with an empty list.
        if (const auto* kept = project.ifc.PropertiesOf(element.record.header.guid))
            for (const IfcProperty& property : *kept)
                properties.push_back(
                    {{"propertySet", property.propertySet}, {"name", property.name}, {"kind", IfcPropertyKindName(property.kind)}});
        elements.push_back({{"guid", GuidText(element.record.header.guid)},
                            {"type", ElementTypeName(element.record.header.typeID)},
                            {"elementId", element.elementId},
                            {"properties", properties},
                            {"record", std::move(record)}});
    }
    Json document = {{"format", kIfcFormat}, {"version", 1}};
    if (!options.translator.empty())
        document["translator"] = options.translator;
    if (!options.fileType.empty())
        document["fileType"] = options.fileType;
    document["project"] = project.name;
    document["stories"] = stories;
    document["elements"] = elements;
    return document;
}

GSErrCode WriteIfcFile(const std::string& path, const Json& document)
{
    const std::string text = document.dump(2) + '\n';
    // Whatever the write's own error is, the caller sees just IO::ErrIO.
    return IO::WriteWholeFile(path, text.data(), text.size()) == NoError ? NoError : IO::ErrIO;
}

GSErrCode ReadIfcFile(const std::string& path, Json& document)
{
    // With an error code the check does not throw: a path that cannot be examined, like a folder,
    // answers APIERR_NOTFOUND.
    std::error_code error;
    if (!std::filesystem::is_regular_file(IO::NativePath(path), error))
        return APIERR_NOTFOUND;
    std::ifstream file(IO::NativePath(path), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    // A file that is there but could not be opened has left its stream in a failed state, which
    // shows here.
    if (!file)
        return IO::ErrIO;
    // Without exceptions a text that is not JSON parses to a discarded value. That is no object,
    // so broken JSON, an empty file and a foreign document all end in APIERR_BADPARS, and document
    // keeps what it held.
    Json read = Json::parse(content.str(), nullptr, false);
    if (!read.is_object() || !read.contains("format") || read["format"] != kIfcFormat)
        return APIERR_BADPARS;
    document = std::move(read);
    return NoError;
}

bool ProjectFromIfcFile(const Json& file, Project& project, std::string& error)
{
    const Json* elements = ElementRecords(file, error);
    if (elements == nullptr)
        return false;
    Json document = TemplateProject();
    if (file.contains("project") && file["project"].is_string())
        document["name"] = file["project"];
    // The indices are gathered before any element is looked at, as each record is checked against
    // them. A story without a whole-number index adds none, though it stays in the list that
    // ProjectFromJson gets.
    std::set<Int64> stories;
    if (file.contains("stories") && file["stories"].is_array()) {
        document["stories"] = file["stories"];
        for (const Json& story : file["stories"])
            if (story.is_object() && story.contains("index") && story["index"].is_number_integer())
                stories.insert(story["index"].get<Int64>());
    }
    if (stories.empty()) {
        error = "The IFC file has no stories.";
        return false;
    }
    Json records = Json::array();
    for (const Json& element : *elements) {
        // Taken on its own as well, a part would be in the project twice.
        if (IsPartEntry(element["record"]))
            continue;
        // The first record on an unknown story ends the whole opening: with stories 0 and 1, one
        // record with floorInd 3 is enough.
        if (!StandsOnOneOf(element["record"], stories, error))
            return false;
        records.push_back(RecordToTake(element["record"]));
    }
    document["elements"] = records;
    return ProjectFromJson(document, project, error);
}

bool MergeIfcFile(const Json& file, Project& project, std::string& error)
{
    const Json* elements = ElementRecords(file, error);
    if (elements == nullptr)
        return false;
    Json document = ProjectToJson(project);
    // Starts with the project's own identifiers and grows with each record taken, so an element
    // listed twice in the file is added once.
    std::set<std::string> present;
    for (const Json& element : document["elements"])
        present.insert(element.value("guid", ""));
    std::set<Int64> stories;
    for (const Story& story : project.stories)
        stories.insert(story.index);
    for (const Json& element : *elements) {
        const Json& record = element["record"];
        if (IsPartEntry(record))
            continue;
        // Comes before the story check: an element the project already has is passed over even if
        // the file puts it on a story the project lacks.
        if (!present.insert(record.value("guid", "")).second)
            continue;
        if (!StandsOnOneOf(record, stories, error))
            return false;
        document["elements"].push_back(RecordToTake(record));
    }
    // Built apart from the project, so a failure in ProjectFromJson leaves the caller's project as
    // it was. On success the whole project is replaced, not just its elements.
    Project merged;
    if (!ProjectFromJson(document, merged, error))
        return false;
    project = std::move(merged);
    return true;
}

}  // namespace HostModel

/*
 * Reads the project's settings and teamwork state from its JSON document, writes them back, and
 * answers lookups on the resulting structures. Reading goes through Reader, which keeps the first
 * problem it meets and then answers with fallbacks, so callers pull several members and check Ok()
 * once before relying on them. ProjectSettingsFromJson builds both results in locals and hands
 * them over at the end, while ProjectSettingsToJson writes the member names that the reading side
 * looks up. The two member tables serve both directions, which keeps the unit and survey names the
 * same on each side.
 */
#include "model/ProjectSettings.hpp"

#include <limits>
#include <set>

namespace HostModel {

using Json = nlohmann::ordered_json;

// Reserved identifiers: HotlinksFromJson refuses a node that carries either of them, so neither
// can be confused with a hotlink read from a file.
const API_Guid kModuleHotlinkRoot = APIGuidFromString("9E4B1D20-5A31-4C7F-8D02-000000000001");
const API_Guid kXRefHotlinkRoot = APIGuidFromString("9E4B1D20-5A31-4C7F-8D02-000000000002");

namespace {

// Goes through GS::Guid to get the text form, the same type Reader::Guid parses with, so written
// identifiers can be read back.
std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// Reads one object of the file; the first problem becomes the error, named after where it is.
class Reader {
public:
    // Keeps references to the object and the error text, so both must outlive the reader. A value
    // that is not an object fails at once, and the getters then return their fallbacks without
    // looking at it.
    Reader(const Json& object, std::string where, std::string& error) : object_(object), where_(std::move(where)), error_(error)
    {
        if (!object_.is_object())
            Fail("is not an object");
    }

    bool Ok() const { return ok_; }

    // The fallback decides whether the member is required: by default a missing one gives an empty
    // text, while passing std::nullopt makes its absence an error. A member that is present with
    // another type, null included, fails either way.
    std::string Text(const char* name, std::optional<std::string> fallback = std::string())
    {
        const Json* member = Find(name, fallback.has_value());
        if (member == nullptr)
            return fallback.value_or("");
        if (!member->is_string())
            return Fail(std::string("has the member \"") + name + "\" that is not a text"), "";
        return member->get<std::string>();
    }

    // Keeps an absent member apart from an empty text, which Text alone would merge. Once the
    // member is known to exist, Text does the type check.
    std::optional<std::string> OptionalText(const char* name)
    {
        if (!ok_ || !object_.contains(name))
            return std::nullopt;
        return Text(name);
    }

    // A missing member gives 0.0; whole numbers are accepted as well as fractions.
    double Number(const char* name)
    {
        const Json* member = Find(name, true);
        if (member == nullptr)
            return 0.0;
        if (!member->is_number())
            return Fail(std::string("has the member \"") + name + "\" that is not a number"), 0.0;
        return member->get<double>();
    }

    // The type is tested before get is called, since get throws on a text or a list. A number
    // written as 3.0 is refused because JSON holds it as a float, and 40000 is refused because it
    // exceeds 32767.
    Int16 Short(const char* name, Int16 fallback)
    {
        const Json* member = Find(name, true);
        if (member == nullptr)
            return fallback;
        if (!member->is_number_integer() || member->get<Int64>() < std::numeric_limits<Int16>::min() ||
            member->get<Int64>() > std::numeric_limits<Int16>::max())
            return Fail(std::string("has the member \"") + name + "\" that is not a 16-bit integer"), fallback;
        return static_cast<Int16>(member->get<Int64>());
    }

    // Accepts 0 to 2147483647, so -1 fails although the type could hold it.
    Int32 Integer(const char* name, Int32 fallback)
    {
        const Json* member = Find(name, true);
        if (member == nullptr)
            return fallback;
        if (!member->is_number_integer() || member->get<Int64>() < 0 || member->get<Int64>() > std::numeric_limits<Int32>::max())
            return Fail(std::string("has the member \"") + name + "\" that is not a count"), fallback;
        return static_cast<Int32>(member->get<Int64>());
    }

    bool Boolean(const char* name, bool fallback)
    {
        const Json* member = Find(name, true);
        if (member == nullptr)
            return fallback;
        if (!member->is_boolean())
            return Fail(std::string("has the member \"") + name + "\" that is not a boolean"), fallback;
        return member->get<bool>();
    }

    // The member is required and must be neither malformed nor the null identifier. Testing ok_
    // first keeps the error about a missing or non-text member from being followed by a pointless
    // parse of the empty text.
    API_Guid Guid(const char* name)
    {
        const std::string text = Text(name, std::nullopt);
        GS::Guid guid;
        if (ok_ && (!guid.ConvertFromString(text.c_str()) || guid.IsNull()))
            Fail(std::string("has the member \"") + name + "\" that is not an identifier");
        return GSGuid2APIGuid(guid);
    }

    // A missing list counts as an empty one. The result refers into the document or to the static
    // empty list, so it stays valid after the reader is gone, as long as the document lives.
    const Json& List(const char* name)
    {
        static const Json empty = Json::array();
        const Json* member = Find(name, true);
        if (member == nullptr)
            return empty;
        if (!member->is_array())
            return Fail(std::string("has the member \"") + name + "\" that is not a list"), empty;
        return *member;
    }

    // Doesn't check that the member is an object: the Reader built on the result does that and
    // reports it under its own name.
    const Json& Object(const char* name)
    {
        static const Json empty = Json::object();
        const Json* member = Find(name, true);
        return member == nullptr ? empty : *member;
    }

    // Only the first call writes the error, so later failures of the same reader cannot hide the
    // cause. Callers rely on ok_ never returning to true.
    void Fail(const std::string& what)
    {
        if (ok_)
            error_ = where_ + " " + what + ".";
        ok_ = false;
    }

private:
    // Every getter except OptionalText's own presence test looks members up here, so after a
    // failure they all see null and fall back. A missing member is an error only when it isn't
    // optional.
    const Json* Find(const char* name, bool optional)
    {
        if (!ok_)
            return nullptr;
        const auto found = object_.find(name);
        if (found == object_.end()) {
            if (!optional)
                Fail(std::string("lacks \"") + name + "\"");
            return nullptr;
        }
        return &*found;
    }

    const Json& object_;
    std::string where_;
    std::string& error_;
    bool ok_ = true;
};

// Reads the tree depth first, adding to nodes. The path in the error grows with the depth: the
// first child of the second module is "Module hotlink 2, child 1".
bool HotlinksFromJson(const Json& list, const std::string& where, std::vector<HotlinkNode>& nodes, std::set<API_Guid>& seen,
                      std::string& error)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string here = where + " " + std::to_string(i + 1);
        Reader reader(list[i], here, error);
        HotlinkNode node;
        node.guid = reader.Guid("guid");
        node.name = reader.Text("name");
        node.sourceLocation = reader.OptionalText("location");
        node.userData = reader.Text("userData");
        const Json& children = reader.List("children");
        if (!reader.Ok())
            return false;
        // The identifier goes into seen before the children are read, so a child that repeats its
        // parent's is caught too. As the caller passes one set for both trees, identifiers are
        // unique across modules and external drawings.
        if (!seen.insert(node.guid).second || node.guid == kModuleHotlinkRoot || node.guid == kXRefHotlinkRoot) {
            error = here + " repeats the identifier of another hotlink.";
            return false;
        }
        if (!HotlinksFromJson(children, here + ", child", node.children, seen, error))
            return false;
        // The node is moved in only after its children are complete, which carries the whole
        // subtree along without copying.
        nodes.push_back(std::move(node));
    }
    return true;
}

// Mirrors HotlinksFromJson. The list starts as an explicit array because a default Json is null,
// which Reader::List would refuse for a node without children.
Json HotlinksToJson(const std::vector<HotlinkNode>& nodes)
{
    Json list = Json::array();
    for (const HotlinkNode& node : nodes) {
        Json entry = {{"guid", GuidText(node.guid)}, {"name", node.name}};
        // Left out when unset, so that reading gives an unset location again and not an empty one.
        if (node.sourceLocation)
            entry["location"] = *node.sourceLocation;
        entry["userData"] = node.userData;
        entry["children"] = HotlinksToJson(node.children);
        list.push_back(std::move(entry));
    }
    return list;
}

// Searches depth first, each node before its children. The result points into the given tree and
// must not be kept across changes to it.
const HotlinkNode* FindNode(const std::vector<HotlinkNode>& nodes, const API_Guid& guid)
{
    for (const HotlinkNode& node : nodes) {
        if (node.guid == guid)
            return &node;
        if (const HotlinkNode* found = FindNode(node.children, guid))
            return found;
    }
    return nullptr;
}

// Ties a member name in the file to the field it fills. Reading and writing both loop over the
// table, so a new entry takes effect in both directions, and renaming one changes the file format.
struct UnitField {
    const char* name;
    Int16 API_CalcUnitPrefs::*field;
};

constexpr UnitField kUnitFields[] = {
    {"lengthUnit", &API_CalcUnitPrefs::lengthUnit},       {"lengthRounding", &API_CalcUnitPrefs::lengthRounding},
    {"lengthDecimals", &API_CalcUnitPrefs::lengthDecimals}, {"areaUnit", &API_CalcUnitPrefs::areaUnit},
    {"areaRounding", &API_CalcUnitPrefs::areaRounding},   {"areaDecimals", &API_CalcUnitPrefs::areaDecimals},
    {"volumeUnit", &API_CalcUnitPrefs::volumeUnit},       {"volumeRounding", &API_CalcUnitPrefs::volumeRounding},
    {"volumeDecimals", &API_CalcUnitPrefs::volumeDecimals}, {"angleUnit", &API_CalcUnitPrefs::angleUnit},
    {"angleDecimals", &API_CalcUnitPrefs::angleDecimals}, {"angleAccuracy", &API_CalcUnitPrefs::angleAccuracy},
};

// The same pairing as UnitField, for the texts of the survey point.
struct SurveyText {
    const char* name;
    std::string SurveyPoint::*field;
};

constexpr SurveyText kSurveyTexts[] = {
    {"crsName", &SurveyPoint::crsName},             {"description", &SurveyPoint::description},
    {"geodeticDatum", &SurveyPoint::geodeticDatum}, {"verticalDatum", &SurveyPoint::verticalDatum},
    {"mapProjection", &SurveyPoint::mapProjection}, {"mapZone", &SurveyPoint::mapZone},
};

// Fills teamwork as it goes and may leave it half filled on failure, so the caller passes a
// scratch object. Users are read first because the later sections are checked against them.
bool TeamworkFromJson(const Json& document, Teamwork& teamwork, std::string& error)
{
    Reader reader(document, "The teamwork state", error);
    teamwork.shared = reader.Boolean("shared", false);
    teamwork.serverLocation = reader.Text("serverLocation");
    teamwork.localUserId = reader.Short("localUserId", 1);
    teamwork.changesReceived = reader.Integer("changesReceived", 0);
    const Json& users = reader.List("users");
    const Json& reservations = reader.List("reservations");
    const Json& incoming = reader.List("incoming");
    const Json& comments = reader.List("sentComments");
    if (!reader.Ok())
        return false;
    for (std::size_t i = 0; i < users.size(); ++i) {
        Reader user(users[i], "Teamwork user " + std::to_string(i + 1), error);
        // Braced initialisers are evaluated left to right, so when both members are bad the error
        // names the id. A missing id becomes 0, which the check below refuses.
        TeamworkUser entry{user.Short("id", 0), user.Text("name")};
        if (!user.Ok())
            return false;
        // Looking among the users read so far finds duplicates: with ids 1, 2, 1 the third user is
        // refused.
        if (entry.id <= 0 || teamwork.FindUser(entry.id) != nullptr) {
            error = "Teamwork user " + std::to_string(i + 1) + " needs an id of its own above 0.";
            return false;
        }
        teamwork.users.push_back(entry);
    }
    // The local user matters only in a shared project; otherwise the default of 1 may stand with
    // an empty user list.
    if (teamwork.shared && teamwork.FindUser(teamwork.localUserId) == nullptr) {
        error = "The teamwork state's \"localUserId\" is none of its users.";
        return false;
    }
    for (std::size_t i = 0; i < reservations.size(); ++i) {
        Reader reservation(reservations[i], "Teamwork reservation " + std::to_string(i + 1), error);
        const API_Guid element = reservation.Guid("element");
        const Int16 userId = reservation.Short("userId", 0);
        if (!reservation.Ok())
            return false;
        // A missing userId reads as 0, which no user can have, so it fails as unknown. The emplace
        // runs only for a known user and returns false when the element is already reserved, which
        // limits an element to one reservation.
        if (teamwork.FindUser(userId) == nullptr || !teamwork.reservations.emplace(element, userId).second) {
            error = "Teamwork reservation " + std::to_string(i + 1) + " names an unknown user or an element twice.";
            return false;
        }
    }
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        Reader change(incoming[i], "Incoming teamwork change " + std::to_string(i + 1), error);
        TeamworkChange entry{change.Guid("element"), change.Short("userId", 0)};
        if (!change.Ok())
            return false;
        // Unlike in reservations, a userId of 0 is accepted here and means that no user is named.
        // The same element may come in several changes.
        if (entry.userId != 0 && teamwork.FindUser(entry.userId) == nullptr) {
            error = "Incoming teamwork change " + std::to_string(i + 1) + " names an unknown user.";
            return false;
        }
        teamwork.incoming.push_back(entry);
    }
    for (const Json& comment : comments) {
        if (!comment.is_string()) {
            error = "The teamwork state's \"sentComments\" must be texts.";
            return false;
        }
        teamwork.sentComments.push_back(comment.get<std::string>());
    }
    return true;
}

}  // namespace

// Modules are searched before external drawings; null when neither tree holds the identifier.
const HotlinkNode* Hotlinks::Find(const API_Guid& guid) const
{
    if (const HotlinkNode* found = FindNode(modules, guid))
        return found;
    return FindNode(xrefs, guid);
}

// Gives 1 for a module, 2 for an external drawing and 0 for an unknown identifier.
Int32 Hotlinks::KindOf(const API_Guid& guid) const
{
    if (FindNode(modules, guid) != nullptr)
        return 1;
    return FindNode(xrefs, guid) != nullptr ? 2 : 0;
}

// The fields not set here stay zero from ZeroFill, which must come first or it would wipe the
// decimals.
API_CalcUnitPrefs DefaultCalculationUnits()
{
    API_CalcUnitPrefs units;
    ZeroFill(units);
    units.lengthDecimals = 3;
    units.areaDecimals = 2;
    units.volumeDecimals = 2;
    units.angleDecimals = 2;
    return units;
}

// Adds field by field because byKey_ holds iterators into fields_: copied as they are, they would
// point into the other object's fields.
ProjectInfoFields::ProjectInfoFields(const ProjectInfoFields& other)
{
    for (const ProjectInfoField& field : other.fields_)
        Add(field);
}

// The copy is finished before anything is moved in, so if copying throws, this object keeps its
// fields.
ProjectInfoFields& ProjectInfoFields::operator=(const ProjectInfoFields& other)
{
    if (this != &other) {
        ProjectInfoFields copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The caller may change the name and value through the result but not the key, since byKey_ would
// still list the field under the old one.
ProjectInfoField* ProjectInfoFields::Find(const std::string& key)
{
    const auto found = byKey_.find(key);
    return found != byKey_.end() ? &*found->second : nullptr;
}

const ProjectInfoField* ProjectInfoFields::Find(const std::string& key) const
{
    // The cast is harmless because the other overload only looks the key up and changes nothing.
    return const_cast<ProjectInfoFields*>(this)->Find(key);
}

// Appends, so fields keep the order they were added in; a key already present returns false and
// changes nothing.
bool ProjectInfoFields::Add(ProjectInfoField field)
{
    if (byKey_.contains(field.key))
        return false;
    const auto added = fields_.insert(fields_.end(), std::move(field));
    // If the index entry can't be made, the field is taken out again, so fields_ and byKey_ keep
    // matching one to one.
    try {
        byKey_.emplace(added->key, added);
    } catch (...) {
        fields_.erase(added);
        throw;
    }
    return true;
}

bool ProjectInfoFields::Remove(const std::string& key)
{
    const auto found = byKey_.find(key);
    if (found == byKey_.end())
        return false;
    // The iterator is copied out first because erasing the index entry invalidates found. The key
    // isn't used after the lookup, so it may refer to the removed field's own key.
    const auto field = found->second;
    byKey_.erase(found);
    fields_.erase(field);
    return true;
}

ProjectInfoField* ProjectSettings::FindField(const std::string& key)
{
    return projectInfo.Find(key);
}

// The result points into users, so don't hold it while users are being added.
const TeamworkUser* Teamwork::FindUser(Int16 id) const
{
    for (const TeamworkUser& user : users)
        if (user.id == id)
            return &user;
    return nullptr;
}

// On failure settings and teamwork keep their old values and error says why. Absent sections are
// no error and leave the defaults of a fresh object.
bool ProjectSettingsFromJson(const Json& document, ProjectSettings& settings, Teamwork& teamwork, std::string& error)
{
    ProjectSettings readSettings;
    Teamwork readTeamwork;
    Reader top(document, "The project", error);
    const Json& fields = top.List("projectInfo");
    if (!top.Ok())
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Reader field(fields[i], "Project info field " + std::to_string(i + 1), error);
        ProjectInfoField entry{field.Text("key", std::nullopt), field.Text("name"), field.Text("value")};
        if (!field.Ok())
            return false;
        // The empty test comes before the move, which gives the entry away. Add refuses a repeated
        // key, so both cases end in the same message.
        if (entry.key.empty() || !readSettings.projectInfo.Add(std::move(entry))) {
            error = "Project info field " + std::to_string(i + 1) + " needs a key of its own.";
            return false;
        }
    }

    if (document.contains("geoLocation")) {
        Reader geo(document["geoLocation"], "The geo location", error);
        Reader position(geo.Object("surveyPoint"), "The survey point", error);
        readSettings.surveyPoint.eastings = position.Number("eastings");
        readSettings.surveyPoint.northings = position.Number("northings");
        readSettings.surveyPoint.elevation = position.Number("elevation");
        Reader texts(geo.Object("geoReferencingParameters"), "The geo-referencing parameters", error);
        for (const SurveyText& text : kSurveyTexts)
            readSettings.surveyPoint.*text.field = texts.Text(text.name);
        // Each reader keeps its own state, so all three must be asked; a problem in the survey
        // point doesn't show in geo.
        if (!geo.Ok() || !position.Ok() || !texts.Ok())
            return false;
    }

    if (document.contains("calculationUnits")) {
        Reader units(document["calculationUnits"], "The record of calculation units", error);
        // The value already in the fresh settings serves as the fallback, so a record naming only
        // some units keeps the defaults for the rest.
        for (const UnitField& unit : kUnitFields)
            readSettings.calculationUnits.*unit.field = units.Short(unit.name, readSettings.calculationUnits.*unit.field);
        if (!units.Ok())
            return false;
    }

    if (document.contains("hotlinks")) {
        Reader hotlinks(document["hotlinks"], "The hotlinks", error);
        const Json& modules = hotlinks.List("modules");
        const Json& xrefs = hotlinks.List("xrefs");
        // Shared by both calls below, so an external drawing can't reuse the identifier of a
        // module.
        std::set<API_Guid> seen;
        if (!hotlinks.Ok() || !HotlinksFromJson(modules, "Module hotlink", readSettings.hotlinks.modules, seen, error) ||
            !HotlinksFromJson(xrefs, "External drawing hotlink", readSettings.hotlinks.xrefs, seen, error))
            return false;
    }

    if (document.contains("teamwork") && !TeamworkFromJson(document["teamwork"], readTeamwork, error))
        return false;

    // Reached only when every section was read, so the two results are replaced together.
    settings = std::move(readSettings);
    teamwork = std::move(readTeamwork);
    return true;
}

// Sets its own members in document and leaves others alone. Sections are written even when empty.
void ProjectSettingsToJson(const ProjectSettings& settings, const Teamwork& teamwork, Json& document)
{
    // An explicit array, so that a project without fields writes an empty list; null would be
    // refused on reading.
    Json fields = Json::array();
    for (const ProjectInfoField& field : settings.projectInfo)
        fields.push_back({{"key", field.key}, {"name", field.name}, {"value", field.value}});
    document["projectInfo"] = fields;

    const SurveyPoint& survey = settings.surveyPoint;
    Json texts = Json::object();
    for (const SurveyText& text : kSurveyTexts)
        texts[text.name] = survey.*text.field;
    document["geoLocation"] = {
        {"surveyPoint", {{"eastings", survey.eastings}, {"northings", survey.northings}, {"elevation", survey.elevation}}},
        {"geoReferencingParameters", texts}};

    Json units = Json::object();
    for (const UnitField& unit : kUnitFields)
        units[unit.name] = settings.calculationUnits.*unit.field;
    document["calculationUnits"] = units;

    document["hotlinks"] = {{"modules", HotlinksToJson(settings.hotlinks.modules)}, {"xrefs", HotlinksToJson(settings.hotlinks.xrefs)}};

    Json users = Json::array();
    for (const TeamworkUser& user : teamwork.users)
        users.push_back({{"id", user.id}, {"name", user.name}});
    Json reservations = Json::array();
    for (const auto& [element, userId] : teamwork.reservations)
        reservations.push_back({{"element", GuidText(element)}, {"userId", userId}});
    Json incoming = Json::array();
    for (const TeamworkChange& change : teamwork.incoming)
        incoming.push_back({{"element", GuidText(change.element)}, {"userId", change.userId}});
    document["teamwork"] = {{"shared", teamwork.shared},
                            {"serverLocation", teamwork.serverLocation},
                            {"localUserId", teamwork.localUserId},
                            {"users", users},
                            {"reservations", reservations},
                            {"incoming", incoming},
                            {"changesReceived", teamwork.changesReceived},
                            {"sentComments", teamwork.sentComments}};
}

}  // namespace HostModel

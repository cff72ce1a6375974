/*
 * Converts the 3D window's view and the project's 3D Documents between the in-memory model and the
 * project file's JSON, and builds the defaults used where that JSON is silent. Views3DFromJson
 * reads the window, then the document defaults, then the listed documents, and last gives settings
 * to 3D Document databases still without them; that step copies from the window and the defaults,
 * so the order matters. The readers return false with a sentence in error and may leave their
 * target half filled. FillFilter and TakeFilter carry the hidden element types and story range to
 * and from the API's filter record.
 */
#include "model/View3D.hpp"

#include "model/Project.hpp"
#include "model/RecordFields.hpp"

#include <algorithm>

namespace HostModel {

namespace {

// Each table entry ties a JSON member name to a record member. The same table goes to WriteFields
// and ReadFields, so the saved name and the read name of a field cannot drift apart.
#define F(Record, jsonName, member) OMBRAVO_RECORD_FIELD(Record, jsonName, member)

// The sun record sits in both the perspective and the axonometric parameters, so this one table
// serves both.
const std::vector<RecordField> kSunFields = {
    F(API_SunInfo, "azimuth", sunAzimuth),     F(API_SunInfo, "altitude", sunAltitude), F(API_SunInfo, "computeFromDate", computeFromDate),
    F(API_SunInfo, "year", year),              F(API_SunInfo, "month", month),          F(API_SunInfo, "day", day),
    F(API_SunInfo, "hour", hour),              F(API_SunInfo, "minute", minute),        F(API_SunInfo, "second", second),
    F(API_SunInfo, "summerTime", summerTime),
};

// The azimuth and the sun are not listed, because ProjectionJson and ReadProjection handle them on
// their own for both kinds of projection.
const std::vector<RecordField> kPerspectiveFields = {
    F(API_PerspPars, "viewCone", viewCone), F(API_PerspPars, "rollAngle", rollAngle), F(API_PerspPars, "distance", distance),
    F(API_PerspPars, "camera", camera),     F(API_PerspPars, "target", target),
};

const std::vector<RecordField> kFillFields = {
    F(API_3DDocumentFills, "fillUncutSurfaces", fillUncutSurfaces),
    F(API_3DDocumentFills, "uncutSurfaceFillType", uncutSurfaceFillType),
    F(API_3DDocumentFills, "uncutSurfacePen", uncutSurfacePen),
    F(API_3DDocumentFills, "shadowFillIndex", shadowFillIndex),
    F(API_3DDocumentFills, "shadowFillPen", shadowFillPen),
    F(API_3DDocumentFills, "shadowBackgroundPen", shadowBackgroundPen),
    F(API_3DDocumentFills, "shadowContourPen", shadowContourPen),
};

// The defaults record also holds fills; those go through kFillFields as a nested object, so just
// the switches are listed here.
const std::vector<RecordField> kDefaultSwitches = {
    F(API_3DDocumentDefaults, "vectorialSunShadows", vectorialSunShadows),
    F(API_3DDocumentDefaults, "shadowsWithoutContour", shadowsWithoutContour),
};

#undef F

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

Json MatrixJson(const API_Tranmat& matrix)
{
    return Json(std::vector<double>(std::begin(matrix.tmx), std::end(matrix.tmx)));
}

// Takes a list of exactly 12 numbers. The matrix is overwritten in place, so a list whose sixth
// item is text fails with the first five entries already changed; after false the matrix must not
// be used.
bool ReadMatrix(const Json& value, API_Tranmat& matrix)
{
    if (!value.is_array() || value.size() != 12)
        return false;
    for (std::size_t i = 0; i < 12; ++i) {
        if (!value[i].is_number())
            return false;
        matrix.tmx[i] = value[i].get<double>();
    }
    return true;
}

Json ProjectionJson(const API_3DProjectionInfo& projection)
{
    Json out = Json::object();
    out["isPerspective"] = projection.isPersp;
    Json sun = Json::object();
    // The two parameter records share the union u and isPersp tells which one is filled, so just
    // that one may be read. The azimuth and sun exist in both and are saved under the same names
    // either way.
    if (projection.isPersp) {
        const API_PerspPars& pars = projection.u.persp;
        out["azimuth"] = pars.azimuth;
        WriteFields(&pars.sun, kSunFields, sun);
        out["sun"] = sun;
        WriteFields(&pars, kPerspectiveFields, out);
    } else {
        const API_AxonoPars& pars = projection.u.axono;
        out["azimuth"] = pars.azimuth;
        WriteFields(&pars.sun, kSunFields, sun);
        out["sun"] = sun;
        out["projectionMode"] = pars.projMod;
        out["transformation"] = MatrixJson(pars.tranmat);
        out["inverseTransformation"] = MatrixJson(pars.invtranmat);
    }
    return out;
}

// The where text is the subject of the error sentence: "The 3D window's projection" with the flag
// left out gives: The 3D window's projection needs the boolean "isPerspective".
bool ReadProjection(const Json& value, API_3DProjectionInfo& projection, const std::string& where, std::string& error)
{
    auto fail = [&](const std::string& what) {
        error = where + " " + what + ".";
        return false;
    };
    if (!value.is_object())
        return fail("is not an object");
    const auto perspective = value.find("isPerspective");
    if (perspective == value.end() || !perspective->is_boolean())
        return fail("needs the boolean \"isPerspective\"");
    // Clears the whole record, including the default projection it arrived with. A parallel view
    // without "azimuth" therefore gets 0, not the 270 of DefaultProjection, and one without
    // "transformation" gets a matrix of zeros.
    ZeroFill(projection);
    projection.isPersp = perspective->get<bool>();
    // Both references are chosen by isPersp, so the flag has to be set first. They let the azimuth
    // and the sun be read once for either record of the union.
    double& azimuth = projection.isPersp ? projection.u.persp.azimuth : projection.u.axono.azimuth;
    API_SunInfo& sun = projection.isPersp ? projection.u.persp.sun : projection.u.axono.sun;
    if (value.contains("azimuth")) {
        if (!value["azimuth"].is_number())
            return fail("has an \"azimuth\" that is not a number");
        azimuth = value["azimuth"].get<double>();
    }
    std::string why;
    if (value.contains("sun") && (!value["sun"].is_object() || !ReadFields(value["sun"], kSunFields, &sun, why)))
        return fail("has an unreadable \"sun\"" + (why.empty() ? std::string() : ": " + why));
    if (projection.isPersp) {
        if (!ReadFields(value, kPerspectiveFields, &projection.u.persp, why))
            return fail("is unreadable: " + why);
        return true;
    }
    API_AxonoPars& pars = projection.u.axono;
    if (value.contains("projectionMode")) {
        const Json& mode = value["projectionMode"];
        // The range is checked on the 64-bit value before the narrowing cast, so 40000 is refused
        // instead of turning into -25536.
        if (!mode.is_number_integer() || mode.get<Int64>() < INT16_MIN || mode.get<Int64>() > INT16_MAX)
            return fail("has a \"projectionMode\" that is not a 16-bit integer");
        pars.projMod = static_cast<Int16>(mode.get<Int64>());
    }
    for (const auto& [name, matrix] : {std::pair{"transformation", &pars.tranmat}, std::pair{"inverseTransformation", &pars.invtranmat}}) {
        if (value.contains(name) && !ReadMatrix(value[name], *matrix))
            return fail(std::string("has a \"") + name + "\" that is not 12 numbers");
    }
    return true;
}

Json StoryRangeJson(const StoryRange& range)
{
    return {{"allStories", range.allStories},
            {"firstStory", range.firstStory},
            {"lastStory", range.lastStory},
            {"trimToStoryRange", range.trimToStoryRange}};
}

bool ReadStoryRange(const Json& value, StoryRange& range, const std::string& where, std::string& error)
{
    // ok works as a latch: after the first bad member the remaining reads do nothing, while
    // members already read keep their new values. A member left out leaves the range as it was. A
    // first story above the last is accepted; StoryRange::Shows then shows no story unless
    // allStories is set.
    bool ok = value.is_object();
    auto readBool = [&](const char* name, bool& out) {
        if (ok && value.contains(name)) {
            ok = value[name].is_boolean();
            if (ok)
                out = value[name].get<bool>();
        }
    };
    auto readStory = [&](const char* name, Int16& out) {
        if (ok && value.contains(name)) {
            ok = value[name].is_number_integer() && value[name].get<Int64>() >= INT16_MIN && value[name].get<Int64>() <= INT16_MAX;
            if (ok)
                out = static_cast<Int16>(value[name].get<Int64>());
        }
    };
    readBool("allStories", range.allStories);
    readStory("firstStory", range.firstStory);
    readStory("lastStory", range.lastStory);
    readBool("trimToStoryRange", range.trimToStoryRange);
    if (!ok)
        error = where + " has an unreadable story range.";
    return ok;
}

Json HiddenJson(const std::vector<API_ElemTypeID>& hidden)
{
    // Types are saved by name and in list order; ReadHidden looks the names up again and keeps the
    // same order.
    Json out = Json::array();
    for (API_ElemTypeID type : hidden)
        out.push_back(ElementTypeName(type));
    return out;
}

bool ReadHidden(const Json& value, std::vector<API_ElemTypeID>& hidden, const std::string& where, std::string& error)
{
    // The JSON replaces the old list instead of adding to it. On failure the list holds the types
    // read before the bad entry.
    hidden.clear();
    if (!value.is_array()) {
        error = where + " has a \"hiddenIn3D\" that is not a list.";
        return false;
    }
    for (const Json& name : value) {
        // An entry that is not text is mapped to API_ZombieElemID as well, so it fails with the
        // same message as an unknown name.
        const API_ElemTypeID type = name.is_string() ? ElementTypeFromName(name.get<std::string>()) : API_ZombieElemID;
        if (type == API_ZombieElemID) {
            error = where + " hides an unknown element type in 3D.";
            return false;
        }
        hidden.push_back(type);
    }
    return true;
}

Json FillsJson(const API_3DDocumentFills& fills)
{
    Json out = Json::object();
    WriteFields(&fills, kFillFields, out);
    return out;
}

// The database identifier is the one required member; the others may be left out and then keep
// what the document came with. Cutting planes are appended, so the caller passes a fresh
// Document3D. Whether the database exists and has no settings yet is checked later, in
// Views3DFromJson.
bool ReadDocument(const Json& value, Document3D& document, const std::string& where, std::string& error)
{
    if (!value.is_object() || !value.contains("database") || !value["database"].is_string()) {
        error = where + " needs the text \"database\".";
        return false;
    }
    GS::Guid guid;
    if (!guid.ConvertFromString(value["database"].get<std::string>().c_str())) {
        error = where + " names its database with an unreadable identifier.";
        return false;
    }
    document.database = GSGuid2APIGuid(guid);
    std::string why;
    if (value.contains("projection") && !ReadProjection(value["projection"], document.projection, where + "'s projection", error))
        return false;
    // When "fills" is not an object, ReadFields is not called and why stays empty; the colon is
    // added just when there is a detail to show.
    if (value.contains("fills") && (!value["fills"].is_object() || !ReadFields(value["fills"], kFillFields, &document.fills, why))) {
        error = where + " has unreadable fills" + (why.empty() ? "" : ": " + why) + ".";
        return false;
    }
    if (value.contains("effects")) {
        const Json& effects = value["effects"];
        // The effects are flag bits kept in a UInt16, so 0 to 65535 is accepted. Without this
        // check the cast would turn 65536 into 0.
        if (!effects.is_number_integer() || effects.get<Int64>() < 0 || effects.get<Int64>() > 0xFFFF) {
            error = where + " has \"effects\" that are not a 16-bit number.";
            return false;
        }
        document.effects = static_cast<UInt16>(effects.get<Int64>());
    }
    if (value.contains("hiddenIn3D") && !ReadHidden(value["hiddenIn3D"], document.hiddenIn3D, where, error))
        return false;
    if (value.contains("storyRange") && !ReadStoryRange(value["storyRange"], document.storyRange, where, error))
        return false;
    if (value.contains("cutPlanes")) {
        const Json& planes = value["cutPlanes"];
        bool ok = planes.is_array();
        // Having ok in the loop condition stops at the first bad plane. The size is tested before
        // the items, so the four index reads below cannot run past the end of a short list.
        for (std::size_t i = 0; ok && i < planes.size(); ++i) {
            const Json& plane = planes[i];
            ok = plane.is_array() && plane.size() == 4 &&
                 std::all_of(plane.begin(), plane.end(), [](const Json& number) { return number.is_number(); });
            if (ok)
                document.cutPlanes.push_back({plane[0].get<double>(), plane[1].get<double>(), plane[2].get<double>(), plane[3].get<double>()});
        }
        if (!ok) {
            error = where + " has \"cutPlanes\" that are not lists of four numbers.";
            return false;
        }
    }
    return true;
}

// A 3D Document made from what the 3D window shows and the defaults.
Document3D DocumentFromDefaults(const Project& project, const API_Guid& database)
{
    Document3D document;
    document.database = database;
    // The projection is copied here, as are the hidden types and story range below, so later
    // changes in the 3D window do not reach the document. The window's own cutting planes are not
    // carried over: cutPlanes stays empty.
    document.projection = project.view3D.projection;
    document.fills = project.documents3D.defaults.fills;
    // The hatching bit is set in every document made here, and each default switch adds its own
    // bit. With sun shadows on and the contour switch off, the result is
    // API3DDoc_VectorialHatching | API3DDoc_SunShadows.
    document.effects = static_cast<UInt16>(API3DDoc_VectorialHatching |
                                           (project.documents3D.defaults.vectorialSunShadows ? API3DDoc_SunShadows : 0) |
                                           (project.documents3D.defaults.shadowsWithoutContour ? API3DDoc_ShadowsWithoutContour : 0));
    document.hiddenIn3D = project.hiddenIn3D;
    document.storyRange = project.view3D.storyRange;
    return document;
}

}  // namespace

API_3DProjectionInfo DefaultProjection()
{
    API_3DProjectionInfo projection;
    // The zero fill leaves isPersp false, which makes the axonometric record the one in use, and
    // leaves the sun and projMod at 0.
    ZeroFill(projection);
    API_AxonoPars& pars = projection.u.axono;
    pars.azimuth = 270.0;
    // Looking straight down: the rows are the right, up and towards-the-camera axes.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // The identity is its own inverse, so both matrices get the same rows. They must stay inverses
    // of each other if the default view is changed.
    std::copy(std::begin(identity), std::end(identity), pars.tranmat.tmx);
    std::copy(std::begin(identity), std::end(identity), pars.invtranmat.tmx);
    return projection;
}

API_3DDocumentFills DefaultDocumentFills()
{
    API_3DDocumentFills fills;
    ZeroFill(fills);
    fills.uncutSurfaceFillType = API3DDoc_UncutMaterialShaded;
    fills.uncutSurfacePen = 0;
    fills.shadowFillIndex = 1;
    fills.shadowFillPen = 1;
    fills.shadowBackgroundPen = 0;
    fills.shadowContourPen = 1;
    return fills;
}

API_3DDocumentDefaults DefaultDocumentDefaults()
{
    API_3DDocumentDefaults defaults;
    ZeroFill(defaults);
    // Set after the zero fill, which would otherwise wipe the fills again. The two shadow switches
    // stay off.
    defaults.fills = DefaultDocumentFills();
    return defaults;
}

bool FillsAreValid(const API_3DDocumentFills& fills)
{
    const auto penOk = [](Int16 pen) { return pen >= 0 && pen <= 255; };
    // The range test relies on the uncut fill types being numbered in a row between these two
    // constants. The shadow fill index has just a lower bound; whether a fill with that index
    // exists is not looked up here.
    return fills.uncutSurfaceFillType >= API3DDoc_UncutPenColor && fills.uncutSurfaceFillType <= API3DDoc_UncutMaterialNotShaded &&
           penOk(fills.uncutSurfacePen) && penOk(fills.shadowFillPen) && penOk(fills.shadowBackgroundPen) &&
           penOk(fills.shadowContourPen) && fills.shadowFillIndex >= 0;
}

// Returns null when the database has no settings. The pointer leads into the documents vector, so
// it must not be kept across adding or removing a document.
Document3D* Documents3D::Find(const API_Guid& database)
{
    for (Document3D& document : documents)
        if (document.database == database)
            return &document;
    return nullptr;
}

const Document3D* Documents3D::Find(const API_Guid& database) const
{
    // The cast picks the other overload; without it this method would call itself without end. The
    // search changes nothing, so dropping const has no effect on the object.
    return const_cast<Documents3D*>(this)->Find(database);
}

void FillFilter(const std::vector<API_ElemTypeID>& hiddenIn3D, const StoryRange& range, API_3DFilter& filter)
{
    ZeroFill(filter);
    // shown is indexed by the type's number, and types run from 1 to API_LastElemType inclusive,
    // so entry 0 keeps its zero. A type outside that range in hiddenIn3D has no effect.
    for (Int32 type = 1; type <= API_LastElemType; ++type)
        filter.shown[type] = std::find(hiddenIn3D.begin(), hiddenIn3D.end(), static_cast<API_ElemTypeID>(type)) == hiddenIn3D.end();
    filter.firstStory = range.firstStory;
    filter.lastStory = range.lastStory;
    filter.allStories = range.allStories;
    filter.trimToStoryRange = range.trimToStoryRange;
}

void TakeFilter(const API_3DFilter& filter, std::vector<API_ElemTypeID>& hiddenIn3D, StoryRange& range)
{
    // Hidden types keep the order they were hidden in; newly hidden ones go last.
    std::vector<API_ElemTypeID> hidden;
    // The new list is built aside because the old one supplies the order. With types 5 and 2
    // hidden before and a filter that hides 2 and 7, the first loop keeps 2 and drops 5, and the
    // second adds 7, giving 2, 7. If the filter hid 2, 5 and 7, the result would be 5, 2, 7.
    for (API_ElemTypeID type : hiddenIn3D)
        if (type >= 1 && type <= API_LastElemType && !filter.shown[type])
            hidden.push_back(type);
    for (Int32 type = 1; type <= API_LastElemType; ++type) {
        const auto elemType = static_cast<API_ElemTypeID>(type);
        if (!filter.shown[type] && std::find(hidden.begin(), hidden.end(), elemType) == hidden.end())
            hidden.push_back(elemType);
    }
    hiddenIn3D = std::move(hidden);
    range.firstStory = filter.firstStory;
    range.lastStory = filter.lastStory;
    range.allStories = filter.allStories;
    range.trimToStoryRange = filter.trimToStoryRange;
}

namespace {

// {"on", "planes": [{"pa", "pb", "pc", "pd", "cutStatus", "cutPen", "cutMaterial"}]}; the
// last three may be left out (0).
bool ReadCutPlanes3D(const Json& value, CutPlanes3D& cutPlanes, std::string& error)
{
    // Starts over from no planes and not cutting, so nothing of an earlier state is mixed with
    // what is read.
    cutPlanes = CutPlanes3D();
    // value() throws on JSON that is not an object, so the is_object test has to come first. A
    // missing "on" counts as false and a missing "planes" as an empty list.
    const bool shaped = value.is_object() && value.value("on", Json(false)).is_boolean() &&
                        value.value("planes", Json::array()).is_array();
    if (!shaped) {
        error = "The 3D window's \"cutPlanes\" must be {\"on\": boolean, \"planes\": [...]}.";
        return false;
    }
    cutPlanes.on = value.value("on", false);
    for (const Json& plane : value.value("planes", Json::array())) {
        API_3DCutShapeType shape;
        ZeroFill(shape);
        bool ok = plane.is_object();
        // These four are required. ok carries over from one to the next, so after a failure, or
        // when the plane is not an object at all, the remaining names are not looked up.
        for (const auto& [name, coefficient] : {std::pair{"pa", &shape.pa}, {"pb", &shape.pb}, {"pc", &shape.pc}, {"pd", &shape.pd}}) {
            ok = ok && plane.contains(name) && plane[name].is_number();
            if (ok)
                *coefficient = plane[name].get<double>();
        }
        // A member left out keeps its 0; one that is present must be a whole number in range. The
        // value stays 64-bit until that is known, so the casts further down lose nothing.
        auto small = [&](const char* name, Int64 minimum, Int64 maximum, Int64& out) {
            if (!ok || !plane.contains(name))
                return;
            ok = plane[name].is_number_integer() && plane[name].get<Int64>() >= minimum && plane[name].get<Int64>() <= maximum;
            if (ok)
                out = plane[name].get<Int64>();
        };
        Int64 status = 0, pen = 0, material = 0;
        small("cutStatus", INT16_MIN, INT16_MAX, status);
        small("cutPen", INT16_MIN, INT16_MAX, pen);
        small("cutMaterial", INT32_MIN, INT32_MAX, material);
        // The list is capped at 32767 planes, so that their count fits an Int16. The plane number
        // in the message counts from 1: with two planes stored, the failing one is plane 3.
        if (!ok || cutPlanes.planes.size() >= static_cast<std::size_t>(INT16_MAX)) {
            error = "Cutting plane " + std::to_string(cutPlanes.planes.size() + 1) + " of the 3D window is unreadable.";
            return false;
        }
        shape.cutStatus = static_cast<Int16>(status);
        shape.cutPen = static_cast<Int16>(pen);
        shape.cutMaterial = static_cast<API_AttributeIndex>(material);
        cutPlanes.planes.push_back(shape);
    }
    return true;
}

Json CutPlanes3DJson(const CutPlanes3D& cutPlanes)
{
    Json planes = Json::array();
    // The planes are written even while on is false, so switching the cut off, saving and loading
    // does not lose them.
    for (const API_3DCutShapeType& shape : cutPlanes.planes)
        planes.push_back({{"pa", shape.pa},
                          {"pb", shape.pb},
                          {"pc", shape.pc},
                          {"pd", shape.pd},
                          {"cutStatus", shape.cutStatus},
                          {"cutPen", shape.cutPen},
                          {"cutMaterial", shape.cutMaterial}});
    return {{"on", cutPlanes.on}, {"planes", planes}};
}

}  // namespace

// Writes straight into the project, so after false the parts read before the problem stay changed.
// Listed documents are appended; settings already present for a database would make the file's
// settings for it count as a repeat.
bool Views3DFromJson(const Json& document, Project& project, std::string& error)
{
    if (document.contains("view3D")) {
        const Json& view = document["view3D"];
        if (!view.is_object()) {
            error = "The project's \"view3D\" is not an object.";
            return false;
        }
        if (view.contains("projection") && !ReadProjection(view["projection"], project.view3D.projection, "The 3D window's projection", error))
            return false;
        if (view.contains("storyRange") && !ReadStoryRange(view["storyRange"], project.view3D.storyRange, "The 3D window", error))
            return false;
        if (view.contains("cutPlanes") && !ReadCutPlanes3D(view["cutPlanes"], project.view3D.cutPlanes, error))
            return false;
    }
    if (document.contains("documents3D")) {
        const Json& documents = document["documents3D"];
        if (!documents.is_object()) {
            error = "The project's \"documents3D\" is not an object.";
            return false;
        }
        if (documents.contains("defaults")) {
            const Json& defaults = documents["defaults"];
            std::string why;
            // The switches sit directly in "defaults" and the fills in an object of their own,
            // which is the layout Views3DToJson writes.
            if (!defaults.is_object() || !ReadFields(defaults, kDefaultSwitches, &project.documents3D.defaults, why) ||
                (defaults.contains("fills") &&
                 (!defaults["fills"].is_object() || !ReadFields(defaults["fills"], kFillFields, &project.documents3D.defaults.fills, why)))) {
                error = "The 3D Document defaults are unreadable" + (why.empty() ? std::string() : ": " + why) + ".";
                return false;
            }
        }
        if (documents.contains("documents")) {
            const Json& list = documents["documents"];
            if (!list.is_array()) {
                error = "The project's 3D Documents are not a list.";
                return false;
            }
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string where = "3D Document " + std::to_string(i + 1);
                Document3D read;
                if (!ReadDocument(list[i], read, where, error))
                    return false;
                // The database has to exist, be a 3D Document and have no settings yet. This keeps
                // one entry per database, which Find depends on because it stops at the first
                // match.
                const Database* database = project.FindDatabase(read.database);
                if (database == nullptr || database->type != WindowType::Document3D) {
                    error = where + " belongs to no 3D Document database of the project.";
                    return false;
                }
                if (project.documents3D.Find(read.database) != nullptr) {
                    error = where + " repeats the settings of its database.";
                    return false;
                }
                project.documents3D.documents.push_back(std::move(read));
            }
        }
    }
    // Runs last because DocumentFromDefaults copies the window's view, the defaults and
    // project.hiddenIn3D, so all of them must be read by now. With three 3D Document databases and
    // settings in the file for the second alone, the list ends up as second, first, third.
    for (const Database& database : project.databases)
        if (database.type == WindowType::Document3D && project.documents3D.Find(database.guid) == nullptr)
            project.documents3D.documents.push_back(DocumentFromDefaults(project, database.guid));
    return true;
}

void Views3DToJson(const Project& project, Json& document)
{
    document["view3D"] = {{"projection", ProjectionJson(project.view3D.projection)},
                          {"storyRange", StoryRangeJson(project.view3D.storyRange)},
                          {"cutPlanes", CutPlanes3DJson(project.view3D.cutPlanes)}};
    Json defaults = Json::object();
    defaults["fills"] = FillsJson(project.documents3D.defaults.fills);
    WriteFields(&project.documents3D.defaults, kDefaultSwitches, defaults);
    Json list = Json::array();
    // Each document is saved in full, even where it equals the defaults, so changing the defaults
    // later does not alter it on the next load.
    for (const Document3D& item : project.documents3D.documents) {
        Json planes = Json::array();
        for (const API_3DCutPlane& plane : item.cutPlanes)
            planes.push_back({plane.a, plane.b, plane.c, plane.d});
        list.push_back({{"database", GuidText(item.database)},
                        {"projection", ProjectionJson(item.projection)},
                        {"fills", FillsJson(item.fills)},
                        {"effects", item.effects},
                        {"hiddenIn3D", HiddenJson(item.hiddenIn3D)},
                        {"storyRange", StoryRangeJson(item.storyRange)},
                        {"cutPlanes", planes}});
    }
    document["documents3D"] = {{"defaults", defaults}, {"documents", list}};
}

Document3D NewDocument3D(const Project& project, const API_Guid& database)
{
    return DocumentFromDefaults(project, database);
}

}  // namespace HostModel

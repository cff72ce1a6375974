// Every command that takes a list, given 10^2, 10^3 and 10^4 items (10^5 for the cheap ones) on
// a project that has room for them: what a command costs per item should not grow with the number
// of items. The whole request is timed as the main thread handles it (parsing, the input check,
// the command, the answer's text). What a case needs in the project (walls for the commands that
// take elements, layers for those that take layers, ...) is made beforehand with the creation
// commands themselves, as many as the case has items, and put back before every run.
//
// The run ends with a table: processor time per item at each size, the ratio of the largest
// size's to the smallest's, and how far the process's resident memory rose while the largest
// request ran. A ratio above 3 is marked, unless the command's cost is its own (noted in the table).
//
//   bench_batch_scale                              every case
//   bench_batch_scale --benchmark_filter=Walls     the cases of one name
//   bench_batch_scale --items=1000,100000          those sizes in place of the case's own
//   bench_batch_scale --check                      each case once with three items, printing the
//                                                  answers that hold a failed item

#include "Host.hpp"
#include "server/JsonInterface.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// ---- items written from templates

// In an item's text: @i its index; @x @y a place of its own on a grid 6 m apart, @X @Y a place
// 4 m and 3 m from it; @SQ a square of 2 m there (points x, y), @SQZ the same with z; @cx @cy the
// item's point on a circle of the case's items; @{pool} the identifier of the pool's item of the
// same index.
struct ItemPlace {
    // Counts from zero; it chooses the grid place, the point on the circle and the pool's entry.
    std::size_t index = 0;
    // Has to be at least 1 when a text is expanded, since the angle of the circle point is a
    // fraction of it.
    std::size_t count = 1;
};

using Pools = std::map<std::string, std::vector<std::string>>;

// Six significant digits without trailing zeros: 794.0 becomes "794" and 2.5 stays "2.5". The
// coordinates of even the largest cases keep at least one decimal this way, and the form is a
// valid JSON number.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Gives the corners counter-clockwise from the lower left one and does not repeat the first at the
// end. For x 200 and y 200 they are (200, 200), (202, 200), (202, 202) and (200, 202).
std::string Square(double x, double y, bool withZ)
{
    const double corners[4][2] = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}};
    std::string text = "[";
    for (const auto& corner : corners) {
        // Longer than the opening bracket means that a corner is already written, so a comma is
        // due.
        if (text.size() > 1)
            text += ", ";
        text += R"({"x": )" + Number(corner[0]) + R"(, "y": )" + Number(corner[1]) + (withZ ? R"(, "z": 0})" : "}");
    }
    return text + "]";
}

// Copies the pattern character by character and replaces each token that follows an '@'. The place
// decides the numbers and the pools supply the identifiers, so the same pattern with the same
// place and pools gives the same text.
std::string Expand(const std::string& pattern, const ItemPlace& place, const Pools& pools)
{
    // A hundred places to a row: index 205 stands at x = 200 + 5 * 6 = 230 and y = 200 + 2 * 6 =
    // 212. The 2 m squares and the offsets of 4 m and 3 m stay inside the 6 m step, so the items
    // of one template do not run into their neighbours.
    const double x = 200.0 + static_cast<double>(place.index % 100) * 6.0;
    const double y = 200.0 + static_cast<double>(place.index / 100) * 6.0;
    // Item 1 of 4 stands a quarter turn round the circle. Dividing by the count, not by the count
    // less one, keeps the last point from falling on the first.
    const double angle = 2.0 * 3.14159265358979 * static_cast<double>(place.index) / static_cast<double>(place.count);
    // The radius grows with the count so that neighbouring points stay apart: 100 points lie on
    // 110 m, about 6.9 m from each other, and 100,000 points on 10,100 m, still some 0.63 m from
    // each other.
    const double radius = 100.0 + static_cast<double>(place.count) / 10.0;
    std::string text;
    text.reserve(pattern.size() + 64);
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '@') {
            text += pattern[at];
            continue;
        }
        const std::string_view rest = std::string_view(pattern).substr(at + 1);
        // Tests the text after the '@' and, on a match, moves the position to the token's last
        // character; the loop's own step then goes on to what follows. Without a match nothing
        // moves, so the tests can be tried one after another.
        const auto token = [&](std::string_view name) {
            if (rest.substr(0, name.size()) != name)
                return false;
            at += name.size();
            return true;
        };
        // The order of these tests matters where one token begins another: "SQZ" has to come
        // before "SQ", or the Z would be left standing in the text. A new token needs the same
        // care, as a match looks at the beginning of the rest alone.
        if (token("{")) {
            // The position is on the opening brace here, and the pool's name is what lies between
            // the braces, so a pattern has to close each brace it opens.
            const std::size_t end = pattern.find('}', at);
            const std::string pool = pattern.substr(at + 1, end - at - 1);
            const auto found = pools.find(pool);
            // A pool that was not made and one without identifiers end the same way. A case that
            // forgets to list a pool it refers to therefore fails while it is being prepared,
            // before anything is timed.
            if (found == pools.end() || found->second.empty())
                throw std::runtime_error("the pool " + pool + " is empty");
            // A pool shorter than the case is gone through again from its start: with three
            // identifiers, index 7 takes the one at 1. The cases on the project's few views rely
            // on this.
            text += found->second[place.index % found->second.size()];
            at = end;
        } else if (token("SQZ")) {
            text += Square(x, y, true);
        } else if (token("SQ")) {
            text += Square(x, y, false);
        } else if (token("cx")) {
            text += Number(radius * std::cos(angle));
        } else if (token("cy")) {
            text += Number(radius * std::sin(angle));
        } else if (token("i")) {
            text += std::to_string(place.index);
        } else if (token("x")) {
            text += Number(x);
        } else if (token("y")) {
            text += Number(y);
        } else if (token("X")) {
            text += Number(x + 4);
        } else if (token("Y")) {
            text += Number(y + 3);
        } else {
            // An '@' that begins no token is kept as it is, and the character after it is copied
            // in the next round.
            text += '@';
        }
    }
    return text;
}

// ---- what the cases need in the project

// A pool: as many things as a case has items, made by a command whose answer lists their
// identifiers (a GUID, or a project information field's key) in its first list.
struct Pool {
    // What other templates write between the braces of @{...}, what the cases and the needs of
    // other pools ask for, and the key under which MakePool files the identifiers.
    const char* name;
    const char* command;  // "Namespace.Command"
    // The request's member that carries the items. The answer's list is not looked up by this
    // name, since ListedIdentifiers takes the first list it meets.
    const char* list;
    std::string item;
    std::vector<const char*> needs;
};

const char* const kObject = "Dining Table";
const char* const kLamp = "Ceiling Lamp";
// Sent as the data of the items whose format is "png". It reaches the templates through a pool
// with this single entry, so all items of a case carry the same text.
const char* const kPng = "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAYAAAD0eNT6AAAAEElEQVR4nGP4z8Dwn4GBAQAPAAP+azoKigAAAABJRU5ErkJggg==";

// Built on the first call and kept until the program ends, which lets PoolItem hand out references
// into it.
const std::vector<Pool>& ThePools()
{
    // An item that names other pools in @{...} has to list them as its needs, because MakePool
    // makes those first and Expand knows the pools made so far and no others. Windows and doors
    // stand on the same 4 m walls, at 1.5 m and at 3 m. Names such as "system" or "sourceProfile"
    // have no row here; MakePool fills them itself.
    static const std::vector<Pool> pools = {
        {"walls", "OmbravoVexal.CreateWalls", "wallsData",
         R"({"begCoordinate": {"x": @x, "y": @y}, "endCoordinate": {"x": @X, "y": @y}, "height": 3, "thickness": 0.3})", {}},
        {"columns", "OmbravoVexal.CreateColumns", "columnsData", R"({"coordinates": {"x": @x, "y": @Y, "z": 0}, "height": 2.8})", {}},
        {"beams", "OmbravoVexal.CreateBeams", "beamsData",
         R"({"begCoordinate": {"x": @x, "y": @Y}, "endCoordinate": {"x": @X, "y": @Y}, "zCoordinate": 3})", {}},
        {"slabs", "OmbravoVexal.CreateSlabs", "slabsData", R"({"level": 0, "polygonCoordinates": @SQ})", {}},
        {"objects", "OmbravoVexal.CreateObjects", "objectsData",
         std::string(R"({"libraryPartName": ")") + kObject + R"(", "coordinates": {"x": @x, "y": @y, "z": 0}})", {}},
        {"lamps", "OmbravoVexal.CreateLamps", "lampsData",
         std::string(R"({"libraryPartName": ")") + kLamp + R"(", "coordinates": {"x": @x, "y": @y, "z": 2.5}})", {}},
        {"meshes", "OmbravoVexal.CreateMeshes", "meshesData", R"({"polygonCoordinates": @SQZ})", {}},
        {"morphs", "OmbravoVexal.CreateMorphs", "morphsData", R"({"basePoint": {"x": @x, "y": @y, "z": 0}, "size": {"x": 2, "y": 3, "z": 1}})", {}},
        {"roofs", "OmbravoVexal.CreateRoofs", "roofsData", R"({"level": 3, "polygonCoordinates": @SQ})", {}},
        {"stairs", "OmbravoVexal.CreateStairs", "stairsData",
         R"({"baseLinePoints": [{"x": @x, "y": @y}, {"x": @X, "y": @y}], "zCoordinate": 0, "totalHeight": 2.8})", {}},
        {"windows", "OmbravoVexal.CreateWindows", "windowsData", R"({"ownerWallId": {"guid": "@{walls}"}, "centerOffset": 1.5})", {"walls"}},
        {"doors", "OmbravoVexal.CreateDoors", "doorsData", R"({"ownerWallId": {"guid": "@{walls}"}, "centerOffset": 3})", {"walls"}},
        {"zones", "OmbravoVexal.CreateZones", "zonesData", R"({"name": "Room @i", "numberStr": "@i", "geometry": {"polygonCoordinates": @SQ}})", {}},
        {"sections", "OmbravoVexal.CreateSections", "sectionsData",
         R"({"startCoordinate": {"x": @x, "y": @y}, "endCoordinate": {"x": @X, "y": @y}, "name": "Cut @i"})", {}},
        {"dimensions", "OmbravoVexal.CreateWallThicknessDimensions", "dimensionsData",
         R"({"wallId": {"guid": "@{walls}"}, "referencePoint": {"x": @x, "y": @Y}, "direction": {"x": 1, "y": 0}})", {"walls"}},
        {"groups", "OmbravoVexal.CreateGroups", "elementGroups",
         R"({"elements": [{"elementId": {"guid": "@{walls}"}}, {"elementId": {"guid": "@{columns}"}}]})", {"walls", "columns"}},
        {"fields", "OmbravoVexal.CreateProjectInfoFields", "projectInfoFields", R"({"projectInfoName": "Bench field @i"})", {}},
        {"layers", "OmbravoVexal.CreateLayers", "layerDataArray", R"({"name": "Bench Layer @i"})", {}},
        {"layerCombinations", "OmbravoVexal.CreateLayerCombinations", "layerCombinationDataArray",
         R"({"name": "Bench Combination @i", "layers": []})", {}},
        {"lines", "OmbravoVexal.CreateLines", "lineDataArray",
         R"({"name": "Bench Line @i", "lineType": "Dashed", "period": 2.0, "dashItems": [{"dash": 1.5, "gap": 0.5}]})", {}},
        {"fills", "OmbravoVexal.CreateFills", "fillDataArray", R"({"name": "Bench Fill @i", "subType": "Vector", "bitPattern": "0102030405060708"})", {}},
        {"zoneCategories", "OmbravoVexal.CreateZoneCategories", "zoneCategoryDataArray", R"({"name": "Bench Category @i", "categoryCode": "B@i"})", {}},
        {"mepSystems", "OmbravoVexal.CreateMEPSystems", "mepSystemDataArray", R"({"name": "Bench System @i", "domain": "Piping"})", {}},
        {"penTables", "OmbravoVexal.CreatePenTables", "penTableDataArray", R"({"name": "Bench Pens @i", "pens": [{"index": 4, "width": 0.7}]})", {}},
        {"profiles", "OmbravoVexal.CreateProfiles", "profileDataArray", R"({"name": "Bench Profile @i", "sourceAttributeId": {"attributeId": {"guid": "@{sourceProfile}"}}})",
         {"sourceProfile"}},
        {"buildingMaterials", "OmbravoVexal.CreateBuildingMaterials", "buildingMaterialDataArray", R"({"name": "Bench Material @i", "id": "BM-@i"})", {}},
        {"composites", "OmbravoVexal.CreateComposites", "compositeDataArray",
         R"({"name": "Bench Composite @i", "useWith": ["Wall"], "skins": [{"type": "Core", "buildingMaterialId": {"attributeId": {"guid": "@{sourceMaterial}"}}, "framePen": 1, "thickness": 0.25}],)"
         R"( "separators": [{"lineTypeId": {"attributeId": {"guid": "@{sourceLine}"}}, "linePen": 1}, {"lineTypeId": {"attributeId": {"guid": "@{sourceLine}"}}, "linePen": 1}]})",
         {"sourceMaterial", "sourceLine"}},
        {"surfaces", "OmbravoVexal.CreateSurfaces", "surfaceDataArray", R"({"name": "Bench Surface @i", "materialType": "Matte"})", {}},
        {"classificationItems", "OmbravoVexal.CreateClassificationItems", "newClassificationItems",
         R"({"classificationSystemId": {"guid": "@{system}"}, "classificationItemDetails": {"id": "C@i", "name": "Item @i", "description": ""}})",
         {"system"}},
        {"ifcIds", "OmbravoVexal.GetIFCIdsOfElements", "elements", R"({"elementId": {"guid": "@{walls}"}})", {"walls"}},
        // Properties, design options, keynotes.
        {"propertyGroups", "OmbravoVexal.CreatePropertyGroups", "propertyGroups", R"({"propertyGroup": {"name": "Bench Group @i", "description": ""}})", {}},
        {"properties", "OmbravoVexal.CreatePropertyDefinitions", "propertyDefinitions",
         R"({"propertyDefinition": {"name": "Bench Property @i", "description": "", "type": "string", "isEditable": true, "availability": [], "group": {"propertyGroupId": {"guid": "@{propertyGroups}"}}}})",
         {"propertyGroups"}},
        {"designOptions", "OmbravoVexal.CreateDesignOptions", "designOptions", R"({"name": "Option @i", "id": "O-@i", "ownerSetName": "Entrance"})", {}},
        {"keynoteItems", "OmbravoVexal.CreateKeynoteItems", "itemsData", R"({"key": "B.@i", "parentFolderId": {"guid": "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A22"}})",
         {}},
        {"solidLinks", "OmbravoVexal.CreateSolidElementLinks", "solidLinks",
         R"({"targetId": {"guid": "@{walls}"}, "operatorId": {"guid": "@{morphs}"}, "operation": "Subtraction"})", {"walls", "morphs"}},
    };
    return pools;
}

// Lets a creation case send the very items that its pool is made of, so the two cannot drift
// apart. The names are compared as texts, not as pointers, and a misspelt one throws while the
// cases are being built.
const std::string& PoolItem(const char* name)
{
    for (const Pool& pool : ThePools())
        if (std::strcmp(pool.name, name) == 0)
            return pool.item;
    throw std::logic_error(std::string("no pool ") + name);
}

// ---- the cases

struct ListOfItems {
    // The request's member that holds the list; it is written into the request without escaping.
    const char* member;
    std::string item;
};

// One row of the table that TheCases fills by position, so a field added or moved in the middle
// changes the meaning of the rows. The last three fields may be left out, and a row that sets a
// later one has to spell out those before it.
struct BatchCase {
    // Also the key of the results: two cases of one name would write into the same entry.
    const char* name;     // the benchmark's, unique
    const char* command;  // "Namespace.Command"
    std::vector<ListOfItems> lists;
    const char* other;  // the other parameters, members of an object without its braces (may use @{pool}: its first)
    // Made in this order, each together with what it needs. A pool that changes the state of the
    // project, such as "shared", therefore comes after the pools that have to be made before that
    // change.
    std::vector<const char*> pools;
    bool cheap = false;           // also 10^5 items
    const char* note = nullptr;   // where the cost per item is the command's own, or what the items are
    // Only 10^2 and 10^3 items: a project of 10^4 pen tables (255 pens, some 40 KB, each) held three
    // times (the prepared one, the host's and its copy) does not fit in the bench's 3 GB.
    bool heavy = false;
};

// Refers to the walls, so a case that uses it has to have that pool made, either by listing it or
// through another pool's needs, as GetSolidElementLinks does through "solidLinks".
const char* const kElementItem = R"({"elementId": {"guid": "@{walls}"}})";

// Builds the whole table anew on each call and answers it by value. Whoever keeps references to
// single cases has to keep the vector as well, which main does with a static.
std::vector<BatchCase> TheCases()
{
    // A case without lists, such as GetElementsByType, sends the same request at every size; its
    // count shows in the project instead, through the pools. A pool may also be made and not named
    // in the request, as the windows are for GetConnectedElements. When a case changes things, it
    // works on those its pools made, because the project is put back before each run.
    std::vector<BatchCase> cases = {
        // Own commands of the add-on.
        {"OwnCreateFills", "Ombravo.CreateFills", {{"fills", R"({"contours": [{"points": @SQ}]})"}}, "", {}},
        {"OwnCreateTexts", "Ombravo.CreateTexts", {{"texts", R"({"coordinate": {"x": @x, "y": @y}, "text": "t@i"})"}}, "", {}},
        {"OwnPlaceFigures", "Ombravo.PlaceFigures",
         {{"figures", R"({"data": "@{png}", "format": "png", "box": {"xMin": @x, "yMin": @y, "xMax": @X, "yMax": @Y}})"}}, "", {"png"}},
        {"OwnPlaceDrawings", "Ombravo.PlaceDrawings",
         {{"drawings", R"({"data": "@{png}", "format": "png", "box": {"xMin": @x, "yMin": @y, "xMax": @X, "yMax": @Y}})"}}, "", {"png"}},
        {"OwnCreateMeshOutline", "Ombravo.CreateMesh", {{"outline", R"({"x": @cx, "y": @cy, "z": 0})"}}, "", {}, true,
         "items: the points of one mesh's outline"},
        {"OwnCreateSlabs", "Ombravo.CreateSlabs", {{"slabs", R"({"contours": [{"points": @SQ}]})"}}, "", {}},
        {"OwnModifyLayers", "Ombravo.ModifyLayers", {{"layers", R"({"name": "Bench Layer @i", "isHidden": true})"}}, "", {"layers"}},
        {"OwnSetViewDesignOptions", "Ombravo.SetViewDesignOptions", {{"navigatorItemIds", R"({"guid": "@{views}"})"}}, "", {"views"}, true,
         "items: the project's few views, repeated"},
        {"OwnArrangeDrawings", "Ombravo.ArrangeDrawings", {{"drawings", R"({"guid": "@{layoutDrawings}", "x": @x, "y": @y})"}},
         R"("layoutDatabaseId": {"guid": "@{layout}"})", {"layoutDrawings", "layout"}},
        // Application and project.
        {"GetSpecialFolders", "OmbravoVexal.GetSpecialFolders", {{"folderTypes", R"("@{folderTypes}")"}}, "", {"folderTypes"}, true},
        {"CreateProjectInfoFields", "OmbravoVexal.CreateProjectInfoFields", {{"projectInfoFields", R"({"projectInfoName": "Field @i", "projectInfoValue": "v"})"}},
         "", {}, true},
        {"DeleteProjectInfoFields", "OmbravoVexal.DeleteProjectInfoFields", {{"projectInfoIds", R"("@{fields}")"}}, "", {"fields"}, true},
        {"SetStories", "OmbravoVexal.SetStories", {{"stories", R"({"dispOnSections": true, "level": @i, "name": "Story @i"})"}}, "", {}, false,
         "reads the story structure back after every change, as it must: n * n"},
        // Elements: lists and selection.
        {"GetElementsByType", "OmbravoVexal.GetElementsByType", {}, R"("elementType": "Wall", "filters": ["IsEditable"])", {"walls"}, true,
         "items: the project's walls"},
        {"GetAllElements", "OmbravoVexal.GetAllElements", {}, R"("filters": ["IsEditable"])", {"walls"}, true, "items: the project's walls"},
        {"ChangeSelectionOfElements", "OmbravoVexal.ChangeSelectionOfElements", {{"addElementsToSelection", kElementItem}}, "", {"walls"}, true},
        {"FilterElements", "OmbravoVexal.FilterElements", {{"elements", kElementItem}}, R"("filters": ["IsEditable", "IsVisibleIn3D"])", {"walls"}, true},
        {"GetDetailsOfElements", "OmbravoVexal.GetDetailsOfElements", {{"elements", kElementItem}}, "", {"walls"}, true},
        {"SetDetailsOfElements", "OmbravoVexal.SetDetailsOfElements",
         {{"elementsWithDetails", R"({"elementId": {"guid": "@{walls}"}, "details": {"floorIndex": 0}})"}}, "", {"walls"}},
        {"Get3DBoundingBoxes", "OmbravoVexal.Get3DBoundingBoxes", {{"elements", kElementItem}}, "", {"walls"}},
        {"GetSubelementsOfHierarchicalElements", "OmbravoVexal.GetSubelementsOfHierarchicalElements",
         {{"elements", R"({"elementId": {"guid": "@{stairs}"}})"}}, "", {"stairs"}},
        {"GetConnectedElements", "OmbravoVexal.GetConnectedElements", {{"elements", kElementItem}}, R"("connectedElementType": "Window")",
         {"walls", "windows"}},
        {"GetSectionElements", "OmbravoVexal.GetSectionElements", {}, "", {"sections"}, false, "items: the project's sections"},
        {"GetRelationsOfElements", "OmbravoVexal.GetRelationsOfElements", {{"elements", kElementItem}}, "", {"walls"}},
        {"GetCollisions", "OmbravoVexal.GetCollisions",
         {{"elementsGroup1", kElementItem}, {"elementsGroup2", R"({"elementId": {"guid": "@{columns}"}})"}}, "", {"walls", "columns"}},
        {"HighlightElements", "OmbravoVexal.HighlightElements", {{"elements", kElementItem}, {"highlightedColors", "[255, 0, 0, 255]"}}, "",
         {"walls"}, true},
        {"MoveElements", "OmbravoVexal.MoveElements",
         {{"elementsWithMoveVectors", R"({"elementId": {"guid": "@{walls}"}, "moveVector": {"x": 1, "y": 0, "z": 0}})"}}, "", {"walls"}},
        {"MoveElementsCopies", "OmbravoVexal.MoveElements",
         {{"elementsWithMoveVectors", R"({"elementId": {"guid": "@{walls}"}, "moveVector": {"x": 0, "y": 1, "z": 0}, "copy": true})"}}, "",
         {"walls"}},
        {"RotateElements", "OmbravoVexal.RotateElements",
         {{"elementsWithRotations",
           R"({"elementId": {"guid": "@{walls}"}, "rotation": {"origin": {"x": @x, "y": @y}, "beginPoint": {"x": @X, "y": @y}, "endPoint": {"x": @x, "y": @Y}}})"}},
         "", {"walls"}},
        {"DeleteElements", "OmbravoVexal.DeleteElements", {{"elements", kElementItem}}, "", {"walls"}},
        {"LockElements", "OmbravoVexal.LockElements", {{"elements", kElementItem}}, "", {"walls"}, true},
        {"UnlockElements", "OmbravoVexal.UnlockElements", {{"elements", kElementItem}}, "", {"walls"}, true},
        {"GetGDLParametersOfElements", "OmbravoVexal.GetGDLParametersOfElements", {{"elements", R"({"elementId": {"guid": "@{objects}"}})"}}, "",
         {"objects"}},
        {"SetGDLParametersOfElements", "OmbravoVexal.SetGDLParametersOfElements",
         {{"elementsWithGDLParameters", R"({"elementId": {"guid": "@{objects}"}, "gdlParameters": [{"name": "A", "value": 1.2}]})"}}, "",
         {"objects"}},
        // Elements: creation.
        {"CreateColumns", "OmbravoVexal.CreateColumns", {{"columnsData", PoolItem("columns")}}, "", {}},
        {"CreateWalls", "OmbravoVexal.CreateWalls", {{"wallsData", PoolItem("walls")}}, "", {}},
        {"CreateBeams", "OmbravoVexal.CreateBeams", {{"beamsData", PoolItem("beams")}}, "", {}},
        {"CreateStairs", "OmbravoVexal.CreateStairs", {{"stairsData", PoolItem("stairs")}}, "", {}},
        {"CreateSlabs", "OmbravoVexal.CreateSlabs", {{"slabsData", PoolItem("slabs")}}, "", {}},
        {"CreateWindows", "OmbravoVexal.CreateWindows", {{"windowsData", PoolItem("windows")}}, "", {"walls"}},
        {"CreateDoors", "OmbravoVexal.CreateDoors", {{"doorsData", PoolItem("doors")}}, "", {"walls"}},
        {"CreateOpenings", "OmbravoVexal.CreateOpenings",
         {{"openingsData", R"({"ownerElementId": {"guid": "@{walls}"}, "basePoint": {"x": @x, "y": @y, "z": 1}, "width": 0.5, "height": 0.5})"}}, "",
         {"walls"}},
        {"CreateMorphs", "OmbravoVexal.CreateMorphs", {{"morphsData", PoolItem("morphs")}}, "", {}},
        {"CreateRoofs", "OmbravoVexal.CreateRoofs", {{"roofsData", PoolItem("roofs")}}, "", {}},
        {"CreateAssociativeDimensions", "OmbravoVexal.CreateAssociativeDimensions",
         {{"dimensionsData",
           R"({"referencePoint": {"x": @x, "y": @Y}, "direction": {"x": 1, "y": 0}, "witnessPoints": [{"elementId": {"guid": "@{walls}"}}, {"elementId": {"guid": "@{columns}"}}]})"}},
         "", {"walls", "columns"}},
        {"CreateWallThicknessDimensions", "OmbravoVexal.CreateWallThicknessDimensions", {{"dimensionsData", PoolItem("dimensions")}}, "", {"walls"}},
        {"GetDimensionData", "OmbravoVexal.GetDimensionData", {{"elements", R"({"elementId": {"guid": "@{dimensions}"}})"}}, "", {"dimensions"}},
        {"CreateZones", "OmbravoVexal.CreateZones", {{"zonesData", PoolItem("zones")}}, "", {}},
        {"CreatePolylines", "OmbravoVexal.CreatePolylines", {{"polylinesData", R"({"coordinates": @SQ})"}}, "", {}},
        {"CreateLineElements", "OmbravoVexal.CreateLineElements",
         {{"linesData", R"({"begCoordinate": {"x": @x, "y": @y}, "endCoordinate": {"x": @X, "y": @Y}})"}}, "", {}},
        {"CreateArcs", "OmbravoVexal.CreateArcs", {{"arcsData", R"({"origin": {"x": @x, "y": @y}, "radius": 1, "begAngle": 0, "endAngle": 1.5})"}}, "", {}},
        {"CreateCircles", "OmbravoVexal.CreateCircles", {{"circlesData", R"({"origin": {"x": @x, "y": @y}, "radius": 1})"}}, "", {}},
        {"CreateHotspots", "OmbravoVexal.CreateHotspots", {{"hotspotsData", R"({"position": {"x": @x, "y": @y}})"}}, "", {}},
        {"CreateHatches", "OmbravoVexal.CreateHatches", {{"hatchesData", R"({"coordinates": @SQ})"}}, "", {}},
        {"CreateSplines", "OmbravoVexal.CreateSplines", {{"splinesData", R"({"coordinates": @SQ})"}}, "", {}},
        {"CreateObjects", "OmbravoVexal.CreateObjects", {{"objectsData", PoolItem("objects")}}, "", {}},
        {"CreateLamps", "OmbravoVexal.CreateLamps", {{"lampsData", PoolItem("lamps")}}, "", {}},
        {"CreateMeshes", "OmbravoVexal.CreateMeshes", {{"meshesData", PoolItem("meshes")}}, "", {}},
        {"CreateLabels", "OmbravoVexal.CreateLabels", {{"labelsData", R"({"begCoordinate": {"x": @x, "y": @y}, "text": "Label @i"})"}}, "", {}},
        {"CreateTexts", "OmbravoVexal.CreateTexts", {{"textsData", R"({"coordinate": {"x": @x, "y": @y, "z": 0}, "text": "Text @i"})"}}, "", {}},
        // Elements: changes.
        {"ModifyWalls", "OmbravoVexal.ModifyWalls", {{"wallsWithDetails", R"({"elementId": {"guid": "@{walls}"}, "height": 3.5})"}}, "", {"walls"}},
        {"ModifyBeams", "OmbravoVexal.ModifyBeams", {{"beamsWithDetails", R"({"elementId": {"guid": "@{beams}"}, "height": 0.5})"}}, "", {"beams"}},
        {"ModifySlabs", "OmbravoVexal.ModifySlabs", {{"slabsWithDetails", R"({"elementId": {"guid": "@{slabs}"}, "thickness": 0.4})"}}, "", {"slabs"}},
        {"ModifyColumns", "OmbravoVexal.ModifyColumns", {{"columnsWithDetails", R"({"elementId": {"guid": "@{columns}"}, "height": 3})"}}, "",
         {"columns"}},
        {"ModifyWindows", "OmbravoVexal.ModifyWindows", {{"windowsWithDetails", R"({"elementId": {"guid": "@{windows}"}, "width": 1.1})"}}, "",
         {"windows"}},
        {"ModifyDoors", "OmbravoVexal.ModifyDoors", {{"doorsWithDetails", R"({"elementId": {"guid": "@{doors}"}, "width": 0.95})"}}, "", {"doors"}},
        {"ModifyMorphs", "OmbravoVexal.ModifyMorphs",
         {{"morphsWithDetails", R"({"elementId": {"guid": "@{morphs}"}, "translation": {"x": 0, "y": 0, "z": 1}})"}}, "", {"morphs"}},
        {"ModifyRoofs", "OmbravoVexal.ModifyRoofs", {{"roofsWithDetails", R"({"elementId": {"guid": "@{roofs}"}, "thickness": 0.3})"}}, "", {"roofs"}},
        {"ModifyMeshes", "OmbravoVexal.ModifyMeshes",
         {{"meshesData", R"({"elementId": {"guid": "@{meshes}"}, "meshData": {"level": 0.5}})"}}, "", {"meshes"}},
        {"ModifyObjects", "OmbravoVexal.ModifyObjects", {{"objectsWithDetails", R"({"elementId": {"guid": "@{objects}"}, "angle": 0.5})"}}, "",
         {"objects"}},
        {"ModifyLamps", "OmbravoVexal.ModifyLamps", {{"lampsWithDetails", R"({"elementId": {"guid": "@{lamps}"}, "angle": 0.5})"}}, "", {"lamps"}},
        // Groups, classifications, links.
        {"CreateGroups", "OmbravoVexal.CreateGroups", {{"elementGroups", PoolItem("groups")}}, "", {"walls", "columns"}},
        {"GetGroupsOfElements", "OmbravoVexal.GetGroupsOfElements", {{"elements", kElementItem}}, "", {"walls", "groups"}},
        {"GetElementsOfGroups", "OmbravoVexal.GetElementsOfGroups", {{"groups", R"({"groupId": {"guid": "@{groups}"}})"}}, "", {"groups"}},
        {"GetClassificationsOfElements", "OmbravoVexal.GetClassificationsOfElements", {{"elements", kElementItem}},
         R"("classificationSystemIds": [{"classificationSystemId": {"guid": "@{system}"}}])", {"walls", "system"}},
        {"SetClassificationsOfElements", "OmbravoVexal.SetClassificationsOfElements",
         {{"elementClassifications",
           R"({"elementId": {"guid": "@{walls}"}, "classificationId": {"classificationSystemId": {"guid": "@{system}"}, "classificationItemId": {"guid": "@{classificationItems}"}}})"}},
         "", {"walls", "classificationItems"}},
        {"CreateClassificationSystems", "OmbravoVexal.CreateClassificationSystems",
         {{"classificationSystemsWithItems",
           R"({"classificationSystem": {"name": "System @i", "description": "", "source": "", "version": "1", "date": "2024-01-01"}, "classificationItems": []})"}},
         "", {}},
        {"CreateClassificationItems", "OmbravoVexal.CreateClassificationItems", {{"newClassificationItems", PoolItem("classificationItems")}}, "", {"system"}},
        {"DeleteClassificationSystems", "OmbravoVexal.DeleteClassificationSystems",
         {{"classificationSystemIds", R"({"classificationSystemId": {"guid": "@{classificationSystems}"}})"}}, "", {"classificationSystems"}},
        {"DeleteClassificationItems", "OmbravoVexal.DeleteClassificationItems",
         {{"classificationItemIds", R"({"classificationItemId": {"guid": "@{classificationItems}"}})"}}, "", {"classificationItems"}},
        {"CreateSolidElementLinks", "OmbravoVexal.CreateSolidElementLinks", {{"solidLinks", PoolItem("solidLinks")}}, "", {"walls", "morphs"}},
        {"RemoveSolidElementLinks", "OmbravoVexal.RemoveSolidElementLinks",
         {{"solidLinks", R"({"targetId": {"guid": "@{walls}"}, "operatorId": {"guid": "@{morphs}"}})"}}, "", {"solidLinks"}},
        {"GetSolidElementLinks", "OmbravoVexal.GetSolidElementLinks", {{"elements", kElementItem}}, "", {"solidLinks"}},
        // Attributes.
        {"DeleteAttributes", "OmbravoVexal.DeleteAttributes", {{"attributesToDelete", R"({"attributeType": "Layer", "attributeId": {"attributeId": {"guid": "@{layers}"}}})"}},
         "", {"layers"}},
        {"CreateLayers", "OmbravoVexal.CreateLayers", {{"layerDataArray", PoolItem("layers")}}, "", {}},
        {"CreateLayerCombinations", "OmbravoVexal.CreateLayerCombinations", {{"layerCombinationDataArray", PoolItem("layerCombinations")}}, "", {}},
        {"CreateLines", "OmbravoVexal.CreateLines", {{"lineDataArray", PoolItem("lines")}}, "", {}},
        {"CreateFills", "OmbravoVexal.CreateFills", {{"fillDataArray", PoolItem("fills")}}, "", {}},
        {"CreateZoneCategories", "OmbravoVexal.CreateZoneCategories", {{"zoneCategoryDataArray", PoolItem("zoneCategories")}}, "", {}},
        {"CreateMEPSystems", "OmbravoVexal.CreateMEPSystems", {{"mepSystemDataArray", PoolItem("mepSystems")}}, "", {}},
        {"CreatePenTables", "OmbravoVexal.CreatePenTables", {{"penTableDataArray", PoolItem("penTables")}}, "", {}},
        {"CreateProfiles", "OmbravoVexal.CreateProfiles", {{"profileDataArray", PoolItem("profiles")}}, "", {"sourceProfile"}},
        {"CreateBuildingMaterials", "OmbravoVexal.CreateBuildingMaterials", {{"buildingMaterialDataArray", PoolItem("buildingMaterials")}}, "", {}},
        {"CreateComposites", "OmbravoVexal.CreateComposites", {{"compositeDataArray", PoolItem("composites")}}, "", {"sourceMaterial", "sourceLine"}},
        {"CreateSurfaces", "OmbravoVexal.CreateSurfaces", {{"surfaceDataArray", PoolItem("surfaces")}}, "", {}},
        {"GetBuildingMaterialPhysicalProperties", "OmbravoVexal.GetBuildingMaterialPhysicalProperties",
         {{"attributeIds", R"({"attributeId": {"guid": "@{buildingMaterials}"}})"}}, "", {"buildingMaterials"}},
        {"GetLayerCombinations", "OmbravoVexal.GetLayerCombinations", {{"attributes", R"({"attributeId": {"guid": "@{layerCombinations}"}})"}}, "",
         {"layerCombinations"}},
        {"GetLines", "OmbravoVexal.GetLines", {{"attributeIds", R"({"attributeId": {"guid": "@{lines}"}})"}}, "", {"lines"}},
        {"GetFills", "OmbravoVexal.GetFills", {{"attributeIds", R"({"attributeId": {"guid": "@{fills}"}})"}}, "", {"fills"}},
        {"GetZoneCategories", "OmbravoVexal.GetZoneCategories", {{"attributeIds", R"({"attributeId": {"guid": "@{zoneCategories}"}})"}}, "",
         {"zoneCategories"}},
        {"GetMEPSystems", "OmbravoVexal.GetMEPSystems", {{"attributeIds", R"({"attributeId": {"guid": "@{mepSystems}"}})"}}, "", {"mepSystems"}},
        {"GetPenTables", "OmbravoVexal.GetPenTables", {{"attributeIds", R"({"attributeId": {"guid": "@{penTables}"}})"}},
         R"("fields": ["isActiveForModel", "isActiveForLayout"])", {"penTables"}, false, "without their pens; 10^4 tables do not fit", true},
        {"GetPenTablesWithPens", "OmbravoVexal.GetPenTables", {{"attributeIds", R"({"attributeId": {"guid": "@{penTables}"}})"}}, "", {"penTables"},
         false, "255 pens a table; 10^4 tables do not fit", true},
        {"GetProfiles", "OmbravoVexal.GetProfiles", {{"attributeIds", R"({"attributeId": {"guid": "@{profiles}"}})"}}, "", {"profiles"}},
        {"GetComposites", "OmbravoVexal.GetComposites", {{"attributeIds", R"({"attributeId": {"guid": "@{composites}"}})"}}, "", {"composites"}},
        {"GetSurfaces", "OmbravoVexal.GetSurfaces", {{"attributeIds", R"({"attributeId": {"guid": "@{surfaces}"}})"}}, "", {"surfaces"}},
        {"GetLayers", "OmbravoVexal.GetLayers", {{"attributeIds", R"({"attributeId": {"guid": "@{layers}"}})"}}, "", {"layers"}},
        {"GetBuildingMaterials", "OmbravoVexal.GetBuildingMaterials", {{"attributeIds", R"({"attributeId": {"guid": "@{buildingMaterials}"}})"}}, "",
         {"buildingMaterials"}},
        // Properties.
        {"CreatePropertyGroups", "OmbravoVexal.CreatePropertyGroups", {{"propertyGroups", PoolItem("propertyGroups")}}, "", {}},
        {"DeletePropertyGroups", "OmbravoVexal.DeletePropertyGroups", {{"propertyGroupIds", R"({"propertyGroupId": {"guid": "@{propertyGroups}"}})"}}, "",
         {"propertyGroups"}},
        {"CreatePropertyDefinitions", "OmbravoVexal.CreatePropertyDefinitions", {{"propertyDefinitions", PoolItem("properties")}}, "", {"propertyGroups"}},
        {"DeletePropertyDefinitions", "OmbravoVexal.DeletePropertyDefinitions", {{"propertyIds", R"({"propertyId": {"guid": "@{properties}"}})"}}, "",
         {"properties"}},
        // Design options.
        {"CreateDesignOptionSets", "OmbravoVexal.CreateDesignOptionSets", {{"designOptionSets", R"("Set @i")"}}, "", {}},
        {"CreateDesignOptions", "OmbravoVexal.CreateDesignOptions", {{"designOptions", PoolItem("designOptions")}}, "", {}},
        {"MoveElementsToDesignOptions", "OmbravoVexal.MoveElementsToDesignOptions",
         {{"elementDesignOptionPairs", R"({"elementId": {"guid": "@{walls}"}, "designOptionId": {"guid": "@{designOptions}"}})"}}, "",
         {"walls", "designOptions"}},
        {"GetDesignOptionForElements", "OmbravoVexal.GetDesignOptionForElements", {{"elements", kElementItem}}, "", {"walls"}},
        // MEP.
        {"CreateMEPElements", "OmbravoVexal.CreateMEPElements",
         {{"elementsData", R"({"type": "Terminal", "domain": "Ventilation", "position": {"x": @x, "y": @y, "z": 0}})"}}, "", {}},
        {"CreateMEPRoutingElements", "OmbravoVexal.CreateMEPRoutingElements",
         {{"routingElementsData", R"({"domain": "Ventilation", "nodeCoordinates": [{"x": @x, "y": @y, "z": 0}, {"x": @X, "y": @y, "z": 0}]})"}}, "", {}},
        // Keynotes.
        {"CreateKeynoteItems", "OmbravoVexal.CreateKeynoteItems", {{"itemsData", PoolItem("keynoteItems")}}, "", {}},
        {"DeleteKeynoteItems", "OmbravoVexal.DeleteKeynoteItems", {{"keynoteItemIds", R"({"keynoteItemId": {"guid": "@{keynoteItems}"}})"}}, "", {"keynoteItems"},
         false, "finds each item by listing its folder's items from the host, as it must: n * n"},
        // IFC and teamwork.
        {"GetElementsByIFCIds", "OmbravoVexal.GetElementsByIFCIds", {{"ifcIds", R"("@{ifcIds}")"}}, "", {"ifcIds"}},
        {"GetIFCIdsOfElements", "OmbravoVexal.GetIFCIdsOfElements", {{"elements", kElementItem}}, "", {"walls"}},
        {"GetIFCTypeOfElements", "OmbravoVexal.GetIFCTypeOfElements", {{"elements", kElementItem}}, "", {"walls"}},
        {"GetIFCPropertiesOfElements", "OmbravoVexal.GetIFCPropertiesOfElements", {{"elements", kElementItem}}, "", {"walls"}},
        {"ReserveElements", "OmbravoVexal.ReserveElements", {{"elements", kElementItem}}, "", {"walls", "shared"}},
        {"ReleaseElements", "OmbravoVexal.ReleaseElements", {{"elements", kElementItem}}, "", {"walls", "shared"}},
        // Layout Book: layouts, subsets, independent databases and the drawings placed on layouts.
        {"CreateLayout", "OmbravoVexal.CreateLayout", {{"layoutsData", R"({"layoutName": "Bench Layout @i", "masterLayoutName": "Bench Master"})"}}, "", {},
         false, "lists the layouts before and after each new one, as it must: n * n"},
        {"CreateLayoutSubset", "OmbravoVexal.CreateLayoutSubset", {{"subsetsData", R"({"name": "Bench Subset @i"})"}}, "", {}},
        {"CreateDetails", "OmbravoVexal.CreateDetails", {{"detailsData", R"({"name": "Bench Detail @i", "referenceId": "D@i"})"}}, "", {}},
        {"CreateWorksheets", "OmbravoVexal.CreateWorksheets", {{"worksheetsData", R"({"name": "Bench Worksheet @i", "referenceId": "W@i"})"}}, "", {}},
        {"CreateDrawings", "OmbravoVexal.CreateDrawings",
         {{"drawingsData",
           R"({"navigatorItemId": {"guid": "@{views}"}, "layoutDatabaseId": {"guid": "@{layout}"}, "name": "Bench Drawing @i", "position": {"x": @x, "y": @y}})"}},
         "", {"views", "layout"}},
        {"ChangeDrawingLink", "OmbravoVexal.ChangeDrawingLink",
         {{"drawingsWithNewLinks",
           R"({"elementId": {"guid": "@{layoutDrawings}"}, "navigatorItemId": {"guid": "@{views}"}, "layoutDatabaseId": {"guid": "@{drawingLayout}"}})"}},
         "", {"layoutDrawings"}},
        // Views, sections.
        {"Set3DCutPlanes", "OmbravoVexal.Set3DCutPlanes", {{"cutPlanes", R"({"pa": 1, "pb": 0, "pc": 0, "pd": @i})"}}, "", {}, true,
         "the host counts at most 32,767 planes: 10^5 is refused"},
        {"CreateSections", "OmbravoVexal.CreateSections", {{"sectionsData", PoolItem("sections")}}, "", {}},
        {"CreateInteriorElevations", "OmbravoVexal.CreateInteriorElevations",
         {{"interiorElevationsData", R"({"nodeCoordinates": [{"x": @x, "y": @y}, {"x": @X, "y": @y}, {"x": @X, "y": @Y}], "name": "Elevation @i"})"}},
         "", {}},
    };
    return cases;
}

// ---- running requests

DevHost::Host& TheHost()
{
    // One host for the whole run, made on the first call; each case replaces the project inside it
    // instead of starting another host.
    static DevHost::Host host{DevHost::HostOptions{}};
    // A static initialised by a function, so the add-on is loaded once. When loading throws, the
    // static counts as not initialised and the next call tries again. Each case thus reports the
    // error for itself instead of meeting a host without its add-on.
    static const bool loaded = [] {
        std::string error;
        if (!host.LoadAddOn(OMBRAVO_ADDON_PATH, error))
            throw std::runtime_error(error);
        return true;
    }();
    (void)loaded;
    return host;
}

// Wraps a command's parameters in the request that executes an add-on command.
// "OmbravoVexal.CreateWalls" is split at its first dot into the namespace "OmbravoVexal" and the
// name "CreateWalls". The parameters have to be the complete text of a JSON object, since they are
// put in as they stand.
std::string RequestText(const std::string& command, const std::string& parameters)
{
    const std::size_t dot = command.find('.');
    return R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": ")" + command.substr(0, dot) +
           R"(", "commandName": ")" + command.substr(dot + 1) + R"("}, "addOnCommandParameters": )" + parameters + "}}";
}

// The parameters of a request with count items in each list.
std::string Parameters(const std::vector<ListOfItems>& lists, const std::string& other, std::size_t count, const Pools& pools)
{
    std::string text = "{";
    for (const ListOfItems& list : lists) {
        // Anything beyond the opening brace means that an earlier list is written, so a comma is
        // due.
        if (text.size() > 1)
            text += ", ";
        // Appended piece by piece: GCC 12 at -O3 takes a literal put before a string for an overlap.
        text += '"';
        text += list.member;
        text += "\": [";
        // Each item is expanded with its own index and the list's count. Two lists of one request
        // run through the same indexes, so item 5 of the one and item 5 of the other take the same
        // place in their pools.
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                text += ", ";
            text += Expand(list.item, {i, count}, pools);
        }
        text += "]";
    }
    // Expanded as the single item of a list of one, so a pool named here gives its first
    // identifier whatever the size of the case. A case with neither lists nor other parameters
    // sends an empty object.
    if (!other.empty()) {
        if (text.size() > 1)
            text += ", ";
        text += Expand(other, {0, 1}, pools);
    }
    return text + "}";
}

// Sends the requests that prepare a project; the timed ones do not come through here, as they need
// the answer's text and not its parsed form. A refusal is thrown with the first 400 characters of
// the answer, which keeps a long one readable. Items that failed inside an answer that succeeded
// do not throw here: MakePool notices them by counting identifiers.
Json Run(const std::string& command, const std::string& parameters)
{
    const Json answer = Json::parse(DevHost::HandleRequestText(TheHost(), RequestText(command, parameters)));
    // An answer without this member counts as refused.
    if (!answer.value("succeeded", false))
        throw std::runtime_error(command + " was refused: " + answer.dump().substr(0, 400));
    return answer["result"]["addOnCommandResponse"];
}

// The identifiers an answer lists: of each item of its first list, its first "guid" or
// "projectInfoId" text, depth first.
std::optional<std::string> FirstIdentifier(const Json& value)
{
    if (value.is_object()) {
        // An object's own identifier goes before those of the objects inside it, and "guid" before
        // the other two names. A member of such a name that is not a text is passed over here and
        // searched below like the rest.
        for (const char* name : {"guid", "projectInfoId", "ifcId"}) {
            const auto found = value.find(name);
            if (found != value.end() && found->is_string())
                return found->get<std::string>();
        }
        // Members are searched in the order of the answer, since this JSON type keeps it. For
        // {"elementId": {"guid": "A"}} the outer object has no identifier of its own, and the
        // search finds A one level down.
        for (const auto& [name, member] : value.items())
            if (auto found = FirstIdentifier(member))
                return found;
    }
    if (value.is_array())
        for (const Json& item : value)
            if (auto found = FirstIdentifier(item))
                return found;
    return std::nullopt;
}

// Gives one identifier for each item that has one, in the order of the answer. An item without
// any, such as one that holds just an error, is left out, so the result can be shorter than the
// list.
std::vector<std::string> ListedIdentifiers(const Json& answer)
{
    std::vector<std::string> identifiers;
    for (const auto& [name, member] : answer.items()) {
        // Members that are not lists are passed over until the first list is met; the lists after
        // it are not read.
        if (!member.is_array())
            continue;
        for (const Json& item : member)
            if (auto found = FirstIdentifier(item))
                identifiers.push_back(*found);
        break;
    }
    return identifiers;
}

// Asks for the attributes of a type and gives the identifier of the one with that name, or of the
// first one listed when the name is null. A type with no match throws, so the case is reported as
// one that could not be prepared.
std::string AttributeGuid(const char* type, const char* name)
{
    const Json listed = Run("OmbravoVexal.GetAttributesByType", std::string(R"({"attributeType": ")") + type + "\"}");
    for (const Json& attribute : listed["attributes"])
        if (name == nullptr || attribute.value("name", "") == name)
            return attribute["attributeId"]["guid"];
    throw std::runtime_error(std::string("no ") + type + " attribute to start from");
}

// The pools a case needs, each made with count items, on the sample project.
void MakePool(const std::string& name, std::size_t count, Pools& pools)
{
    // A pool is made once per case, however many others need it, so the windows and the request
    // itself speak of the same walls. What counts is the entry and not its content: a pool left
    // empty on purpose is not made again.
    if (pools.contains(name))
        return;
    DevHost::Host& host = TheHost();
    if (name == "png") {
        pools[name] = {kPng};
        return;
    }
    // Six words for any count; Expand repeats them in longer requests.
    if (name == "folderTypes") {
        pools[name] = {"ApplicationPrefs", "GraphisoftPrefs", "GraphisoftHome", "Cache", "Data", "UserDocuments"};
        return;
    }
    // These three come from the sample project, not from a creation command, and are filled
    // together. Asking for one of them also fills the views and the layout, so a later request for
    // those ends at the test above.
    if (name == "views" || name == "layout" || name == "layoutDrawings") {
        // Both references stay good while further pools are added below, because a std::map does
        // not move its elements.
        std::vector<std::string>& views = pools["views"];
        std::vector<std::string>& layout = pools["layout"];
        if (views.empty()) {
            // The project is read through its JSON form, which carries the navigator identifiers
            // of the views.
            const Json dump = HostModel::ProjectToJson(host.project);
            for (const Json& view : dump["modelViews"])
                views.push_back(view["navigatorItemId"]);
            // The first layout alone is taken, so every item of a case is placed on the same one.
            for (const Json& database : dump["databases"])
                if (database["type"] == "Layout" && layout.empty())
                    layout.push_back(database["guid"]);
        }
        if (views.empty())
            throw std::runtime_error("the sample project has no views");
        // The drawings are copied when a case asks for them by name; for the other two names the
        // work ends here.
        if (name != "layoutDrawings")
            return;
        // Copies of a drawing of that layout, as many as the case has items (only for the cases
        // that take drawings: each copy carries its drawing's content).
        const HostModel::Element* model = nullptr;
        for (const HostModel::Element& element : host.project.elements.All())
            if (element.record.header.typeID == API_DrawingID && model == nullptr)
                model = &element;
        if (model == nullptr)
            throw std::runtime_error("the sample project has no drawing");
        // A copy of its own, taken before the loop below adds to the collection that the pointer
        // leads into.
        const HostModel::Element drawing = *model;
        // The layout the copies stand on, made the current database: a Drawing is read where it stands.
        pools["drawingLayout"] = {APIGuidToString(drawing.database).ToUtf8()};
        host.project.currentDatabase = drawing.database;
        std::vector<std::string>& drawings = pools["layoutDrawings"];
        // The original counts as the first, so the loop starts at 1: for three items the pool
        // holds the original and two copies.
        drawings.push_back(APIGuidToString(drawing.record.header.guid).ToUtf8());
        for (std::size_t i = 1; i < count; ++i) {
            HostModel::Element copy = drawing;
            // Each copy needs an identifier of its own; with the original's, the items of the
            // request would all name one element.
            copy.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
            // Noted before the copy is moved into the project, after which its record may not be
            // read here any more.
            drawings.push_back(APIGuidToString(copy.record.header.guid).ToUtf8());
            host.project.elements.Add(std::move(copy));
        }
        return;
    }
    // A state of the project and not a list of things: it becomes a shared one whose only user is
    // the local one. The teamwork cases list it after the walls, which are thus made while the
    // project is not yet shared.
    if (name == "shared") {
        HostModel::Teamwork& teamwork = host.project.teamwork;
        teamwork.shared = true;
        teamwork.serverLocation = "teamwork://server/Bench";
        teamwork.localUserId = 1;
        teamwork.users = {{1, "Bench User"}};
        // Marks the state as set. No template may refer to this pool, since Expand refuses one
        // without identifiers.
        pools[name] = {};
        return;
    }
    // This and the next two take one attribute that the project already has, whatever the count,
    // for new attributes to be made from.
    if (name == "sourceProfile") {
        pools[name] = {AttributeGuid("Profile", nullptr)};
        return;
    }
    if (name == "sourceMaterial") {
        pools[name] = {AttributeGuid("BuildingMaterial", nullptr)};
        return;
    }
    if (name == "sourceLine") {
        pools[name] = {AttributeGuid("Line", nullptr)};
        return;
    }
    // Both names are made by one command: "system" is a single system that all items share,
    // "classificationSystems" as many systems as the case has items, for the case that deletes
    // them.
    if (name == "system" || name == "classificationSystems") {
        const bool one = name == "system";
        std::string items;
        // The pool's own name and the index make up the system's name, such as "system 0", by
        // which it is found again below.
        for (std::size_t i = 0; i < (one ? 1 : count); ++i)
            items += std::string(i > 0 ? ", " : "") + R"({"classificationSystem": {"name": ")" + name + " " + std::to_string(i) +
                     R"(", "description": "", "source": "", "version": "1", "date": "2024-01-01"}, "classificationItems": []})";
        Run("OmbravoVexal.CreateClassificationSystems", R"({"classificationSystemsWithItems": [)" + items + "]}");
        const Json dump = HostModel::ProjectToJson(host.project);
        // Keeps the systems whose name begins with the pool's name and a blank. The blank and the
        // exact case matter: "classificationSystems 0" does not begin with "system ", so the two
        // pools stay apart even within one project, as do systems of other names.
        for (const Json& system : dump["classifications"]["systems"])
            if (system.value("name", "").rfind(name + " ", 0) == 0)
                pools[name].push_back(system["guid"]);
        return;
    }
    const auto pool = std::find_if(ThePools().begin(), ThePools().end(), [&](const Pool& p) { return name == p.name; });
    if (pool == ThePools().end())
        throw std::runtime_error("no pool " + name);
    // The needs are made with the same count, so item 5 of the windows has a wall 5 of its own.
    // The entry of a pool is written after those it needs, so pools that need each other in a
    // circle would call this without end.
    for (const char* need : pool->needs)
        MakePool(need, count, pools);
    // The pool is made by one request that holds all of its items, just as the creation cases send
    // them.
    const Json answer = Run(pool->command, Parameters({{pool->list, pool->item}}, "", count, pools));
    if (name == "classificationItems") {
        // The answer says only whether each item was made: the system lists them.
        const Json dump = HostModel::ProjectToJson(host.project);
        // Looks for the system the items were put into and takes all that it lists, without the
        // check of their number that the other pools go through below.
        for (const Json& system : dump["classifications"]["systems"])
            if (system["guid"] == pools["system"][0])
                for (const Json& item : system["items"])
                    pools[name].push_back(item["guid"]);
        return;
    }
    // Replaces nothing, since the entry did not exist until now, and marks the pool as made.
    pools[name] = ListedIdentifiers(answer);
    // A pool with too few identifiers would go unnoticed, because Expand would repeat the ones it
    // has and the case would measure something else. The solid links are let off: no template
    // refers to their identifiers, and their cases name the walls and morphs that are linked.
    if (pools[name].size() < count && name != "solidLinks")
        throw std::runtime_error(std::string(pool->command) + " made " + std::to_string(pools[name].size()) + " of " +
                                 std::to_string(count) + ": " + answer.dump().substr(0, 400));
}

// ---- memory

// The process's resident size now and its peak since the last reset (the system keeps both), in MB.
struct Resident {
    double now = 0.0;
    double peak = 0.0;
};

Resident ResidentMegabytes()
{
    // Read from the Linux process status, where each figure stands in kB after a label of six
    // characters: "VmRSS:  204800 kB" gives 204800 / 1024 = 200. The number's conversion skips the
    // blanks before it and stops at the unit. If the file cannot be opened, both figures stay 0.
    Resident resident;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            resident.peak = std::stod(line.substr(6)) / 1024.0;
        else if (line.rfind("VmRSS:", 0) == 0)
            resident.now = std::stod(line.substr(6)) / 1024.0;
    }
    return resident;
}

// The peak starts again from what is resident now.
void ResetPeak()
{
    // Writing 5 to this Linux file sets the peak back to the present resident size. The stream is
    // a temporary, so the text is written out and the file closed by the end of the statement,
    // before the caller takes its next reading.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// ---- the benchmarks

struct Prepared {
    // Goes together with the request: the identifiers in the text are those of the things in this
    // very project, so neither can be used with another preparation's half.
    HostModel::Project project;
    std::string request;
};

// The project a case of that many items starts from, and its request.
Prepared Prepare(const BatchCase& c, std::size_t count)
{
    // Makes all that a case needs before any clock runs. The order is fixed: a fresh sample
    // project, then the pools, which change it, and last the copy of the project and the request
    // that names what the pools made.
    DevHost::Host& host = TheHost();
    // Starts from the sample project each time, so nothing that an earlier case or size made is
    // counted in this one.
    host.ReplaceProject(HostModel::SampleProject());
    Pools pools;
    for (const char* pool : c.pools)
        MakePool(pool, count, pools);
    Prepared prepared{host.project, RequestText(c.command, Parameters(c.lists, c.other, count, pools))};
    return prepared;
}

// What one case gave at one size. BM_Batch fills it and PrintTable reads it; an empty failure
// means that no error was noted.
struct Measured {
    // Zero until a case has run through, which the table takes as having no figure.
    double secondsPerItem = 0.0;
    double grewMegabytes = 0.0;  // how far the resident size rose above where it stood as the request began
    std::size_t failedItems = 0;  // errors the answer holds
    // Why the case could not be prepared or was refused.
    std::string failure;
};

// The errors an answer holds: of the command as a whole, or of its items.
std::size_t ErrorsIn(const std::string& answer)
{
    // Counts by text and does not parse, which spares building a tree of an answer with up to
    // 100,000 items. The pattern has no blank before or after the colon and so depends on the
    // answer being written compactly. Quotes inside a text value are escaped in JSON and do not
    // match.
    std::size_t errors = 0;
    for (std::size_t at = answer.find("\"error\":"); at != std::string::npos; at = answer.find("\"error\":", at + 1))
        ++errors;
    return errors;
}

// Shared by the benchmarks, which write it, and the table printed at the end. The keys are the
// case's name and the number of items, and references to entries stay good while others are added.
std::map<std::string, std::map<std::size_t, Measured>>& Results()
{
    static std::map<std::string, std::map<std::size_t, Measured>> results;
    return results;
}

// Runs one case at one size. The project is prepared once, then each round puts the prepared copy
// back, measures memory and processor time around the single request, and keeps the least time and
// the greatest growth.
void BM_Batch(benchmark::State& state, const BatchCase& c)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    // The entry is made before anything can fail, so a case that breaks off shows as "failed" in
    // the table and not as one that was left out.
    Measured& measured = Results()[c.name][count];
    // Optional because preparing can throw, while the result has to outlive the try block.
    std::optional<Prepared> prepared;
    try {
        prepared.emplace(Prepare(c, count));
    } catch (const std::exception& exception) {
        measured.failure = exception.what();
        state.SkipWithError(exception.what());
        return;
    }
    DevHost::Host& host = TheHost();
    double best = 0.0;
    for (auto _ : state) {
        // The command may change or delete what the request names, so each run needs the project
        // as it was prepared.
        host.ReplaceProject(prepared->project);
        // Comes after the project was put back, so the memory which that copying took at its
        // height is not counted as the request's.
        ResetPeak();
        const double before = ResidentMegabytes().now;
        // The processor time the request took: on a machine that others share, the time on the
        // clock grows with their load as well.
        const std::clock_t start = std::clock();
        // The one call between the two clock readings. Putting the project back, reading the
        // memory and counting the errors all lie outside them.
        const std::string answer = DevHost::HandleRequestText(host, prepared->request);
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        // The peak is used and not the present size, since memory that the request took and gave
        // back would otherwise go unseen. Over several runs the greatest rise is kept.
        measured.grewMegabytes = std::max(measured.grewMegabytes, ResidentMegabytes().peak - before);
        // Hands the library the processor time as this round's time, which is what the manual
        // timing chosen at registration expects.
        state.SetIterationTime(seconds);
        // The answer is searched as text, so this too depends on compact JSON. It speaks of the
        // request as a whole; items that failed inside it are counted further down.
        if (answer.find("\"succeeded\":true") == std::string::npos) {
            measured.failure = answer.substr(0, 300);
            state.SkipWithError(measured.failure.c_str());
            // Leaves before the time per item is set, so a refused request gives no figure.
            return;
        }
        // Zero stands for no run yet; without that test the least time would stay 0. The least of
        // several runs is the one least disturbed by other work.
        best = best == 0.0 ? seconds : std::min(best, seconds);
        measured.failedItems = ErrorsIn(answer);
    }
    // 0.05 s for 1,000 items is 50 microseconds an item, and the counter below shows it in that
    // unit.
    measured.secondsPerItem = best / static_cast<double>(count);
    state.counters["per_item_us"] = measured.secondsPerItem * 1e6;
    state.counters["grew_MB"] = measured.grewMegabytes;
}

// Each case once with three items: the answers that hold a failed item, for whoever writes a case.
int Check()
{
    int failing = 0;
    for (const BatchCase& c : TheCases()) {
        try {
            // Three items are enough to reach a second and a third index, where templates that
            // repeat a name or a place show their errors, and they keep the whole round short.
            const Prepared prepared = Prepare(c, 3);
            TheHost().ReplaceProject(prepared.project);
            const std::string answer = DevHost::HandleRequestText(TheHost(), prepared.request);
            // Wider than the count of errors in the benchmarks: it also catches an item that says
            // "success":false without giving an error. A case fails here if a single one of its
            // items does.
            const bool failed = answer.find("\"succeeded\":true") == std::string::npos || answer.find("\"error\"") != std::string::npos ||
                                answer.find("\"success\":false") != std::string::npos;
            std::printf("%-40s %s\n", c.name, failed ? ("FAILS " + answer.substr(0, 600)).c_str() : "ok");
            failing += failed ? 1 : 0;
        } catch (const std::exception& exception) {
            // A case that cannot be prepared counts as failing, and the loop goes on with the
            // others.
            std::printf("%-40s CANNOT PREPARE %s\n", c.name, exception.what());
            ++failing;
        }
    }
    // The exit code is 1 as soon as one case failed, so a script can tell.
    return failing == 0 ? 0 : 1;
}

// Prints what the benchmarks left in the results, one row a case in the order of the table of
// cases: first the time per item, then the growth of memory.
void PrintTable(const std::vector<BatchCase>& cases)
{
    // The columns are fixed. Other sizes given with --items are run, but have no column here;
    // their failed items still show in the notes.
    const std::size_t sizes[] = {100, 1000, 10000, 100000};
    std::printf("\n%-38s %11s %11s %11s %11s %8s  %s\n", "processor time per item (us)", "10^2", "10^3", "10^4", "10^5", "ratio", "note");
    for (const BatchCase& c : cases) {
        const auto found = Results().find(c.name);
        // A case kept out by the filter has no entry and gets no row.
        if (found == Results().end())
            continue;
        std::printf("%-38s", c.name);
        double smallest = 0.0;
        double largest = 0.0;
        std::string failure;
        for (const std::size_t size : sizes) {
            const auto at = found->second.find(size);
            // Three ways to have no figure: the size was not run and its field stays blank, it
            // failed, or its time was too short for the processor clock to show. The last two both
            // print "failed", but just a real failure has a reason to add at the end of the row.
            if (at == found->second.end() || !at->second.failure.empty() || at->second.secondsPerItem == 0.0) {
                if (at != found->second.end() && !at->second.failure.empty())
                    failure = at->second.failure;
                std::printf(" %11s", at == found->second.end() ? "" : "failed");
                continue;
            }
            const double perItem = at->second.secondsPerItem * 1e6;
            std::printf(" %11.2f", perItem);
            // The first size with a figure sets the base and the last one with a figure stays in
            // largest. If 10^2 failed, the ratio thus compares 10^3 with what follows.
            if (smallest == 0.0)
                smallest = perItem;
            largest = perItem;
        }
        // 2.0 us at 10^2 and 7.0 us at 10^4 give 3.5, which is marked. With one figure the ratio
        // is 1, and with none it is 0.
        const double ratio = smallest > 0.0 ? largest / smallest : 0.0;
        std::string errors;
        // Goes through all sizes that were run, not just those with a column. The count is that of
        // the last run at each size.
        for (const auto& [size, measured] : found->second)
            if (measured.failedItems > 0) {
                errors += ' ';
                errors += std::to_string(measured.failedItems);
                errors += " errors at ";
                errors += std::to_string(size);
                errors += ';';
            }
        // A note of whatever kind keeps the mark away, even one that just tells what the items
        // are, so a case with a note has to be judged by its ratio. The reason given is that of
        // the largest failed size among the columns.
        std::printf(" %8.2f  %s%s%s%s\n", ratio, ratio > 3.0 && c.note == nullptr ? "GROWS " : "", c.note != nullptr ? c.note : "",
                    errors.c_str(), failure.empty() ? "" : (" failed: " + failure.substr(0, 120)).c_str());
    }
    std::printf("\n%-38s %11s %11s %11s %11s\n", "resident memory grew by (MB)", "10^2", "10^3", "10^4", "10^5");
    for (const BatchCase& c : cases) {
        const auto found = Results().find(c.name);
        if (found == Results().end())
            continue;
        std::printf("%-38s", c.name);
        for (const std::size_t size : sizes) {
            const auto at = found->second.find(size);
            // Left blank for a size that was not run and for one that failed, whose reason stands
            // in the first table.
            if (at == found->second.end() || !at->second.failure.empty())
                std::printf(" %11s", "");
            else
                std::printf(" %11.1f", at->second.grewMegabytes);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::int64_t> givenSizes;
    // Arguments that are not for this program are moved to the front of argv behind the program's
    // name, so that the library later sees those alone.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // Acts at once: the arguments after it are not read, and no benchmark is registered.
        if (std::strcmp(argv[i], "--check") == 0)
            return Check();
        if (std::strncmp(argv[i], "--items=", 8) != 0) {
            argv[kept++] = argv[i];  // for the benchmark library
            continue;
        }
        // Reads "100,1000" as 100, steps over the comma, reads 1000 and stops at the end of the
        // text. A comma at the very end does no harm.
        for (const char* at = argv[i] + 8; *at != '\0';) {
            char* end = nullptr;
            const long long size = std::strtoll(at, &end, 10);
            // No digits, zero and negative numbers are refused with exit code 2; the time per item
            // is a division by this number, so it cannot be zero.
            if (end == at || size <= 0) {
                std::fprintf(stderr, "--items takes sizes such as 100,1000\n");
                return 2;
            }
            givenSizes.push_back(size);
            // After anything but a comma the reading goes on at that character, so in "100x" the x
            // is met as a number without digits and refused.
            at = *end == ',' ? end + 1 : end;
        }
    }
    argc = kept;
    // Static because the registered functions hold references to its elements and are called
    // later, from inside the library.
    static const std::vector<BatchCase> cases = TheCases();
    for (const BatchCase& c : cases) {
        std::vector<std::int64_t> sizes = {100, 1000, 10000};
        if (c.cheap)
            sizes.push_back(100000);
        // Takes away the last size, which is 10^4 as long as a heavy case is not marked cheap as
        // well.
        if (c.heavy)
            sizes.pop_back();
        // Sizes from the command line go before both marks, so --items can also run a heavy case
        // at 10^4 or more.
        if (!givenSizes.empty())
            sizes = givenSizes;
        for (const std::int64_t size : sizes) {
            // The small sizes run a few times, so that their time per item is the least of several.
            const std::int64_t runs = size <= 100 ? 10 : size <= 1000 ? 3 : 1;
            // Each size is registered as a benchmark of its own under the case's name, because the
            // number of runs differs: ten at 100 items, three at 1,000 and one beyond. The fixed
            // number keeps the library from choosing one itself, which would repeat the costly
            // resetting of the project many times. The case is captured by reference.
            benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { BM_Batch(state, c); })
                ->Arg(size)
                ->Iterations(runs)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Takes the library's own options, such as the filter, out of the arguments that were kept.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Has to follow the runs, since they fill the results it reads.
    PrintTable(cases);
    benchmark::Shutdown();
    return 0;
}

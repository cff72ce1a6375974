#include "model/Elements.hpp"

#include "model/RecordFields.hpp"

#include "GSRoot/UniString.hpp"

#include <cstring>
#include <map>

namespace HostModel {

namespace {

const std::vector<RecordField>& HeadFields()
{
    static const std::vector<RecordField> fields = {
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "guid", guid),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "floorInd", floorInd),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "layer", layer),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "drwIndex", drwIndex),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "groupGuid", groupGuid),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "hotlinkGuid", hotlinkGuid),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "locked", locked),
    };
    return fields;
}

#define F(Record, member) OMBRAVO_RECORD_FIELD(Record, #member, member)

std::vector<RecordField> OpeningFields()
{
    using T = API_OpeningBaseType;
    return {OMBRAVO_RECORD_FIELD(T, "owner", owner), F(T, objLoc), F(T, width), F(T, height), F(T, lower),
            F(T, reflected), F(T, libInd), F(T, mat)};
}

// The fields of each element type after the head.
const std::map<API_ElemTypeID, std::vector<RecordField>>& TypeFields()
{
    static const std::map<API_ElemTypeID, std::vector<RecordField>> tables = {
        {API_WallID,
         {F(API_WallType, begC), F(API_WallType, endC), F(API_WallType, thickness), F(API_WallType, height),
          F(API_WallType, bottomOffset), F(API_WallType, referenceLineLocation), F(API_WallType, modelElemStructureType),
          F(API_WallType, buildingMaterial), F(API_WallType, composite), F(API_WallType, refMat), F(API_WallType, oppMat),
          F(API_WallType, sidMat), F(API_WallType, contPen), F(API_WallType, contLtype), F(API_WallType, flipped)}},
        {API_SlabID,
         {F(API_SlabType, thickness), F(API_SlabType, level), F(API_SlabType, referencePlaneLocation),
          F(API_SlabType, modelElemStructureType), F(API_SlabType, buildingMaterial), F(API_SlabType, composite),
          F(API_SlabType, topMat), F(API_SlabType, sideMat), F(API_SlabType, botMat), F(API_SlabType, pen),
          F(API_SlabType, floorFillPen), F(API_SlabType, floorFillBGPen), F(API_SlabType, floorFillInd),
          F(API_SlabType, floorFillSpacing), F(API_SlabType, hatchOrientationAngle)}},
        {API_RoofID,
         {F(API_RoofType, thickness), F(API_RoofType, level), F(API_RoofType, angle), F(API_RoofType, pivotBegC),
          F(API_RoofType, pivotEndC), F(API_RoofType, buildingMaterial), F(API_RoofType, topMat), F(API_RoofType, sideMat),
          F(API_RoofType, botMat)}},
        {API_ZoneID,
         {F(API_ZoneType, roomName), F(API_ZoneType, roomNoStr), F(API_ZoneType, catInd), F(API_ZoneType, roomHeight),
          F(API_ZoneType, roomBaseLev), F(API_ZoneType, pos), F(API_ZoneType, manual)}},
        {API_WindowID, OpeningFields()},
        {API_DoorID, OpeningFields()},
        {API_MeshID,
         {F(API_MeshType, level), F(API_MeshType, skirt), F(API_MeshType, skirtLevel), F(API_MeshType, buildingMaterial),
          F(API_MeshType, topMat), F(API_MeshType, sideMat), F(API_MeshType, botMat)}},
        {API_HatchID,
         {F(API_HatchType, contPen), F(API_HatchType, fillPen), F(API_HatchType, fillBGPen), F(API_HatchType, fillInd),
          F(API_HatchType, ltypeInd), F(API_HatchType, buildingMaterial), F(API_HatchType, penWeight),
          F(API_HatchType, showArea), F(API_HatchType, hatchFlags), F(API_HatchType, foregroundRGB),
          F(API_HatchType, backgroundRGB), F(API_HatchType, fillCategory)}},
        {API_TextID,
         {F(API_TextType, loc), F(API_TextType, size), F(API_TextType, angle), F(API_TextType, pen), F(API_TextType, font),
          F(API_TextType, faceBits), F(API_TextType, effectsBits), F(API_TextType, anchor), F(API_TextType, just),
          F(API_TextType, width), F(API_TextType, spacingFactor), F(API_TextType, nonBreaking), F(API_TextType, nLine),
          F(API_TextType, paragraphsInMemo)}},
        {API_PictureID,
         {F(API_PictureType, destBox), F(API_PictureType, anchorPoint), F(API_PictureType, storageFormat),
          F(API_PictureType, switches), F(API_PictureType, mirrored), F(API_PictureType, rotAngle),
          F(API_PictureType, pixelSizeX), F(API_PictureType, pixelSizeY)}},
        {API_DrawingID,
         {F(API_DrawingType, name), F(API_DrawingType, nameType), F(API_DrawingType, pos), F(API_DrawingType, ratio),
          F(API_DrawingType, angle), F(API_DrawingType, clipRect), F(API_DrawingType, isCutWithFrame),
          F(API_DrawingType, border), F(API_DrawingType, borderPen), F(API_DrawingType, drawingGuid)}},
    };
    return tables;
}

#undef F

constexpr const char* kTypeNames[] = {
    "Unknown",
#define ELEMENT_TYPE(number, name) #name,
#include "Records/ElementTypes.def"
#undef ELEMENT_TYPE
};

std::string Base64Encode(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const UInt32 n = (UInt32(UInt8(bytes[i])) << 16) | (UInt32(UInt8(bytes[i + 1])) << 8) | UInt8(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    if (i < bytes.size()) {
        UInt32 n = UInt32(UInt8(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= UInt32(UInt8(bytes[i + 1])) << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64Decode(const std::string& text, std::string& bytes)
{
    bytes.clear();
    UInt32 accumulator = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else
            return false;
        accumulator = (accumulator << 6) | UInt32(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    return true;
}

Json MemoToJson(const ElementMemo& memo)
{
    Json out = Json::object();
    if (memo.HasPolygon()) {
        Json coords = Json::array();
        for (std::size_t i = 1; i < memo.coords.size(); ++i)
            coords.push_back({memo.coords[i].x, memo.coords[i].y});
        out["coords"] = coords;
        out["ringEnds"] = std::vector<Int32>(memo.ringEnds.begin() + (memo.ringEnds.empty() ? 0 : 1), memo.ringEnds.end());
        Json arcs = Json::array();
        for (const API_PolyArc& arc : memo.arcs)
            arcs.push_back({{"begIndex", arc.begIndex}, {"endIndex", arc.endIndex}, {"arcAngle", arc.arcAngle}});
        if (!arcs.empty())
            out["arcs"] = arcs;
    }
    if (memo.meshPolyZ.size() > 1)
        out["z"] = std::vector<double>(memo.meshPolyZ.begin() + 1, memo.meshPolyZ.end());
    if (!memo.meshLevelCoords.empty()) {
        Json points = Json::array();
        for (const API_MeshLevelCoord& p : memo.meshLevelCoords)
            points.push_back({p.c.x, p.c.y, p.c.z, p.vertexID});
        out["levelCoords"] = points;
        out["levelEnds"] = memo.meshLevelEnds;
    }
    if (memo.textContent.has_value())
        out["text"] = GS::Utf16ToUtf8(*memo.textContent);
    if (!memo.paragraphs.empty()) {
        Json paragraphs = Json::array();
        for (const Paragraph& p : memo.paragraphs) {
            Json runs = Json::array();
            for (const API_RunType& r : p.runs)
                runs.push_back({{"from", r.from}, {"range", r.range}, {"pen", r.pen}, {"faceBits", r.faceBits},
                                {"font", r.font}, {"effectBits", r.effectBits}, {"size", r.size}});
            Json tabs = Json::array();
            for (const API_TabType& t : p.tabs)
                tabs.push_back({{"pos", t.pos}, {"type", t.type}});
            paragraphs.push_back({{"from", p.from}, {"range", p.range}, {"just", p.just}, {"tabs", tabs}, {"runs", runs},
                                  {"eolPositions", p.eolPositions}});
        }
        out["paragraphs"] = paragraphs;
    }
    if (!memo.picture.empty())
        out["picture"] = Base64Encode(memo.picture);
    return out;
}

bool MemoFromJson(const Json& in, ElementMemo& memo, std::string& error)
{
    try {
        if (in.contains("coords")) {
            memo.coords.assign(1, API_Coord{0, 0});
            for (const Json& c : in["coords"])
                memo.coords.push_back(API_Coord{c.at(0).get<double>(), c.at(1).get<double>()});
            memo.ringEnds.assign(1, 0);
            if (in.contains("ringEnds"))
                for (const Json& e : in["ringEnds"])
                    memo.ringEnds.push_back(e.get<Int32>());
            else
                memo.ringEnds.push_back(static_cast<Int32>(memo.coords.size() - 1));
            for (Int32 end : memo.ringEnds)
                if (end < 0 || static_cast<std::size_t>(end) >= memo.coords.size()) {
                    error = "a ring end points past the coordinates";
                    return false;
                }
            if (in.contains("arcs"))
                for (const Json& a : in["arcs"])
                    memo.arcs.push_back(API_PolyArc{a.at("begIndex").get<Int32>(), a.at("endIndex").get<Int32>(),
                                                    a.at("arcAngle").get<double>()});
        }
        if (in.contains("z")) {
            memo.meshPolyZ.assign(1, 0.0);
            for (const Json& z : in["z"])
                memo.meshPolyZ.push_back(z.get<double>());
        }
        if (in.contains("levelCoords")) {
            for (const Json& p : in["levelCoords"])
                memo.meshLevelCoords.push_back(API_MeshLevelCoord{
                    API_Coord3D{p.at(0).get<double>(), p.at(1).get<double>(), p.at(2).get<double>()}, p.at(3).get<Int32>()});
            memo.meshLevelEnds = in.value("levelEnds", std::vector<Int32>{});
        }
        if (in.contains("text"))
            memo.textContent = GS::Utf8ToUtf16(in["text"].get<std::string>());
        if (in.contains("paragraphs")) {
            for (const Json& p : in["paragraphs"]) {
                Paragraph paragraph;
                paragraph.from = p.value("from", 0);
                paragraph.range = p.value("range", 0);
                paragraph.just = p.value("just", 0);
                for (const Json& t : p.value("tabs", Json::array()))
                    paragraph.tabs.push_back(API_TabType{t.value("pos", 0.0), t.value("type", 0)});
                for (const Json& r : p.value("runs", Json::array()))
                    paragraph.runs.push_back(API_RunType{r.value("from", 0), r.value("range", 0), r.value("pen", Int16(0)),
                                                         r.value("faceBits", UInt16(0)), r.value("font", Int16(0)),
                                                         r.value("effectBits", UInt16(0)), r.value("size", 0.0)});
                paragraph.eolPositions = p.value("eolPositions", std::vector<Int32>{});
                memo.paragraphs.push_back(std::move(paragraph));
            }
        }
        if (in.contains("picture") && !Base64Decode(in["picture"].get<std::string>(), memo.picture)) {
            error = "the picture is not base64";
            return false;
        }
    } catch (const std::exception& exception) {
        error = std::string("its memo is malformed: ") + exception.what();
        return false;
    }
    return true;
}

}  // namespace

const char* ElementTypeName(API_ElemTypeID type)
{
    return type >= 1 && type <= API_LastElemType ? kTypeNames[type] : "Unknown";
}

API_ElemTypeID ElementTypeFromName(const std::string& name)
{
    for (Int32 type = 1; type <= API_LastElemType; ++type)
        if (name == kTypeNames[type])
            return static_cast<API_ElemTypeID>(type);
    return API_ZombieElemID;
}

bool IsSupportedElementType(API_ElemTypeID type)
{
    return TypeFields().count(type) != 0;
}

API_Polygon* PolygonCountsOf(API_Element& record)
{
    switch (record.header.typeID) {
        case API_SlabID: return &record.slab.poly;
        case API_RoofID: return &record.roof.poly;
        case API_ZoneID: return &record.zone.poly;
        case API_MeshID: return &record.mesh.poly;
        case API_HatchID: return &record.hatch.poly;
        default: return nullptr;
    }
}

Json ElementToJson(const Element& element)
{
    Json out = Json::object();
    out["type"] = ElementTypeName(element.record.header.typeID);
    WriteFields(&element.record, HeadFields(), out);
    const auto fields = TypeFields().find(element.record.header.typeID);
    if (fields != TypeFields().end())
        WriteFields(&element.record, fields->second, out);
    if (!element.elementId.empty())
        out["elementId"] = element.elementId;
    Json memo = MemoToJson(element.memo);
    if (!memo.empty())
        out["memo"] = memo;
    return out;
}

bool ElementFromJson(const Json& document, Element& element, std::string& error)
{
    if (!document.is_object()) {
        error = "is not an object";
        return false;
    }
    const std::string typeName = document.value("type", std::string());
    const API_ElemTypeID type = ElementTypeFromName(typeName);
    if (!IsSupportedElementType(type)) {
        error = "has the type \"" + typeName + "\", which this host keeps no records of";
        return false;
    }
    Element result;
    ZeroFill(result.record);
    result.record.header.typeID = type;
    if (!ReadFields(document, HeadFields(), &result.record, error) ||
        !ReadFields(document, TypeFields().at(type), &result.record, error))
        return false;
    if (document.contains("elementId")) {
        if (!document["elementId"].is_string()) {
            error = "member \"elementId\" is not a text";
            return false;
        }
        result.elementId = document["elementId"].get<std::string>();
    }
    if (document.contains("memo") && !MemoFromJson(document["memo"], result.memo, error))
        return false;
    // The record's polygon counts always describe its memo.
    if (API_Polygon* poly = PolygonCountsOf(result.record)) {
        poly->nCoords = result.memo.HasPolygon() ? static_cast<Int32>(result.memo.coords.size() - 1) : 0;
        poly->nSubPolys = result.memo.HasPolygon() ? static_cast<Int32>(result.memo.ringEnds.size() - 1) : 0;
        poly->nArcs = static_cast<Int32>(result.memo.arcs.size());
    }
    if (type == API_MeshID) {
        result.record.mesh.levelLines.nCoords = static_cast<Int32>(result.memo.meshLevelCoords.size());
        result.record.mesh.levelLines.nSubLines = static_cast<Int32>(result.memo.meshLevelEnds.size());
    }
    result.record.header.hasMemo = result.memo.HasPolygon() || result.memo.textContent.has_value() || !result.memo.picture.empty();
    element = std::move(result);
    return true;
}

Element* ElementStore::Find(const API_Guid& guid)
{
    const auto found = index_.find(guid);
    return found == index_.end() ? nullptr : &elements_[found->second];
}

const Element* ElementStore::Find(const API_Guid& guid) const
{
    const auto found = index_.find(guid);
    return found == index_.end() ? nullptr : &elements_[found->second];
}

Element& ElementStore::Add(Element element)
{
    index_[element.record.header.guid] = elements_.size();
    elements_.push_back(std::move(element));
    return elements_.back();
}

bool ElementStore::Remove(const API_Guid& guid)
{
    const auto found = index_.find(guid);
    if (found == index_.end())
        return false;
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(found->second));
    Reindex();
    return true;
}

void ElementStore::Clear()
{
    elements_.clear();
    index_.clear();
}

void ElementStore::Reindex()
{
    index_.clear();
    for (std::size_t i = 0; i < elements_.size(); ++i)
        index_[elements_[i].record.header.guid] = i;
}

}  // namespace HostModel

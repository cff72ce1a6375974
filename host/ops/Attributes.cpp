// Host operations of the attributes.

#include "Host.hpp"
#include "ops/AttributeDefinitions.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <new>
#include <set>
#include <string>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The caller's Unicode name when it points at one, else the 8-bit name.
std::string NameOf(const API_Attr_Head& header)
{
    return header.uniStringNamePtr != nullptr ? header.uniStringNamePtr->ToUtf8()
                                              : std::string(header.name, strnlen(header.name, sizeof header.name));
}

// Where a surface's texture picture is: its name inside the library, nothing without one.
IO::Location TextureLocation(const API_MaterialType& surface)
{
    std::size_t length = 0;
    while (length < std::size(surface.texture.texName) && surface.texture.texName[length] != 0)
        ++length;
    if (length == 0)
        return IO::Location();
    return IO::Location(GS::UniString(std::u16string(surface.texture.texName, length)));
}

// The attribute's record as the add-on sees it. The pointers stay the caller's: what they point
// at receives the name and texts. Pointers of another type's part are not the caller's to keep.
void Hand(const HostModel::Attribute& attribute, API_Attribute& record)
{
    const API_Attribute caller = record;
    const bool sameType = caller.header.typeID == attribute.record.header.typeID;
    record = attribute.record;
    record.header.uniStringNamePtr = caller.header.uniStringNamePtr;
    if (record.header.uniStringNamePtr != nullptr)
        *record.header.uniStringNamePtr = GS::UniString(attribute.name.c_str(), CC_UTF8);
    switch (attribute.record.header.typeID) {
        case API_MaterialID:
            record.material.texture.fileLoc = sameType ? caller.material.texture.fileLoc : nullptr;
            if (record.material.texture.fileLoc != nullptr)
                *record.material.texture.fileLoc = TextureLocation(attribute.record.material);
            break;
        case API_FilltypeID:
            // A fill's texture has no location; the caller's pointer is left as it was.
            record.filltype.texture.fileLoc = sameType ? caller.filltype.texture.fileLoc : nullptr;
            break;
        case API_BuildingMaterialID: {
            API_BuildingMaterialType& material = record.buildingMaterial;
            material.id = sameType ? caller.buildingMaterial.id : nullptr;
            material.manufacturer = sameType ? caller.buildingMaterial.manufacturer : nullptr;
            material.description = sameType ? caller.buildingMaterial.description : nullptr;
            const std::pair<GS::UniString*, const std::string*> texts[] = {
                {material.id, &attribute.identifier}, {material.manufacturer, &attribute.manufacturer}, {material.description, &attribute.description}};
            for (const auto& [target, text] : texts)
                if (target != nullptr)
                    *target = GS::UniString(text->c_str(), CC_UTF8);
            break;
        }
        default: break;
    }
}

void HandHeader(const HostModel::Attribute& attribute, API_Attr_Head& header)
{
    GS::UniString* keptName = header.uniStringNamePtr;
    header = attribute.record.header;
    header.uniStringNamePtr = keptName;
    if (keptName != nullptr)
        *keptName = GS::UniString(attribute.name.c_str(), CC_UTF8);
}

// The index when the type has one of it, else the identifier when it names an attribute of
// the type, else the name.
const HostModel::Attribute* Match(const HostModel::AttributeStore& attributes, const API_Attr_Head& header)
{
    if (header.index != 0) {
        if (const HostModel::Attribute* byIndex = attributes.Find(header.typeID, header.index))
            return byIndex;
    }
    if (header.guid != APINULLGuid) {
        const HostModel::Attribute* byGuid = attributes.FindByGuid(header.guid);
        if (byGuid != nullptr && (header.typeID == API_ZombieAttrID || byGuid->record.header.typeID == header.typeID))
            return byGuid;
    }
    const std::string name = NameOf(header);
    return name.empty() ? nullptr : attributes.FindByName(header.typeID, name);
}

bool IsAttributeType(API_AttrTypeID type)
{
    return type >= API_LayerID && type <= API_BuildingMaterialID;
}

template <typename Item>
std::vector<Item> ItemsOf(GSConstHandle handle)
{
    std::vector<Item> items;
    if (handle == nullptr || *handle == nullptr)
        return items;
    items.resize(static_cast<std::size_t>(BMGetHandleSize(handle)) / sizeof(Item));
    if (!items.empty())
        std::memcpy(static_cast<void*>(items.data()), *handle, items.size() * sizeof(Item));
    return items;
}

std::string BytesOf(GSConstHandle handle)
{
    const std::vector<char> bytes = ItemsOf<char>(handle);
    return std::string(bytes.begin(), bytes.end());
}

template <typename Item>
GSHandle HandleOf(const std::vector<Item>& items)
{
    const GSHandle handle = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(Item)), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && !items.empty())
        std::memcpy(*handle, items.data(), items.size() * sizeof(Item));
    return handle;
}

GSHandle HandleOf(const std::string& bytes)
{
    return HandleOf(std::vector<char>(bytes.begin(), bytes.end()));
}

// Hands out new handles of the lists, all or none: true when every one was made.
bool HandOutHandles(std::initializer_list<std::pair<GSHandle*, GSHandle>> handles)
{
    const bool all = std::all_of(handles.begin(), handles.end(), [](const auto& handle) { return handle.second != nullptr; });
    for (auto [target, handle] : handles) {
        if (all)
            *target = handle;
        else
            BMKillHandle(&handle);
    }
    return all;
}

// Tables, pen lists and drawings handed out in definitions and not yet given back. What the
// caller made itself and hands in is released the same way but was never counted.
std::set<const void*>& HandedOutObjects()
{
    static std::set<const void*> objects;
    return objects;
}

template <typename Object>
Object* HandOut(Object* object)
{
    if (object != nullptr)
        HandedOutObjects().insert(object);
    return object;
}

template <typename Object>
void TakeBack(Object*& object)
{
    HandedOutObjects().erase(object);
    delete object;
    object = nullptr;
}

// The host refuses a count that is larger than the list it counts (or negative): nothing is
// ever read past a list. The refusal is written to the debug log.
class CountCheck {
public:
    CountCheck(const char* operation, const HostModel::Attribute& attribute) : operation_(operation), attribute_(attribute) {}

    void Expect(const char* what, Int64 count, std::size_t held)
    {
        if (failed_ || (count >= 0 && static_cast<std::size_t>(count) <= held))
            return;
        failed_ = true;
        TheHost().logs.Debug(std::string(operation_) + " refused the attribute \"" + attribute_.name + "\": its " + what + " count " +
                             std::to_string(count) + " does not fit its list of " + std::to_string(held) + ".");
    }
    GSErrCode Result() const { return failed_ ? APIERR_BADPARS : NoError; }

private:
    const char* operation_;
    const HostModel::Attribute& attribute_;
    bool failed_ = false;
};

// The counts of the record against the lists the attribute is to keep; statedLayers is the
// layer count the caller gave a layer combination.
GSErrCode CheckCounts(const char* operation, const HostModel::Attribute& attribute, Int32 statedLayers)
{
    CountCheck check(operation, attribute);
    const API_Attribute& record = attribute.record;
    switch (record.header.typeID) {
        case API_LinetypeID:
            if (record.linetype.type == APILine_DashedLine)
                check.Expect("dash", record.linetype.nItems, attribute.dashItems.size());
            else if (record.linetype.type == APILine_SymbolLine)
                check.Expect("symbol item", record.linetype.nItems, attribute.lineItems.size());
            break;
        case API_LayerCombID: check.Expect("layer", statedLayers, attribute.layerStates.size()); break;
        case API_FilltypeID: {
            const API_FillType& fill = record.filltype;
            const HostModel::FillParts& parts = attribute.fill;
            if (fill.subType == APIFill_Vector) {
                check.Expect("line item", fill.linNumb, parts.lineItems.size());
                // Each line item's lengths, from its first position on, lie inside the length list.
                for (Int32 i = 0; i < fill.linNumb && static_cast<std::size_t>(i) < parts.lineItems.size(); ++i) {
                    const API_FillLine& line = parts.lineItems[static_cast<std::size_t>(i)];
                    check.Expect("line length", line.lPartOffs < 0 ? -1 : static_cast<Int64>(line.lPartOffs) + line.lPartNumb,
                                 parts.lineLengths.size());
                }
            } else if (fill.subType == APIFill_Symbol) {
                check.Expect("symbol line", fill.linNumb, parts.symbolLines.size());
                check.Expect("symbol arc", fill.arcNumb, parts.symbolArcs.size());
                check.Expect("hotspot", fill.hotNumb, parts.hotspots.size());
            }
            break;
        }
        case API_CompWallID: {
            const Int16 skins = record.compWall.nComps;
            check.Expect("skin", skins, attribute.skins.size());
            if (skins > 0)
                check.Expect("separator", skins + 1, attribute.separators.size());
            break;
        }
        default: break;
    }
    return check.Result();
}

// Takes the parts of the definitions that the attribute's type has. A layer state of a layer
// the project lacks is refused.
GSErrCode TakeDefinitions(const API_AttributeDef& definitions, HostModel::Attribute& attribute)
{
    switch (attribute.record.header.typeID) {
        case API_LinetypeID:
            attribute.dashItems = ItemsOf<API_DashItems>(definitions.dashItems);
            attribute.lineItems = ItemsOf<API_LineItems>(definitions.lineItems);
            break;
        case API_LayerCombID: {
            std::vector<HostModel::LayerState> states;
            if (definitions.layerStates != nullptr) {
                for (const auto& [layer, state] : *definitions.layerStates) {
                    if (TheHost().project.attributes.Find(API_LayerID, layer) == nullptr)
                        return APIERR_BADPARS;
                    states.push_back({layer, state.flags, state.conClassId});
                }
            }
            attribute.layerStates = std::move(states);
            break;
        }
        case API_ZoneCatID: attribute.stampParameters = BytesOf(definitions.stampParameters); break;
        default: break;
    }
    return NoError;
}

// Takes what fills, composites, pen tables and profiles keep beyond their record; a null handle,
// list or drawing is an empty one.
void TakeExtDefinitions(const API_AttributeDefExt& definitions, HostModel::Attribute& attribute)
{
    switch (attribute.record.header.typeID) {
        case API_FilltypeID: {
            HostModel::FillParts& fill = attribute.fill;
            fill.lineItems = ItemsOf<API_FillLine>(definitions.fill_lineItems);
            fill.lineLengths = ItemsOf<double>(definitions.fill_lineLength);
            fill.hotspots = ItemsOf<API_Coord>(definitions.sfill_HotSpots);
            fill.symbolLines = ItemsOf<API_SFill_Line>(definitions.sfill_Lines);
            fill.symbolArcs = ItemsOf<API_SFill_Arc>(definitions.sfill_Arcs);
            fill.symbolFills = BytesOf(definitions.sfill_Fills);
            fill.symbolSubPolys = BytesOf(definitions.sfill_SubPolys);
            fill.symbolFillCoords = BytesOf(definitions.sfill_FillCoords);
            fill.symbolFillArcs = BytesOf(definitions.sfill_FillArcs);
            break;
        }
        case API_CompWallID:
            attribute.skins = ItemsOf<API_CWallComponent>(definitions.cwall_compItems);
            attribute.separators = ItemsOf<API_CWallLineComponent>(definitions.cwall_compLItems);
            break;
        case API_PenTableID:
            attribute.pens.clear();
            if (definitions.penTable_Items != nullptr)
                attribute.pens.assign(definitions.penTable_Items->begin(), definitions.penTable_Items->end());
            break;
        case API_ProfileID:
            attribute.profileDrawing = definitions.profile_vectorImageItems != nullptr ? *definitions.profile_vectorImageItems : ProfileVectorImage();
            attribute.parameterNames.clear();
            if (definitions.profile_vectorImageParameterNames != nullptr)
                for (const auto& [id, name] : *definitions.profile_vectorImageParameterNames)
                    attribute.parameterNames.emplace_back(id, name.ToUtf8());
            break;
        default: break;
    }
}

void TakeTexts(const API_Attribute& record, HostModel::Attribute& attribute)
{
    if (record.header.typeID != API_BuildingMaterialID)
        return;
    const API_BuildingMaterialType& material = record.buildingMaterial;
    if (material.id != nullptr)
        attribute.identifier = material.id->ToUtf8();
    if (material.manufacturer != nullptr)
        attribute.manufacturer = material.manufacturer->ToUtf8();
    if (material.description != nullptr)
        attribute.description = material.description->ToUtf8();
}

void WriteName(const std::string& name, API_Attr_Head& header)
{
    std::memset(header.name, 0, sizeof header.name);
    GS::UniString(name.c_str(), CC_UTF8).CopyToCharBuffer(header.name, sizeof header.name, CC_UTF8);
}

// The project keeps one solid and one empty fill; no other fill may take their kind.
bool TakesAUniqueFillKind(const HostModel::Attribute& fill, const HostModel::AttributeStore& attributes)
{
    const API_FillSubtype kind = fill.record.filltype.subType;
    if (fill.record.header.typeID != API_FilltypeID || (kind != APIFill_Solid && kind != APIFill_Empty))
        return false;
    for (const HostModel::Attribute* other : attributes.OfType(API_FilltypeID))
        if (other->record.header.index != fill.record.header.index && other->record.filltype.subType == kind)
            return true;
    return false;
}

// Why the host keeps an attribute it is asked to delete, or nothing: the last attribute of a
// type, the host's own layer, the solid and the empty fill, a pen table in use.
std::optional<std::string> KeepsAttribute(const HostModel::Attribute& attribute, const HostModel::AttributeStore& attributes)
{
    const API_Attribute& record = attribute.record;
    if (attributes.Count(record.header.typeID) == 1)
        return "it is the last of its type";
    if (record.header.typeID == API_LayerID && record.header.index == 1)
        return "it is the host's own layer";
    if (record.header.typeID == API_FilltypeID && (record.filltype.subType == APIFill_Solid || record.filltype.subType == APIFill_Empty))
        return "the project keeps its solid and its empty fill";
    if (record.header.typeID == API_PenTableID && (record.penTable.inUseForModel || record.penTable.inUseForLayout))
        return "the pen table is in use";
    return std::nullopt;
}

// The new attribute of a create call: the record as the caller gives it, its name, and (when
// free) the identifier the caller asks for.
GSErrCode PrepareCreated(const API_Attribute& attribute, HostModel::Attribute& created)
{
    const API_Attr_Head& header = attribute.header;
    if (!HostModel::IsKeptAttributeType(header.typeID))
        return APIERR_BADPARS;
    const HostModel::AttributeStore& attributes = TheHost().project.attributes;
    const std::string name = NameOf(header);
    if (name.empty())
        return APIERR_BADPARS;
    if (attributes.FindByName(header.typeID, name) != nullptr)
        return APIERR_ATTREXIST;
    created.record = attribute;
    created.record.header.index = 0;
    if (attributes.FindByGuid(header.guid) != nullptr)
        created.record.header.guid = APINULLGuid;
    created.name = name;
    TakeTexts(attribute, created);
    return NoError;
}

GSErrCode KeepCreated(const char* operation, API_Attribute& attribute, HostModel::Attribute created, Int32 statedLayers)
{
    HostModel::AttributeStore& attributes = TheHost().project.attributes;
    if (const GSErrCode err = CheckCounts(operation, created, statedLayers); err != NoError)
        return err;
    if (TakesAUniqueFillKind(created, attributes))
        return APIERR_REFUSEDCMD;
    const HostModel::Attribute& kept = attributes.Add(std::move(created));
    attribute.header.index = kept.record.header.index;
    attribute.header.guid = kept.record.header.guid;
    return NoError;
}

// The attribute a modify call changes (the one of the header's type and index), and its changed
// state: the record written over it with its identity kept, named by the Unicode name when the
// caller points at one, else by the 8-bit name when that differs from the one the host handed
// out.
GSErrCode PrepareModified(API_Attribute& attribute, HostModel::Attribute*& kept, HostModel::Attribute& changed)
{
    HostModel::AttributeStore& attributes = TheHost().project.attributes;
    const API_Attr_Head& header = attribute.header;
    kept = attributes.Find(header.typeID, header.index);
    if (kept == nullptr)
        return APIERR_NOTFOUND;
    std::string name = kept->name;
    if (header.uniStringNamePtr != nullptr)
        name = header.uniStringNamePtr->ToUtf8();
    else if (strncmp(header.name, kept->record.header.name, sizeof header.name) != 0)
        name = std::string(header.name, strnlen(header.name, sizeof header.name));
    if (name.empty())
        return APIERR_BADPARS;
    const HostModel::Attribute* sameName = attributes.FindByName(kept->record.header.typeID, name);
    if (sameName != nullptr && sameName != kept)
        return APIERR_NAMEALREADYUSED;

    changed = *kept;
    const API_Attr_Head identity = kept->record.header;
    changed.record = attribute;
    API_Attr_Head& written = changed.record.header;
    written.typeID = identity.typeID;
    written.index = identity.index;
    written.guid = identity.guid;
    WriteName(name, written);
    changed.name = name;
    TakeTexts(attribute, changed);
    HostModel::ClearRecordPointers(changed.record);
    return NoError;
}

GSErrCode KeepModified(const char* operation, HostModel::Attribute& kept, HostModel::Attribute changed, Int32 statedLayers)
{
    if (const GSErrCode err = CheckCounts(operation, changed, statedLayers); err != NoError)
        return err;
    if (TakesAUniqueFillKind(changed, TheHost().project.attributes))
        return APIERR_REFUSEDCMD;
    if (changed.record.header.typeID == API_LayerCombID)
        changed.record.layerComb.layerCount = static_cast<Int32>(changed.layerStates.size());
    TheHost().project.attributes.Replace(kept, std::move(changed));
    return NoError;
}

constexpr Int32 kHighestUserPriority = 999;

}  // namespace

std::size_t LiveAttributeDefinitionObjects()
{
    return HandedOutObjects().size();
}

// By index, identifier or name: the index when it is not 0 and the type has an attribute of
// it, else the identifier when it names an attribute of the record's type, else the Unicode
// name when the caller points at one (the 8-bit name otherwise). The first that matches wins.
// The record's pointers stay the caller's: the name, a building material's texts and a
// surface's texture location receive what the attribute holds where the caller set them.
GSErrCode HostAttributeGet(API_Token, API_Attribute* attribute)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    const HostModel::Attribute* found = Match(TheHost().project.attributes, attribute->header);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    Hand(*found, *attribute);
    return NoError;
}

// By identifier alone (the type left 0), or by type and name: the Unicode name when the caller
// points at one, the 8-bit name otherwise.
GSErrCode HostAttributeSearch(API_Token, API_Attr_Head* header)
{
    if (header == nullptr)
        return APIERR_BADPARS;
    const HostModel::AttributeStore& attributes = TheHost().project.attributes;
    const HostModel::Attribute* found =
        header->guid != APINULLGuid ? attributes.FindByGuid(header->guid) : attributes.FindByName(header->typeID, NameOf(*header));
    if (found == nullptr)
        return APIERR_NOTFOUND;
    HandHeader(*found, *header);
    return NoError;
}

// A new attribute of a type the project keeps, named by the Unicode name when the caller points
// at one, else by the 8-bit name (a name the type has is refused with 0x8106012D). The host
// gives it the next free index and, unless the caller's identifier is free, a new identifier,
// and writes both into the caller's header. The definitions, when given, supply what the type
// keeps beyond its record; they stay the caller's. Counts larger than their lists are refused.
GSErrCode HostAttributeCreate(API_Token, API_Attribute* attribute, API_AttributeDef* definitions)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    HostModel::Attribute created;
    if (const GSErrCode err = PrepareCreated(*attribute, created); err != NoError)
        return err;
    if (definitions != nullptr)
        if (const GSErrCode err = TakeDefinitions(*definitions, created); err != NoError)
            return err;
    return KeepCreated("HostAttributeCreate", *attribute, std::move(created), attribute->layerComb.layerCount);
}

// The same for fills, composites, pen tables and profiles with what they keep beyond their
// record.
GSErrCode HostAttributeCreateWithExtDefs(API_Token, API_Attribute* attribute, API_AttributeDefExt* definitions)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    HostModel::Attribute created;
    if (const GSErrCode err = PrepareCreated(*attribute, created); err != NoError)
        return err;
    if (definitions != nullptr)
        TakeExtDefinitions(*definitions, created);
    return KeepCreated("HostAttributeCreateWithExtDefs", *attribute, std::move(created), 0);
}

// Writes the record over the attribute of its type and index (the identifier stays). The name changes
// to the Unicode name when the caller points at one, else to the 8-bit name when that differs
// from the one the host handed out; a name another attribute of the type has is refused. Texts
// whose pointers are null stay; definitions, when given, replace what the type keeps beyond its
// record, and without them it stays. Counts larger than their lists are refused.
GSErrCode HostAttributeModify(API_Token, API_Attribute* attribute, API_AttributeDef* definitions)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    HostModel::Attribute* kept = nullptr;
    HostModel::Attribute changed;
    if (const GSErrCode err = PrepareModified(*attribute, kept, changed); err != NoError)
        return err;
    Int32 statedLayers = static_cast<Int32>(changed.layerStates.size());
    if (definitions != nullptr) {
        if (const GSErrCode err = TakeDefinitions(*definitions, changed); err != NoError)
            return err;
        statedLayers = attribute->layerComb.layerCount;
    }
    return KeepModified("HostAttributeModify", *kept, std::move(changed), statedLayers);
}

GSErrCode HostAttributeModifyWithExtDefs(API_Token, API_Attribute* attribute, API_AttributeDefExt* definitions)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    HostModel::Attribute* kept = nullptr;
    HostModel::Attribute changed;
    if (const GSErrCode err = PrepareModified(*attribute, kept, changed); err != NoError)
        return err;
    if (definitions != nullptr)
        TakeExtDefinitions(*definitions, changed);
    return KeepModified("HostAttributeModifyWithExtDefs", *kept, std::move(changed), 0);
}

// Every attribute of the type in index order, without the caller's pointers; each surface
// gets a new texture location, the caller's to delete (HostAttributeGet, by contrast, only
// writes into a location the caller points at, and hands out none).
GSErrCode HostAttributeList(API_Token, API_AttrTypeID type, GS::Array<API_Attribute>* attributes)
{
    if (attributes == nullptr || !IsAttributeType(type))
        return APIERR_BADPARS;
    attributes->Clear();
    for (const HostModel::Attribute* attribute : TheHost().project.attributes.OfType(type)) {
        API_Attribute record = attribute->record;
        HostModel::ClearRecordPointers(record);
        std::unique_ptr<IO::Location> location;
        if (type == API_MaterialID) {
            location = std::make_unique<IO::Location>(TextureLocation(attribute->record.material));
            record.material.texture.fileLoc = location.get();
        }
        attributes->Push(record);
        static_cast<void>(location.release());  // the caller's now
    }
    return NoError;
}

// By type and index. The project's other attributes stay; a removed layer leaves the layer
// combinations, and a removed layer combination is no longer the one applied last. The host
// keeps the last attribute of each type, its own layer (index 1), the solid and the empty fill
// and a pen table in use: those are refused with 0x810600CB.
GSErrCode HostAttributeDelete(API_Token, const API_Attr_Head* header)
{
    if (header == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    const HostModel::Attribute* attribute = project.attributes.Find(header->typeID, header->index);
    if (attribute == nullptr)
        return APIERR_NOTFOUND;
    if (const std::optional<std::string> reason = KeepsAttribute(*attribute, project.attributes)) {
        TheHost().logs.Debug("HostAttributeDelete kept the attribute \"" + attribute->name + "\": " + *reason + ".");
        return APIERR_REFUSEDCMD;
    }
    project.attributes.Remove(header->typeID, header->index);
    if (header->typeID == API_LayerCombID && project.viewOptions.activeLayerCombination == header->index)
        project.viewOptions.activeLayerCombination = 0;
    return NoError;
}

// Fills the parts of the type (line items, layer states, stamp parameters) with new handles and
// tables, copies of what the attribute holds; other parts of the record are left as they are.
// Types without definitions give none.
GSErrCode HostAttributeDefsGet(API_Token, API_AttrTypeID type, API_AttributeIndex index, API_AttributeDef* definitions)
{
    if (definitions == nullptr)
        return APIERR_BADPARS;
    const HostModel::Attribute* attribute = TheHost().project.attributes.Find(type, index);
    if (attribute == nullptr)
        return APIERR_NOTFOUND;
    switch (type) {
        case API_LinetypeID:
            if (!HandOutHandles({{&definitions->dashItems, HandleOf(attribute->dashItems)},
                                 {&definitions->lineItems, HandleOf(attribute->lineItems)}}))
                return APIERR_MEMFULL;
            break;
        case API_LayerCombID: {
            auto* table = new (std::nothrow) GS::HashTable<API_AttributeIndex, API_LayerStat>();
            if (table == nullptr)
                return APIERR_MEMFULL;
            for (const HostModel::LayerState& state : attribute->layerStates)
                table->Put(state.layer, API_LayerStat{state.flags, state.intersectionGroup});
            definitions->layerStates = HandOut(table);
            break;
        }
        case API_ZoneCatID:
            if (!HandOutHandles({{&definitions->stampParameters, HandleOf(attribute->stampParameters)}}))
                return APIERR_MEMFULL;
            break;
        default: break;
    }
    return NoError;
}

// Releases every handle and table of the definitions and clears them.
GSErrCode HostAttributeDefsDispose(API_Token, API_AttributeDef* definitions)
{
    if (definitions == nullptr)
        return APIERR_BADPARS;
    BMKillHandle(&definitions->dashItems);
    BMKillHandle(&definitions->lineItems);
    BMKillHandle(&definitions->stampParameters);
    TakeBack(definitions->layerStates);
    return NoError;
}

// Fills what fills, composites, pen tables and profiles keep beyond their record with new
// handles, lists and drawings, copies of what the attribute holds. Types without such parts
// give none.
GSErrCode HostAttributeExtDefsGet(API_Token, API_AttrTypeID type, API_AttributeIndex index, API_AttributeDefExt* definitions)
{
    if (definitions == nullptr)
        return APIERR_BADPARS;
    const HostModel::Attribute* attribute = TheHost().project.attributes.Find(type, index);
    if (attribute == nullptr)
        return APIERR_NOTFOUND;
    switch (type) {
        case API_FilltypeID: {
            const HostModel::FillParts& fill = attribute->fill;
            if (!HandOutHandles({{&definitions->fill_lineItems, HandleOf(fill.lineItems)},
                                 {&definitions->fill_lineLength, HandleOf(fill.lineLengths)},
                                 {&definitions->sfill_HotSpots, HandleOf(fill.hotspots)},
                                 {&definitions->sfill_Lines, HandleOf(fill.symbolLines)},
                                 {&definitions->sfill_Arcs, HandleOf(fill.symbolArcs)},
                                 {&definitions->sfill_Fills, HandleOf(fill.symbolFills)},
                                 {&definitions->sfill_SubPolys, HandleOf(fill.symbolSubPolys)},
                                 {&definitions->sfill_FillCoords, HandleOf(fill.symbolFillCoords)},
                                 {&definitions->sfill_FillArcs, HandleOf(fill.symbolFillArcs)}}))
                return APIERR_MEMFULL;
            break;
        }
        case API_CompWallID:
            if (!HandOutHandles({{&definitions->cwall_compItems, HandleOf(attribute->skins)},
                                 {&definitions->cwall_compLItems, HandleOf(attribute->separators)}}))
                return APIERR_MEMFULL;
            break;
        case API_PenTableID: {
            auto* pens = new (std::nothrow) GS::Array<API_Pen>(attribute->pens);
            if (pens == nullptr)
                return APIERR_MEMFULL;
            definitions->penTable_Items = HandOut(pens);
            break;
        }
        case API_ProfileID: {
            std::unique_ptr<ProfileVectorImage> drawing(new (std::nothrow) ProfileVectorImage(attribute->profileDrawing));
            std::unique_ptr<GS::HashTable<GS::Guid, GS::UniString>> names(new (std::nothrow) GS::HashTable<GS::Guid, GS::UniString>());
            if (drawing == nullptr || names == nullptr)
                return APIERR_MEMFULL;
            for (const auto& [id, name] : attribute->parameterNames)
                names->Put(id, GS::UniString(name.c_str(), CC_UTF8));
            definitions->profile_vectorImageItems = HandOut(drawing.release());
            definitions->profile_vectorImageParameterNames = HandOut(names.release());
            break;
        }
        default: break;
    }
    return NoError;
}

// Releases every handle, list and drawing of the extended definitions and clears them.
GSErrCode HostAttributeExtDefsDispose(API_Token, API_AttributeDefExt* definitions)
{
    if (definitions == nullptr)
        return APIERR_BADPARS;
    for (GSHandle* handle : {&definitions->fill_lineItems, &definitions->fill_lineLength, &definitions->sfill_HotSpots, &definitions->sfill_Lines,
                             &definitions->sfill_Arcs, &definitions->sfill_Fills, &definitions->sfill_SubPolys, &definitions->sfill_FillCoords,
                             &definitions->sfill_FillArcs, &definitions->cwall_compItems, &definitions->cwall_compLItems})
        BMKillHandle(handle);
    TakeBack(definitions->penTable_Items);
    TakeBack(definitions->profile_vectorImageItems);
    TakeBack(definitions->profile_vectorImageParameterNames);
    return NoError;
}

// The host keeps an intersection priority as twice the user's value (0 to 999) plus one.
GSErrCode HostIntersectionPriorityFromUserValue(API_Token, Int32 userValue, Int32* storedValue)
{
    if (storedValue == nullptr || userValue < 0 || userValue > kHighestUserPriority)
        return APIERR_BADPARS;
    *storedValue = userValue * 2 + 1;
    return NoError;
}

GSErrCode HostIntersectionPriorityToUserValue(API_Token, Int32 storedValue, Int32* userValue)
{
    if (userValue == nullptr)
        return APIERR_BADPARS;
    *userValue = std::clamp((storedValue - 1) / 2, 0, kHighestUserPriority);
    return NoError;
}

// The layers the combination keeps take its states; layers it does not keep stay as they are.
GSErrCode HostLayerCombinationActivate(API_Token, API_AttributeIndex layerCombination)
{
    HostModel::Project& project = TheHost().project;
    const HostModel::Attribute* combination = project.attributes.Find(API_LayerCombID, layerCombination);
    if (combination == nullptr)
        return APIERR_NOTFOUND;
    constexpr Int32 kStateBits = APILay_Hidden | APILay_Locked | APILay_ForceToWire;
    for (const HostModel::LayerState& state : combination->layerStates) {
        HostModel::Attribute* layer = project.attributes.Find(API_LayerID, state.layer);
        if (layer == nullptr)
            continue;
        layer->record.header.flags = (layer->record.header.flags & ~kStateBits) | (state.flags & kStateBits);
        layer->record.layer.conClassId = state.intersectionGroup;
    }
    project.viewOptions.activeLayerCombination = layerCombination;
    return NoError;
}

}  // namespace HostImplementation

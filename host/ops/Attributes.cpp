// Host operations of the attributes.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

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

// The identifier when it names an attribute of the type, else the index, else the name.
const HostModel::Attribute* Match(const HostModel::AttributeStore& attributes, const API_Attr_Head& header)
{
    if (header.guid != APINULLGuid) {
        const HostModel::Attribute* byGuid = attributes.FindByGuid(header.guid);
        if (byGuid != nullptr && (header.typeID == API_ZombieAttrID || byGuid->record.header.typeID == header.typeID))
            return byGuid;
    }
    if (header.index != 0) {
        if (const HostModel::Attribute* byIndex = attributes.Find(header.typeID, header.index))
            return byIndex;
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

template <typename Item>
GSHandle HandleOf(const std::vector<Item>& items)
{
    const GSHandle handle = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(Item)), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && !items.empty())
        std::memcpy(*handle, items.data(), items.size() * sizeof(Item));
    return handle;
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
            attribute.record.layerComb.layerCount = static_cast<Int32>(attribute.layerStates.size());
            break;
        }
        case API_ZoneCatID: {
            const std::vector<char> bytes = ItemsOf<char>(definitions.stampParameters);
            attribute.stampParameters.assign(bytes.begin(), bytes.end());
            break;
        }
        default: break;
    }
    return NoError;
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

constexpr Int32 kHighestUserPriority = 999;

}  // namespace

// By identifier, index or name: the identifier when it names an attribute of the record's type,
// else the index when it is not 0, else the Unicode name when the caller points at one (the
// 8-bit name otherwise). The first that matches wins.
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
// at one, else by the 8-bit name. The host gives it the next free index and an identifier and
// writes both into the caller's header. The definitions, when given, supply what the type keeps
// beyond its record; they stay the caller's.
GSErrCode HostAttributeCreate(API_Token, API_Attribute* attribute, API_AttributeDef* definitions)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    API_Attr_Head& header = attribute->header;
    if (!HostModel::IsKeptAttributeType(header.typeID))
        return APIERR_BADPARS;
    HostModel::AttributeStore& attributes = TheHost().project.attributes;
    const std::string name = NameOf(header);
    if (name.empty())
        return APIERR_BADPARS;
    if (attributes.FindByName(header.typeID, name) != nullptr)
        return APIERR_ATTREXIST;
    HostModel::Attribute created;
    created.record = *attribute;
    created.record.header.index = 0;
    created.record.header.guid = APINULLGuid;
    created.name = name;
    TakeTexts(*attribute, created);
    if (definitions != nullptr)
        if (const GSErrCode err = TakeDefinitions(*definitions, created); err != NoError)
            return err;
    const HostModel::Attribute& kept = attributes.Add(std::move(created));
    header.index = kept.record.header.index;
    header.guid = kept.record.header.guid;
    return NoError;
}

// Writes the record over the attribute of its identifier (or type and index). The name changes
// to the Unicode name when the caller points at one, else to the 8-bit name when that differs
// from the one the host handed out; a name another attribute of the type has is refused. Texts
// whose pointers are null stay; definitions, when given, replace what the type keeps beyond its
// record, and without them it stays.
GSErrCode HostAttributeModify(API_Token, API_Attribute* attribute, API_AttributeDef* definitions)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    HostModel::AttributeStore& attributes = TheHost().project.attributes;
    const API_Attr_Head& header = attribute->header;
    const HostModel::Attribute* found = header.guid == APINULLGuid ? attributes.Find(header.typeID, header.index)
                                                                   : attributes.FindByGuid(header.guid);
    if (found == nullptr || (header.typeID != API_ZombieAttrID && found->record.header.typeID != header.typeID))
        return APIERR_NOTFOUND;
    HostModel::Attribute* kept = attributes.Find(found->record.header.typeID, found->record.header.index);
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

    HostModel::Attribute changed = *kept;
    const API_Attr_Head identity = kept->record.header;
    changed.record = *attribute;
    API_Attr_Head& written = changed.record.header;
    written.typeID = identity.typeID;
    written.index = identity.index;
    written.guid = identity.guid;
    WriteName(name, written);
    changed.name = name;
    TakeTexts(*attribute, changed);
    HostModel::ClearRecordPointers(changed.record);
    if (identity.typeID == API_LayerCombID)
        changed.record.layerComb.layerCount = static_cast<Int32>(changed.layerStates.size());
    if (definitions != nullptr)
        if (const GSErrCode err = TakeDefinitions(*definitions, changed); err != NoError)
            return err;
    *kept = std::move(changed);
    return NoError;
}

// Every attribute of the type in the host's order, without the caller's pointers; each surface
// gets a new texture location, the caller's to delete.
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
// combinations, and a removed layer combination is no longer the one applied last.
GSErrCode HostAttributeDelete(API_Token, const API_Attr_Head* header)
{
    if (header == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    if (!project.attributes.Remove(header->typeID, header->index))
        return APIERR_NOTFOUND;
    if (header->typeID == API_LayerCombID && project.viewOptions.activeLayerCombination == header->index)
        project.viewOptions.activeLayerCombination = 0;
    return NoError;
}

// Fills the parts of the type (line items, layer states, stamp parameters) with new handles and
// tables; other parts of the record are left as they are. Types without definitions give none.
GSErrCode HostAttributeDefsGet(API_Token, API_AttrTypeID type, API_AttributeIndex index, API_AttributeDef* definitions)
{
    if (definitions == nullptr)
        return APIERR_BADPARS;
    const HostModel::Attribute* attribute = TheHost().project.attributes.Find(type, index);
    if (attribute == nullptr)
        return APIERR_NOTFOUND;
    switch (type) {
        case API_LinetypeID: {
            GSHandle dashes = HandleOf(attribute->dashItems);
            GSHandle drawn = HandleOf(attribute->lineItems);
            if (dashes == nullptr || drawn == nullptr) {
                BMKillHandle(&dashes);
                BMKillHandle(&drawn);
                return APIERR_MEMFULL;
            }
            definitions->dashItems = dashes;
            definitions->lineItems = drawn;
            break;
        }
        case API_LayerCombID: {
            auto* table = new (std::nothrow) GS::HashTable<API_AttributeIndex, API_LayerStat>();
            if (table == nullptr)
                return APIERR_MEMFULL;
            for (const HostModel::LayerState& state : attribute->layerStates)
                table->Put(state.layer, API_LayerStat{state.flags, state.intersectionGroup});
            definitions->layerStates = table;
            break;
        }
        case API_ZoneCatID: {
            GSHandle parameters = HandleOf(std::vector<char>(attribute->stampParameters.begin(), attribute->stampParameters.end()));
            if (parameters == nullptr)
                return APIERR_MEMFULL;
            definitions->stampParameters = parameters;
            break;
        }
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
    delete definitions->layerStates;
    definitions->layerStates = nullptr;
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

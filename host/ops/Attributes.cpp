// Host operations of the attributes.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <cstring>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The attribute's record as the add-on sees it: its Unicode name is the add-on's to point at.
void Hand(const HostModel::Attribute& attribute, API_Attr_Head& header, API_Attribute* whole)
{
    GS::UniString* keptName = header.uniStringNamePtr;
    if (whole != nullptr)
        *whole = attribute.record;
    else
        header = attribute.record.header;
    header.uniStringNamePtr = keptName;
    if (keptName != nullptr)
        *keptName = GS::UniString(attribute.name.c_str(), CC_UTF8);
}

}  // namespace

// By type and index, or by identifier when one is given.
GSErrCode HostAttributeGet(API_Token, API_Attribute* attribute)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    const HostModel::AttributeStore& attributes = TheHost().project.attributes;
    API_Attr_Head& header = attribute->header;
    const HostModel::Attribute* found = header.guid == APINULLGuid ? attributes.Find(header.typeID, header.index)
                                                                   : attributes.FindByGuid(header.guid);
    if (found == nullptr || (header.guid != APINULLGuid && header.typeID != API_ZombieAttrID &&
                             found->record.header.typeID != header.typeID))
        return APIERR_NOTFOUND;
    Hand(*found, header, attribute);
    return NoError;
}

// By identifier alone (the type left 0), or by type and name: the Unicode name when the caller
// points at one, the 8-bit name otherwise.
GSErrCode HostAttributeSearch(API_Token, API_Attr_Head* header)
{
    if (header == nullptr)
        return APIERR_BADPARS;
    const HostModel::AttributeStore& attributes = TheHost().project.attributes;
    const HostModel::Attribute* found = nullptr;
    if (header->guid != APINULLGuid) {
        found = attributes.FindByGuid(header->guid);
    } else {
        const std::string name =
            header->uniStringNamePtr != nullptr ? header->uniStringNamePtr->ToUtf8() : std::string(header->name, strnlen(header->name, sizeof header->name));
        found = attributes.FindByName(header->typeID, name);
    }
    if (found == nullptr)
        return APIERR_NOTFOUND;
    Hand(*found, *header, nullptr);
    return NoError;
}

// A new attribute of a type the project keeps, named by the Unicode name when the caller points
// at one, else by the 8-bit name. The host gives it the next free index and an identifier and
// writes both into the caller's header. Types without definitions take none.
GSErrCode HostAttributeCreate(API_Token, API_Attribute* attribute, API_AttributeDef* /*definitions*/)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    API_Attr_Head& header = attribute->header;
    if (!HostModel::IsKeptAttributeType(header.typeID))
        return APIERR_BADPARS;
    HostModel::AttributeStore& attributes = TheHost().project.attributes;
    const std::string name =
        header.uniStringNamePtr != nullptr ? header.uniStringNamePtr->ToUtf8() : std::string(header.name, strnlen(header.name, sizeof header.name));
    if (name.empty())
        return APIERR_BADPARS;
    if (attributes.FindByName(header.typeID, name) != nullptr)
        return APIERR_ATTREXIST;
    HostModel::Attribute created;
    created.record = *attribute;
    created.record.header.index = 0;
    created.record.header.guid = APINULLGuid;
    created.name = name;
    const HostModel::Attribute& kept = attributes.Add(std::move(created));
    header.index = kept.record.header.index;
    header.guid = kept.record.header.guid;
    return NoError;
}

// Writes the record over the attribute of its type and index (or identifier). The name changes
// to the Unicode name when the caller points at one, else to the 8-bit name when that differs
// from the one the host handed out; a name another attribute of the type has is refused.
GSErrCode HostAttributeModify(API_Token, API_Attribute* attribute, API_AttributeDef* /*definitions*/)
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
    const API_Attr_Head identity = kept->record.header;
    kept->record = *attribute;
    API_Attr_Head& written = kept->record.header;
    written.typeID = identity.typeID;
    written.index = identity.index;
    written.guid = identity.guid;
    written.uniStringNamePtr = nullptr;
    std::memset(written.name, 0, sizeof written.name);
    GS::UniString(name.c_str(), CC_UTF8).CopyToCharBuffer(written.name, sizeof written.name, CC_UTF8);
    kept->name = name;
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

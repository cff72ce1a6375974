// Host operations of the attributes.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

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

}  // namespace HostImplementation

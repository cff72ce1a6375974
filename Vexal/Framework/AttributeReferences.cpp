/*
 * Converts attribute references between their wire form and the host's type and index. Both
 * lookups put a type and one key, index or guid, into a zeroed attribute record and take the other
 * key from its header once HostAttributeGet has succeeded. Type names come from one constant
 * table, and no result is kept between calls.
 */
#include "Vexal/Framework/AttributeReferences.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <utility>

namespace {

// The texts are what requests must spell exactly, and some differ from the constant beside them:
// "Surface" stands for API_MaterialID.
constexpr std::pair<const char*, API_AttrTypeID> kAttributeTypes[] = {
    {"Layer", API_LayerID},
    {"Line", API_LinetypeID},
    {"Fill", API_FilltypeID},
    {"Composite", API_CompWallID},
    {"Surface", API_MaterialID},
    {"LayerCombination", API_LayerCombID},
    {"ZoneCategory", API_ZoneCatID},
    {"Profile", API_ProfileID},
    {"PenTable", API_PenTableID},
    {"MEPSystem", API_MEPSystemID},
    {"OperationProfile", API_OperationProfileID},
    {"BuildingMaterial", API_BuildingMaterialID},
};

}  // namespace

API_AttrTypeID GetAttributeTypeFromName(const GS::UniString& name)
{
    for (const auto& [text, type] : kAttributeTypes)
        if (name == GS::UniString(text))
            return type;
    return API_ZombieAttrID;
}

GS::Optional<GS::ObjectState> CreateAttributeIdObjectState(API_AttrTypeID type, API_AttributeIndex index)
{
    if (index <= 0)
        return {};
    API_Attribute attribute;
    // The host takes this record as input too, so the fields not set below must be zero instead of
    // indeterminate stack contents.
    ZeroFill(attribute);
    attribute.header.typeID = type;
    attribute.header.index = index;
    if (HostAttributeGet(&attribute) != NoError)
        return {};
    return CreateIdObjectState("attributeId", attribute.header.guid);
}

bool GetAttributeIndexFromObjectState(const GS::ObjectState& reference, API_AttrTypeID type, API_AttributeIndex& index)
{
    API_Attribute attribute;
    ZeroFill(attribute);
    attribute.header.typeID = type;
    attribute.header.guid = GetGuidFromField(reference, "attributeId");
    // Without an identifier the host would look by the (empty) index and name: nothing to find.
    if (attribute.header.guid == APINULLGuid || HostAttributeGet(&attribute) != NoError)
        return false;
    index = attribute.header.index;
    return true;
}

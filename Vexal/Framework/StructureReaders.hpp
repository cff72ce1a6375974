#pragma once

// Readers that the element creation and modification commands share: attribute references
// given as {"guid"} objects, the structure selection of walls, slabs and roofs (building
// material, composite or profile), line-type references and story visibility. Each answers an
// error text for its caller (empty: success), which the caller answers with 0x81060068.

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Attributes.hpp"
#include "Records/StoryVisibility.hpp"

// The index of the attribute of that type that the reference's "guid" names; false when the
// reference names none (the null identifier included).
bool FindAttributeIndex(const GS::ObjectState& reference, API_AttrTypeID type, API_AttributeIndex& index);

// The member's reference resolved into index; present tells whether the member was there.
GS::UniString ParseAttributeReference(const GS::ObjectState& item, const char* member, API_AttrTypeID type, bool& present,
                                      API_AttributeIndex& index);

// kind: 0 none given, 1 basic, 2 composite, 3 profile; the indices stay 0 unless given.
struct StructureSelection {
    Int32 kind = 0;
    API_AttributeIndex buildingMaterial = 0;
    API_AttributeIndex composite = 0;
    API_AttributeIndex profile = 0;
};
GS::UniString ParseStructureSelection(const GS::ObjectState& item, bool compositeSupported, bool profileSupported,
                                      StructureSelection& selection);

// A line type reference under the member into target, counted in changed when given; false
// with error set when it names no line type. An absent member is no change.
bool ParseLineTypeReference(const GS::ObjectState& item, const char* member, API_AttributeIndex& target, Int32& changed,
                            GS::UniString& error);

// The members given overwrite the visibility, counted in changed; an absent member is no change.
void ReadStoryVisibility(const GS::ObjectState& item, const char* member, API_StoryVisibility& visibility, Int32& changed);
// {"showOnHome", "showAllAbove", "showAllBelow", "showRelAbove", "showRelBelow"} under the member.
void WriteStoryVisibility(GS::ObjectState& tree, const char* member, const API_StoryVisibility& visibility);

// A number member; false (value untouched) when it is absent or no number.
bool GetOptionalDouble(const GS::ObjectState& item, const char* member, double& value);

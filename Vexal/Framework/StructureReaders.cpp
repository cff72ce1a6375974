/*
 * Parses the parts of a request item that element commands have in common and writes them into
 * host-style values. Attribute references all pass through FindAttributeIndex, which turns an
 * identifier into the host's index; the structure selection and line types build on it. Functions
 * that take a changed counter raise it once per member accepted, so a caller can add up changes
 * over several calls.
 */
#include "Vexal/Framework/StructureReaders.hpp"

#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"

bool FindAttributeIndex(const GS::ObjectState& reference, API_AttrTypeID type, API_AttributeIndex& index)
{
    const API_Guid guid = GetGuidFromObjectState(reference);
    if (guid == APINULLGuid)
        return false;
    // A negative answer means no such attribute. The result is held in a local so that index is
    // written on success only.
    const API_AttributeIndex found = GetAttributeIndexFromGuid(type, guid);
    if (found < 0)
        return false;
    index = found;
    return true;
}

GS::UniString ParseAttributeReference(const GS::ObjectState& item, const char* member, API_AttrTypeID type, bool& present,
                                      API_AttributeIndex& index)
{
    // Set before the reference is resolved, so present is also true for a member that turns out to
    // be invalid.
    present = item.Contains(member);
    if (!present)
        return {};
    GS::ObjectState reference;
    if (!item.Get(member, reference) || !FindAttributeIndex(reference, type, index))
        return GS::UniString("Invalid attribute reference in '") + member + "'.";
    return {};
}

// References are resolved first, then checked against each other and the element type, and finally
// against structureType. An unresolvable reference is therefore reported ahead of a forbidden
// combination. The selection may already be partly filled when an error is returned, so it should
// be used only after an empty text.
GS::UniString ParseStructureSelection(const GS::ObjectState& item, bool compositeSupported, bool profileSupported,
                                      StructureSelection& selection)
{
    GS::UniString structureType;
    const bool typeGiven = item.Get("structureType", structureType);
    bool material = false;
    bool composite = false;
    bool profile = false;
    if (GS::UniString error = ParseAttributeReference(item, "buildingMaterialId", API_BuildingMaterialID, material, selection.buildingMaterial);
        !error.IsEmpty())
        return error;
    if (GS::UniString error = ParseAttributeReference(item, "compositeId", API_CompWallID, composite, selection.composite); !error.IsEmpty())
        return error;
    if (GS::UniString error = ParseAttributeReference(item, "profileId", API_ProfileID, profile, selection.profile); !error.IsEmpty())
        return error;
    // Counts the references given; past this point at most one of the three flags is true.
    if (int(material) + int(composite) + int(profile) >= 2)
        return "Only one of 'buildingMaterialId', 'compositeId' or 'profileId' may be provided at a time.";
    if (composite && !compositeSupported)
        return "'compositeId' is not supported for this element type.";
    if (profile && !profileSupported)
        return "'profileId' is not supported for this element type.";
    if (typeGiven) {
        if (structureType == "Basic")
            selection.kind = 1;
        else if (structureType == "Composite") {
            if (!compositeSupported)
                return "'structureType=Composite' is not supported for this element type.";
            selection.kind = 2;
        } else if (structureType == "Profile") {
            if (!profileSupported)
                return "'structureType=Profile' is not supported for this element type.";
            selection.kind = 3;
        } else
            return "Invalid 'structureType'. Use 'Basic', 'Composite' or 'Profile'.";
    } else
        selection.kind = material ? 1 : composite ? 2 : profile ? 3 : 0;
    // These three checks can only fail when structureType was given, because a derived kind
    // matches its own reference. "Basic" with a compositeId is refused here. A type without its
    // reference passes, for instance "Composite" alone: kind becomes 2 and the composite index is
    // not set.
    if (selection.kind == 1 && (composite || profile))
        return "'structureType=Basic' cannot be combined with 'compositeId' or 'profileId'.";
    if (selection.kind == 2 && (material || profile))
        return "'structureType=Composite' cannot be combined with 'buildingMaterialId' or 'profileId'.";
    if (selection.kind == 3 && (material || composite))
        return "'structureType=Profile' cannot be combined with 'buildingMaterialId' or 'compositeId'.";
    return {};
}

bool ParseLineTypeReference(const GS::ObjectState& item, const char* member, API_AttributeIndex& target, Int32& changed,
                            GS::UniString& error)
{
    if (!item.Contains(member))
        return true;
    GS::ObjectState reference;
    API_AttributeIndex index = 0;
    // Resolved into a local, so a bad reference leaves both target and changed as they were.
    if (!item.Get(member, reference) || !FindAttributeIndex(reference, API_LinetypeID, index)) {
        error = GS::UniString("Invalid '") + member + "' line type reference.";
        return false;
    }
    target = index;
    ++changed;
    return true;
}

void ReadStoryVisibility(const GS::ObjectState& item, const char* member, API_StoryVisibility& visibility, Int32& changed)
{
    GS::ObjectState given;
    // Anything that cannot be read as an object is treated like an absent member, without an
    // error.
    if (!item.Get(member, given))
        return;
    given.Get("showOnHome", visibility.showOnHome);
    given.Get("showAllAbove", visibility.showAllAbove);
    given.Get("showAllBelow", visibility.showAllBelow);
    GetInt16FromField(given, "showRelAbove", visibility.showRelAbove);
    GetInt16FromField(given, "showRelBelow", visibility.showRelBelow);
    // Counted once for the whole object, however many of its five members were given.
    ++changed;
}

void WriteStoryVisibility(GS::ObjectState& tree, const char* member, const API_StoryVisibility& visibility)
{
    GS::ObjectState written;
    written.Add("showOnHome", visibility.showOnHome);
    written.Add("showAllAbove", visibility.showAllAbove);
    written.Add("showAllBelow", visibility.showAllBelow);
    // The relative story counts are widened to Int32 for the tree; ReadStoryVisibility reads them
    // back as 16-bit values.
    written.Add("showRelAbove", static_cast<Int32>(visibility.showRelAbove));
    written.Add("showRelBelow", static_cast<Int32>(visibility.showRelBelow));
    tree.Add(member, written);
}

bool GetOptionalDouble(const GS::ObjectState& item, const char* member, double& value)
{
    // Read into a local, so value keeps its content whatever a failed Get does.
    double read = 0.0;
    if (!item.Get(member, read))
        return false;
    value = read;
    return true;
}

#pragma once

// The detail parsers and appliers of the element creation and modification commands: each reads
// the optional members of one request item into a host element record and marks exactly the
// fields it wrote in a change mask of the record's layout (every byte of a field 0xFF), so the
// host changes those fields only. A member that is absent, or cannot be read as the expected
// kind, is skipped without a message. An optional message is empty on success; callers answer
// it with 0x81060068.

#include "Vexal/Framework/StoryHelpers.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Optional.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Elements.hpp"

bool ParseWallDetails(API_WallType& wall, API_WallType& mask, const GS::ObjectState& item);
GS::UniString ApplyWallStructure(API_WallType& wall, API_WallType* mask, const GS::ObjectState& item, bool& changed);

// An attribute identifier that names no attribute of its type is not written as an index: the
// reader gives the message the item fails with, "Not found profile with guid '...'", answered
// with APIERR_NOTFOUND (0x81060065) before anything of the element changes, on creation and
// modification alike.

// The cross section a beam or column item gives for all its segments: "width", "height" (a
// column's "depth"), "isWidthAndHeightLinked", a column's "circleBased", "buildingMaterialId"
// and "profileId" (the profile wins over the material, whose identifier is then not looked at).
struct SegmentSection {
    bool hasWidth = false, hasHeight = false, hasLinked = false, hasCircle = false, hasMaterial = false, hasProfile = false;
    double width = 0.0, height = 0.0;
    bool linked = false, circleBased = false;
    API_AttributeIndex buildingMaterial = 0, profile = 0;
    GS::UniString notFound;  // the profile or building material that names no attribute

    bool AnyGiven() const { return hasWidth || hasHeight || hasLinked || hasCircle || hasMaterial || hasProfile; }
};
// False when the item gives no part of it.
bool ReadSegmentSection(const GS::ObjectState& item, bool column, SegmentSection& section);
// Writes what the section gives into one segment; a profile clears a column's circle-based flag.
void ApplySegmentSection(const SegmentSection& section, bool column, API_AssemblySegmentData& data);

// The detail parsers give the not-found message of "coverFill"'s or "floorFill"'s "fillId" in
// notFound; the record is then not to be written.
bool ParseBeamDetails(API_BeamType& beam, API_BeamType& mask, const GS::ObjectState& item, GS::UniString& notFound);
// The section (read by ReadSegmentSection, found) written into every segment of the beam; true
// without a change when it gives nothing.
bool ApplyBeamSectionToMemo(const API_Guid& beam, const SegmentSection& section);

bool ParseColumnDetails(API_ColumnType& column, API_ColumnType& mask, const GS::ObjectState& item, const StoryMap& stories,
                        GS::UniString& notFound);
// The same for every segment of the column.
bool ApplyColumnSectionToMemo(const API_Guid& column, const SegmentSection& section);

bool ParseSlabDetails(API_SlabType& slab, API_SlabType& mask, const GS::ObjectState& item, const StoryMap& stories,
                      GS::UniString& notFound);
GS::UniString ApplySlabStructure(API_SlabType& slab, API_SlabType* mask, const GS::ObjectState& item, bool& changed);

GS::UniString ParseRoofDetails(API_RoofType& roof, API_RoofType* mask, const GS::ObjectState& item, const StoryMap& stories, bool& changed);
GS::UniString ParseRoofLevels(API_RoofType& roof, API_RoofType* mask, const GS::ObjectState& item, bool& changed);
GS::UniString ApplyRoofStructure(API_RoofType& roof, API_RoofType* mask, const GS::ObjectState& item, bool& changed);

bool ParseOpeningDetails(API_OpeningBaseType& opening, API_OpeningBaseType& mask, const GS::ObjectState& item);

// The item's favourite ("favoriteName") put into the defaults of the door or window tool with its
// marker, as ApplyFavoriteToDefaults does for every tool: 0 when the defaults hold it (or the
// item names none), 0x81060389 for a favourite of another tool, else the host's code.
GSErrCode ApplyFavoriteFieldToDefaults(const GS::ObjectState& item, API_ElemTypeID elementTypeId);

// The dimension's story: the given one, else the story of the first witness element the host
// knows; left as it is otherwise.
void ChooseDimensionStory(const GS::Optional<Int32>& floorIndex, const GS::Array<API_Guid>& witnessElements, API_Elem_Head& dimension);

// 0 "None", 1 "Small", 2 "Large", 3 "Fix", any other "Unknown".
GS::UniString GetWitnessFormName(Int32 witnessForm);

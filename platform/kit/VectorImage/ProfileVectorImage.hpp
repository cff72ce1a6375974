#pragma once

// The drawing of a profile attribute (the cross-section of complex walls, beams and columns):
// hatches ("skins") with their polygons and profile parts, stretch zones, and the parameters
// that move edges of the drawing, measured by dimension control tools between anchors.
//
// Polygons follow the host's convention: vertex 0 is a placeholder; each contour's vertices
// follow, closed by a repeat of its first vertex; the contour ends start with 0 and hold, per
// contour, the index of its closing vertex; arcs name vertices by their index in the whole
// list and stay inside one contour.

#include "Geometry/PlaneGeometry.hpp"
#include "GSRoot/Array.hpp"
#include "GSRoot/Guid.hpp"
#include "GSRoot/HashTable.hpp"

namespace ADB {

// The index of an attribute inside its type (0: none).
class AttributeIndex {
public:
    AttributeIndex() = default;
    Int32 ToInt32() const { return index_; }
    friend bool operator==(const AttributeIndex& a, const AttributeIndex& b) = default;

private:
    friend AttributeIndex CreateAttributeIndex(Int32 index);
    Int32 index_ = 0;
};

AttributeIndex CreateAttributeIndex(Int32 index);

}  // namespace ADB

namespace VBAttr {

// A pen of the drawing, by its number in the pen table.
class ExtendedPen {
public:
    ExtendedPen() = default;
    explicit ExtendedPen(Int16 index) : index_(index) {}
    Int16 GetIndex() const { return index_; }

private:
    Int16 index_ = 0;
};

}  // namespace VBAttr

// What a hatch is in a profile: a core or finish skin, and how its cut ends are drawn.
class ProfileItem {
public:
    static constexpr UInt32 Core = 0x1;
    static constexpr UInt32 Finish = 0x2;
    static constexpr UInt32 VisibleCutEndLines = 0x100;

    UInt32 GetFlags() const { return flags_; }
    void SetFlags(UInt32 flags) { flags_ = flags; }
    Int16 GetCutEndLinePen() const { return cutEndLinePen_; }
    void SetCutEndLinePen(Int16 pen) { cutEndLinePen_ = pen; }
    ADB::AttributeIndex GetCutEndLineType() const { return cutEndLineType_; }
    void SetCutEndLineType(ADB::AttributeIndex lineType) { cutEndLineType_ = lineType; }

private:
    UInt32 flags_ = 0;
    Int16 cutEndLinePen_ = 1;
    ADB::AttributeIndex cutEndLineType_;
};

// The edge that starts at one vertex of a hatch's polygon.
class ProfileEdgeData {
public:
    static constexpr UInt32 InnerLine = 0x1;
    static constexpr UInt32 OwnMaterial = 0x4;
    static constexpr UInt32 VisibleLine = 0x8;
    static constexpr UInt32 CutEndLine = 0x10;

    ADB::AttributeIndex GetMaterial() const { return material_; }
    void SetMaterial(ADB::AttributeIndex material) { material_ = material; }
    Int16 GetPen() const { return pen_; }
    void SetPen(Int16 pen) { pen_ = pen; }
    ADB::AttributeIndex GetLineType() const { return lineType_; }
    void SetLineType(ADB::AttributeIndex lineType) { lineType_ = lineType; }
    UInt32 GetFlags() const { return flags_; }
    void SetFlags(UInt32 flags) { flags_ = flags; }

private:
    ADB::AttributeIndex material_;
    Int16 pen_ = 1;
    ADB::AttributeIndex lineType_;
    UInt32 flags_ = 0;
};

// One hatch of the drawing.
class HatchObject {
public:
    // What the hatch is filled with.
    static constexpr UInt32 FillGiven = 0x1;
    static constexpr UInt32 BuildingMaterialGiven = 0x2;
    static constexpr UInt32 SurfaceGiven = 0x10;

    // A new hatch with a new unique identifier, no polygon and no profile part.
    HatchObject();

    const GS::Guid& GetUniqueId() const { return uniqueId_; }
    void SetUniqueId(const GS::Guid& id) { uniqueId_ = id; }

    ADB::AttributeIndex GetBuildMatIdx() const { return buildingMaterial_; }
    void SetBuildMatIdx(ADB::AttributeIndex index) { buildingMaterial_ = index; }
    ADB::AttributeIndex GetSurfaceIdx() const { return surface_; }
    void SetSurfaceIdx(ADB::AttributeIndex index) { surface_ = index; }
    ADB::AttributeIndex GetFillIdx() const { return fill_; }
    void SetFillIdx(ADB::AttributeIndex index) { fill_ = index; }
    UInt32 GetHatchFlags() const { return flags_; }
    void SetHatchFlags(UInt32 flags) { flags_ = flags; }

    VBAttr::ExtendedPen GetContPenVal() const { return contourPen_; }
    void SetContPen(VBAttr::ExtendedPen pen) { contourPen_ = pen; }
    bool GetContVis() const { return contourVisible_; }
    void SetContVis(bool visible) { contourVisible_ = visible; }
    ADB::AttributeIndex GetContLType() const { return contourLineType_; }
    void SetContLType(ADB::AttributeIndex lineType) { contourLineType_ = lineType; }

    // Takes the polygon when it follows the host's convention (see above); otherwise answers
    // false and keeps the one it had. A polygon with a profile part must keep its vertex count.
    bool SetPolygonGeometry(const GS::Array<Geometry::Coord>& points, const GS::Array<Geometry::PolyArcRec>& arcs,
                            const GS::Array<UInt32>& contourEnds);
    const GS::Array<Geometry::Coord>& GetCoords() const { return points_; }
    const GS::Array<UInt32>& GetContourEnds() const { return contourEnds_; }
    const GS::Array<Geometry::PolyArcRec>& GetArcs() const { return arcs_; }

    bool HasProfileInfo() const { return hasProfileInfo_; }
    const ProfileItem& GetProfileItem() const { return profileItem_; }
    const GS::Array<ProfileEdgeData>& GetProfileEdgeData() const { return edges_; }
    GS::Array<ProfileEdgeData>& GetProfileEdgeData() { return edges_; }
    ProfileItem& GetProfileItem() { return profileItem_; }
    // The profile part: one edge record per vertex of the polygon; false (nothing taken) for
    // another number of records.
    bool SetProfileData(const ProfileItem& item, const GS::Array<ProfileEdgeData>& edges);

private:
    GS::Guid uniqueId_;
    ADB::AttributeIndex buildingMaterial_;
    ADB::AttributeIndex surface_;
    ADB::AttributeIndex fill_;
    UInt32 flags_ = 0;
    VBAttr::ExtendedPen contourPen_{1};
    bool contourVisible_ = true;
    ADB::AttributeIndex contourLineType_;
    GS::Array<Geometry::Coord> points_;
    GS::Array<UInt32> contourEnds_;
    GS::Array<Geometry::PolyArcRec> arcs_;
    bool hasProfileInfo_ = false;
    ProfileItem profileItem_;
    GS::Array<ProfileEdgeData> edges_;
};

// How a hatch item is drawn among the others.
struct Sy_HatchType {
    Int16 drawIndex = 0;
};

// The zones in which the profile stretches: a horizontal zone between two x values, a vertical
// one between two y values.
class ProfileStretchData {
public:
    bool HasHorizontalZone() const { return hasHorizontal_; }
    bool HasVerticalZone() const { return hasVertical_; }
    // 0 without the zone.
    double GetStretchZoneWidth() const { return hasHorizontal_ ? horizontalEnd_ - horizontalBegin_ : 0.0; }
    double GetStretchZoneHeight() const { return hasVertical_ ? verticalEnd_ - verticalBegin_ : 0.0; }
    double GetHorizontalBegin() const { return horizontalBegin_; }
    double GetHorizontalEnd() const { return horizontalEnd_; }
    double GetVerticalBegin() const { return verticalBegin_; }
    double GetVerticalEnd() const { return verticalEnd_; }
    void SetHorizontalZone(double begin, double end);
    void SetVerticalZone(double begin, double end);

private:
    bool hasHorizontal_ = false;
    bool hasVertical_ = false;
    double horizontalBegin_ = 0.0;
    double horizontalEnd_ = 0.0;
    double verticalBegin_ = 0.0;
    double verticalEnd_ = 0.0;
};

// A point of the drawing a dimension control tool measures from or to: a vertex of a hatch, a
// point on an edge of a hatch, or a fixed position.
class ProfileAnchor {
public:
    enum Type : Int32 { VertexAssociated = 1, EdgeAssociated = 2, Fixed = 3 };

    struct HatchPart {
        GS::Guid hatch;
        Int32 index = 0;  // of the vertex, or of the edge's starting vertex
    };

    static ProfileAnchor MakeFixed(Geometry::Coord position);
    static ProfileAnchor MakeVertex(const GS::Guid& hatch, Int32 vertex);
    static ProfileAnchor MakeEdge(const GS::Guid& hatch, Int32 edge);

    Type GetAnchorType() const { return type_; }
    Geometry::Coord GetFixAnchorPosition() const { return position_; }
    HatchPart GetAssociatedVertexId() const { return part_; }
    HatchPart GetAssociatedEdgeId() const { return part_; }

private:
    Type type_ = Fixed;
    Geometry::Coord position_;
    HatchPart part_;
};

// Measures between two anchors: their distance, its larger component (along the profile's
// nominal directions), or its component along an angle.
class ProfileDimControlTool {
public:
    enum Kind : Int32 { Euclidean = 1, ProjectedToNominalDir = 2, ProjectedToAngleDir = 3 };

    ProfileDimControlTool() = default;
    ProfileDimControlTool(const GS::Guid& begAnchor, const GS::Guid& endAnchor, Kind kind, double projectionAngle = 0.0);

    const GS::Guid& GetBegAnchorID() const { return begAnchor_; }
    const GS::Guid& GetEndAnchorID() const { return endAnchor_; }
    Kind GetKind() const { return kind_; }
    bool IsEuclideanType() const { return kind_ == Euclidean; }
    bool IsProjectedToNominalDirType() const { return kind_ == ProjectedToNominalDir; }
    bool IsProjectedToAngleDirType() const { return kind_ == ProjectedToAngleDir; }
    double GetProjAngleRad() const { return angle_; }

private:
    GS::Guid begAnchor_;
    GS::Guid endAnchor_;
    Kind kind_ = Euclidean;
    double angle_ = 0.0;
};

// An edge offset parameter moves edges by the length its dimension control tool measures.
class ProfileEdgeOffsetParameter {
public:
    ProfileEdgeOffsetParameter() = default;
    explicit ProfileEdgeOffsetParameter(const GS::Guid& dimControlTool) : dimControlTool_(dimControlTool) {}
    const GS::Guid& GetDimControlToolID() const { return dimControlTool_; }

private:
    GS::Guid dimControlTool_;
};

// The definition a parameter setup refers to.
class ProfileVectorImageParameter {
public:
    enum Type : Int32 { EdgeOffset = 2 };

    ProfileVectorImageParameter() = default;
    ProfileVectorImageParameter(Int32 type, const ProfileEdgeOffsetParameter& edgeOffset) : type_(type), edgeOffset_(edgeOffset) {}
    Int32 GetParamType() const { return type_; }
    const ProfileEdgeOffsetParameter& GetEdgeOffsetParameter() const { return edgeOffset_; }

private:
    Int32 type_ = 0;
    ProfileEdgeOffsetParameter edgeOffset_;
};

// One use of a parameter in the drawing.
class ProfileParameterSetup {
public:
    ProfileParameterSetup() = default;
    explicit ProfileParameterSetup(const GS::Guid& parameterDef) : parameterDef_(parameterDef) {}
    const GS::Guid& GetParameterDefID() const { return parameterDef_; }

private:
    GS::Guid parameterDef_;
};

class ProfileParameter {
public:
    ProfileParameter() = default;
    explicit ProfileParameter(const GS::Guid& id) : id_(id) {}
    const GS::Guid& GetId() const { return id_; }
    const GS::Array<ProfileParameterSetup>& GetSetups() const { return setups_; }
    void AddSetup(const ProfileParameterSetup& setup) { setups_.Push(setup); }

private:
    GS::Guid id_;
    GS::Array<ProfileParameterSetup> setups_;
};

class ProfileVectorImage;

// Held while a drawing's items are changed in place.
class VectorImageAccessGuard {
public:
    explicit VectorImageAccessGuard(ProfileVectorImage& image) : image_(image) {}
    VectorImageAccessGuard(const VectorImageAccessGuard&) = delete;
    VectorImageAccessGuard& operator=(const VectorImageAccessGuard&) = delete;
    ProfileVectorImage& GetImage() const { return image_; }

private:
    ProfileVectorImage& image_;
};

enum VectorImageItemType : Int32 { SyHatch = 1 };

// Walks the items of a drawing in their order.
class VectorImageIterator {
public:
    explicit VectorImageIterator(const VectorImageAccessGuard& guard) : image_(guard.GetImage()) {}
    bool IsEOI() const;
    VectorImageItemType GetItemType() const { return SyHatch; }
    VectorImageIterator& operator++()
    {
        ++position_;
        return *this;
    }

private:
    friend class ProfileVectorImage;
    ProfileVectorImage& image_;
    UIndex position_ = 0;
};

class ProfileVectorImage {
public:
    // The hatches by their unique identifier, in the order they were added.
    const GS::HashTable<GS::Guid, HatchObject>& GetConstHatchObjects() const { return hatches_; }
    // The hatch of the item the iterator is at.
    HatchObject& GetHatchObject(const VectorImageIterator& item);
    // Adds the hatch as the last item; a hatch whose identifier is null or already in the drawing
    // gets a new one. Answers the identifier the hatch has in the drawing.
    GS::Guid AddHatch(const HatchObject& hatch, const Sy_HatchType& type);

    // The box of every hatch's vertices (the placeholder vertices aside) and arcs.
    Geometry::Box2DData GetBuildingBounds() const;

    const ProfileStretchData& GetStretchData() const { return stretch_; }
    void SetStretchData(const ProfileStretchData& stretch) { stretch_ = stretch; }

    // The parameters, in their stored order, and what they refer to.
    const GS::Array<ProfileParameter>& GetParameters() const { return parameters_; }
    void AddParameter(const ProfileParameter& parameter) { parameters_.Push(parameter); }
    const ProfileVectorImageParameter* GetParameterDef(const GS::Guid& id) const { return parameterDefs_.GetPtr(id); }
    void SetParameterDef(const GS::Guid& id, const ProfileVectorImageParameter& definition) { parameterDefs_.Put(id, definition); }
    const GS::HashTable<GS::Guid, ProfileVectorImageParameter>& GetParameterDefs() const { return parameterDefs_; }
    const ProfileDimControlTool* GetDimensionControlTool(const GS::Guid& id) const { return tools_.GetPtr(id); }
    void SetDimensionControlTool(const GS::Guid& id, const ProfileDimControlTool& tool) { tools_.Put(id, tool); }
    const GS::HashTable<GS::Guid, ProfileDimControlTool>& GetDimensionControlTools() const { return tools_; }
    const ProfileAnchor* GetAnchor(const GS::Guid& id) const { return anchors_.GetPtr(id); }
    void SetAnchor(const GS::Guid& id, const ProfileAnchor& anchor) { anchors_.Put(id, anchor); }
    const GS::HashTable<GS::Guid, ProfileAnchor>& GetAnchors() const { return anchors_; }

private:
    friend class VectorImageIterator;
    GS::HashTable<GS::Guid, HatchObject> hatches_;
    GS::Array<Sy_HatchType> hatchTypes_;
    ProfileStretchData stretch_;
    GS::Array<ProfileParameter> parameters_;
    GS::HashTable<GS::Guid, ProfileVectorImageParameter> parameterDefs_;
    GS::HashTable<GS::Guid, ProfileDimControlTool> tools_;
    GS::HashTable<GS::Guid, ProfileAnchor> anchors_;
};

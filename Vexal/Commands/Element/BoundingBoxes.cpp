// 3D bounding boxes of the group "Element Commands": the host's box of most elements, and the
// box round the bodies of roofs and zones, whose host box does not follow their 3D shape.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <algorithm>

namespace {

// Each axis is widened on both sides by the same point. This lets the first point set both limits
// when the box starts inside out, with minima at 1e30 and maxima at -1e30.
void Grow(API_Box3D& box, double x, double y, double z)
{
    box.xMin = std::min(box.xMin, x);
    box.yMin = std::min(box.yMin, y);
    box.zMin = std::min(box.zMin, z);
    box.xMax = std::max(box.xMax, x);
    box.yMax = std::max(box.yMax, y);
    box.zMax = std::max(box.zMax, z);
}

// The eight corners of the body's own box through its transformation.
void GrowByBody(API_Box3D& box, const API_BodyType& body)
{
    // The matrix holds three rows of four numbers, the fourth of each row being the shift. All
    // eight corners are needed because a rotation can move the extremes to any of them: a unit
    // square turned by 45 degrees about its origin spans x from -0.707 to 0.707, yet its minimum
    // and maximum corners alone both land on x = 0.
    const double* m = body.tranmat;
    for (const double x : {static_cast<double>(body.xmin), static_cast<double>(body.xmax)})
        for (const double y : {static_cast<double>(body.ymin), static_cast<double>(body.ymax)})
            for (const double z : {static_cast<double>(body.zmin), static_cast<double>(body.zmax)})
                Grow(box, m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
                     m[8] * x + m[9] * y + m[10] * z + m[11]);
}

GS::ObjectState BoxObjectState(const API_Box3D& box)
{
    return GS::ObjectState("boundingBox3D", GS::ObjectState("xMin", box.xMin, "xMax", box.xMax, "yMin", box.yMin, "yMax", box.yMax,
                                                           "zMin", box.zMin, "zMax", box.zMax));
}

}  // namespace

// Unites the boxes of all the element's bodies. The box is meaningful only when NoError is
// returned; after an error it may still hold the inverted start values.
GSErrCode Get3DBoundingBoxOfElement(const API_Elem_Head& header, API_Box3D& box)
{
    box = {1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
    API_ElemInfo3D info;
    ZeroFill(info);
    if (const GSErrCode err = HostElement3DInfoGet(&header, &info); err != NoError)
        return err;
    bool anyBody = false;
    // The range includes its last index. A body that cannot be fetched is passed over, so the
    // others still give a box.
    for (Int32 index = info.fbody; index <= info.lbody; ++index) {
        API_Component3D component;
        ZeroFill(component);
        component.header.typeID = API_BodyID;
        component.header.index = index;
        // An empty body (no vertex) has no box to give.
        if (Host3DComponentGet(&component) != NoError || component.body.nVert == 0)
            continue;
        GrowByBody(box, component.body);
        anyBody = true;
    }
    // Without this flag an element with no usable body would return the inverted start box as if
    // it were a result.
    return anyBody ? NoError : APIERR_GENERAL;
}

Get3DBoundingBoxesCommand::Get3DBoundingBoxesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String Get3DBoundingBoxesCommand::GetCommandName() const
{
    return "Get3DBoundingBoxes";
}

GS::Optional<GS::UniString> Get3DBoundingBoxesCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> Get3DBoundingBoxesCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("boundingBoxes3D", "BoundingBoxes3D");
}

GS::ObjectState Get3DBoundingBoxesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    const GS::Array<GS::ObjectState> boxes = AnswerEachIdentifiedItem(
        items, "elementId", CreateErrorResponse(APIERR_BADPARS, "elementId is missing"), [](const API_Guid& guid, const GS::ObjectState&) {
            API_Elem_Head header;
            // The request supplies only a guid, so the header is fetched first: its type decides
            // below which way the box is obtained.
            ZeroFill(header);
            header.guid = guid;
            if (const GSErrCode err = HostElementHeaderGet(&header); err != NoError)
                return CreateErrorResponse(err, "Failed to find element in Archicad");
            API_Box3D box;
            ZeroFill(box);
            // Roofs and zones take the path through their bodies, and other types ask the host
            // directly. Both paths write to the same box and return the same kind of code, so one
            // check serves them.
            const GSErrCode err = header.typeID == API_RoofID || header.typeID == API_ZoneID ? Get3DBoundingBoxOfElement(header, box)
                                                                                             : HostElement3DBoundingBoxGet(&header, &box);
            if (err != NoError)
                return CreateErrorResponse(err, "Failed to get the 3D bounding box");
            return BoxObjectState(box);
        });
    return GS::ObjectState("boundingBoxes3D", boxes);
}

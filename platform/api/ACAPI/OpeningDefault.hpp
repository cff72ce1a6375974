#pragma once

// The host's object-style opening interface (Archicad 29 on): the opening tool's defaults, made
// for an add-on, place a new opening (element type 72) in an owner element from a base point
// and an outline. The outline lies in the opening's vertical plane: its x runs along the
// negative x axis of the model, its y up; the opening cuts through its owner along the y axis.
// Each call goes to the host through its host operation; an error carries the interface's own
// code and English text. Hosts before Archicad 29 offer no such interface: there every call
// answers 0x81060387.

#include "ACAPI/Result.hpp"
#include "ACAPI/UniqueID.hpp"
#include "Geometry/Polygon2D.hpp"
#include "HostOperations.hpp"

namespace ACAPI::Element {

class OpeningDefault {
public:
    static Result<OpeningDefault> Create(const API_Guid& addOnGuid)
    {
        GS::UniString text;
        const GSErrCode err = HostOpeningDefaultCreate(&addOnGuid, &text);
        if (err != NoError)
            return Result<OpeningDefault>::Err(Error{err, ErrorText(text, "The opening defaults are not available.")});
        return Result<OpeningDefault>::Ok(OpeningDefault(addOnGuid));
    }

    // The new opening in the owner, its outline's origin at the base point.
    Result<UniqueID> PlacePolygonal(const UniqueID& owner, const API_Coord3D& basePoint, const Geometry::CustomPolygon2D& outline) const
    {
        API_Guid placed = APINULLGuid;
        GS::UniString text;
        const GSErrCode err = HostOpeningPlacePolygonal(&addOnGuid_, &owner.GetGuid(), &basePoint, &outline, &placed, &text);
        if (err != NoError)
            return Result<UniqueID>::Err(Error{err, ErrorText(text, "The opening could not be placed.")});
        return Result<UniqueID>::Ok(UniqueID(placed, addOnGuid_));
    }

private:
    explicit OpeningDefault(const API_Guid& addOnGuid) : addOnGuid_(addOnGuid) {}

    static GS::UniString ErrorText(const GS::UniString& given, const char* otherwise)
    {
        return given.IsEmpty() ? GS::UniString(otherwise) : given;
    }

    API_Guid addOnGuid_;
};

}  // namespace ACAPI::Element

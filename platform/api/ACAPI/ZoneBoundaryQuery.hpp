#pragma once

// The host's zone boundary interface as it offers it to an add-on: a query made with the
// add-on's identifier is brought up to date by its Modifier (run outside the undo history with
// CallNotUndoableModifier, under the request's process control), then answers the boundaries of
// one zone. Each call goes to the host through its host operation; a refusal comes back as an
// Error carrying the host's code. Archicad 27 offers no such interface: there every call answers
// 0x81060387.

#include "ACAPI/Result.hpp"
#include "HostOperations.hpp"

#include "GSModeler/ModelerAPI.hpp"

#include <utility>

namespace ACAPI {

class ZoneBoundary {
public:
    explicit ZoneBoundary(API_ZoneBoundaryRecord record) : record_(std::move(record)) {}

    API_Guid GetElemId() const { return record_.elementId; }
    bool IsExternal() const { return record_.isExternal; }
    API_Guid GetNeighbouringZoneId() const { return record_.neighbouringZoneId; }
    double GetArea() const { return record_.area; }
    const ModelerAPI::MeshBody& GetBody() const { return record_.body; }
    // The boundary's polygon of its body; an empty one when the body has no such polygon.
    ModelerAPI::Polygon GetPolygon() const
    {
        ModelerAPI::Polygon polygon;
        static_cast<void>(record_.body.GetPolygon(record_.polygonIndex, polygon));
        return polygon;
    }

private:
    API_ZoneBoundaryRecord record_;
};

class ZoneBoundaryQuery {
public:
    explicit ZoneBoundaryQuery(const API_Guid& addOnGuid) : addOnGuid_(addOnGuid) {}

    class Modifier {
    public:
        explicit Modifier(const ZoneBoundaryQuery& query) : addOnGuid_(query.addOnGuid_) {}
        // Recomputes the boundaries of every zone; the process control lets the user stop it.
        Result<void> Update(GS::ProcessControl& processControl)
        {
            return ResultOfCode(HostZoneBoundaryQueryUpdate(&addOnGuid_, &processControl), "The zone boundary update failed.");
        }

    private:
        API_Guid addOnGuid_;
    };

    Result<GS::Array<ZoneBoundary>> GetZoneBoundaries(const API_Guid& zone) const
    {
        GS::Array<API_ZoneBoundaryRecord> records;
        const GSErrCode err = HostZoneBoundariesGet(&addOnGuid_, &zone, &records);
        if (err != NoError)
            return Result<GS::Array<ZoneBoundary>>::Err(Error{err, GS::UniString("The zone's boundaries are not available.")});
        GS::Array<ZoneBoundary> boundaries;
        for (API_ZoneBoundaryRecord& record : records)
            boundaries.Push(ZoneBoundary(std::move(record)));
        return Result<GS::Array<ZoneBoundary>>::Ok(std::move(boundaries));
    }

private:
    API_Guid addOnGuid_;
};

// Runs body with a modifier of the query, outside the undo history; answers what body answered.
template <typename Body>
Result<void> CallNotUndoableModifier(const ZoneBoundaryQuery& query, Body&& body)
{
    ZoneBoundaryQuery::Modifier modifier(query);
    return std::forward<Body>(body)(modifier);
}

}  // namespace ACAPI

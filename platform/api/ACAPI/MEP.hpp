/*
 * Wraps the host's MEP operations in small value classes: a static Get or Create asks the host and
 * builds an object just from a successful answer, otherwise the caller gets an Err. Guids lead
 * from one class to the next, paired with the add-on's guid as UniqueIDs: a route gives its
 * segments and nodes, an element its ports, a distribution system its elements. Modifiers and
 * defaults stand for state the host keeps, which their destructors end, so their lifetimes matter.
 * To place an element, create a default, finish the Modifiers on it, then call Place while the
 * default is still held.
 */
#pragma once

// The host's MEP interface as it offers it to an add-on (Archicad 28 on): MEP elements (routes of
// ducts, pipes and cable carriers with their segments and nodes; terminals, accessories, fittings,
// equipment, branches, ...) with their ports; the distribution systems; the segment preference
// tables; and the defaults new MEP elements are placed from.
//
// Objects are read whole when they are got and answer from what was read. Changes go through
// a Modifier: its setters stage each value (the host checks it at once), FinishModification
// applies all of them, or none when one was refused; a Modifier that goes unfinished changes
// nothing. An element's Modifier belongs inside an undo step (ACAPI::ExecuteUndoableScope).
// Each call goes to the host through its host operation; a refusal comes back as an Error with
// the host's code and the interface's English text. Archicad 27 offers no such interface: there
// every call answers 0x81060387.

#include "ACAPI/Result.hpp"
#include "ACAPI/UniqueID.hpp"
#include "HostOperations.hpp"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ACAPI::MEP {

using UniqueID = ACAPI::UniqueID;

// The enumerators take the host's own values, so host answers and arguments are converted by a
// plain static_cast in both directions. The casts check nothing; a domain added on the host's side
// needs an enumerator here.
enum class Domain : Int32 { Ventilation = API_MEPVentilation, Piping = API_MEPPiping, CableCarrier = API_MEPCableCarrier };

// Takes the host's values for the same reason as Domain: shapes read from segments and ports, and
// shapes staged by modifiers, cross over by static_cast.
enum class ConnectorShape : Int32 { Rectangular = API_MEPRectangular, Circular = API_MEPCircular, Oval = API_MEPOval, UShape = API_MEPUShape };

// Where an element or a port faces (direction) and how it is turned about that (rotation).
struct Orientation {
    API_Coord3D direction;
    API_Coord3D rotation;
};

// The cross section of one segment of a new route; RoutingElementDefault::Place takes these keyed
// by segment index.
struct RectangularCrossSection {
    double width;
    double height;
};

// Reaches the host as a width and a height that are both the diameter: 0.25 is sent as 0.25 by
// 0.25.
struct CircularCrossSection {
    double diameter;
};

namespace Detail {

// The host's own text wins, and the fixed text stands in just when the host left its text empty.
// The code is kept either way, so callers should decide by the code and not by the wording.
inline Error MakeError(GSErrCode code, const GS::UniString& given, const char* otherwise)
{
    return Error{code, given.IsEmpty() ? GS::UniString(otherwise) : given};
}

// For host operations that hand back no text of their own. T appears in no parameter, so each
// caller has to name it.
template <typename T>
Result<T> Refused(GSErrCode code, const char* text)
{
    return Result<T>::Err(Error{code, GS::UniString(text)});
}

// Keeps the host's order and gives one identifier per guid, duplicates included; an empty list
// gives an empty vector. Null guids are not filtered out here, unlike in IdIfAny.
inline std::vector<UniqueID> IdsOf(const GS::Array<API_Guid>& guids, const API_Guid& addOnGuid)
{
    std::vector<UniqueID> ids;
    ids.reserve(guids.GetSize());
    for (const API_Guid& guid : guids)
        ids.emplace_back(guid, addOnGuid);
    return ids;
}

// The host marks "none" with the null guid. Turning that into nullopt here keeps callers from
// passing a null identifier on as if it named an element.
inline std::optional<UniqueID> IdIfAny(const API_Guid& guid, const API_Guid& addOnGuid)
{
    if (guid == APINULLGuid)
        return std::nullopt;
    return UniqueID(guid, addOnGuid);
}

// The kind and domain the host tells of an element; nothing when it tells nothing.
inline std::optional<API_MEPElementInfo> InfoOf(const UniqueID& id)
{
    // Starts as no kind and no domain, so a field that a successful call left unwritten would not
    // pass for a real kind or domain.
    API_MEPElementInfo info{API_MEPNoKind, API_MEPNoDomain};
    if (HostMEPElementInfoGet(&id.GetAddOnGuid(), &id.GetGuid(), &info) != NoError)
        return std::nullopt;
    return info;
}

// Asks the host on each call, so a chain of kind tests on one element makes one host call per
// test. The info holds a single kind and the comparison is exact. False covers both another kind
// and a failed call; use InfoOf where the two must be told apart.
inline bool HasKind(const UniqueID& id, API_MEPElementKind kind)
{
    const std::optional<API_MEPElementInfo> info = InfoOf(id);
    return info.has_value() && info->kind == kind;
}

inline bool HasDomain(const UniqueID& id, Int32 domain)
{
    const std::optional<API_MEPElementInfo> info = InfoOf(id);
    return info.has_value() && info->domain == domain;
}

// One modification of one object: what the setters stage, the finishing call applies.
class Modification {
public:
    // Makes no host call; the modification reaches the host with the first staged value. Just the
    // two guids are copied, so the modifier does not keep a default alive: the default it was made
    // from has to outlive it. The same two guids are all the host operations receive, so they
    // cannot tell two modifiers on one object apart.
    Modification(const API_Guid& addOnGuid, const API_Guid& object) : addOnGuid_(addOnGuid), object_(object) {}
    // Ends a modification that was not finished, with false for "do not apply". This also runs on
    // early returns between the setters and FinishModification. A destructor has no way to report
    // a refusal, so the answer is dropped and no text is asked for.
    virtual ~Modification()
    {
        if (!finished_)
            static_cast<void>(HostMEPModificationEnd(&addOnGuid_, &object_, false, nullptr));
    }
    // A copy would end the same modification a second time in its own destructor. Deleting the
    // copy operations also leaves the class without implicit moves, so a modifier stays in the
    // scope that created it.
    Modification(const Modification&) = delete;
    Modification& operator=(const Modification&) = delete;

    Result<void> FinishModification()
    {
        // Set before the host is asked, so that a refused finish counts as the end too and the
        // destructor does not send a second one.
        finished_ = true;
        GS::UniString text;
        const GSErrCode err = HostMEPModificationEnd(&addOnGuid_, &object_, true, &text);
        if (err != NoError)
            return Result<void>::Err(MakeError(err, text, "The modification could not be finished."));
        return Result<void>::Ok();
    }

protected:
    // For derived modifiers that call a host operation directly instead of staging a value, as
    // RoutingElement::Modifier::ConnectLogically does.
    const API_Guid& AddOnGuid() const { return addOnGuid_; }
    const API_Guid& Object() const { return object_; }

    // The one way by which setters send a value. The answer belongs to this value alone, so
    // checking each setter's result shows which one was refused, while FinishModification reports
    // on the modification as a whole.
    Result<void> Stage(API_MEPParameter parameter, const API_MEPParameterValue& value)
    {
        GS::UniString text;
        const GSErrCode err = HostMEPParameterSet(&addOnGuid_, &object_, parameter, &value, &text);
        if (err != NoError)
            return Result<void>::Err(MakeError(err, text, "The value was refused."));
        return Result<void>::Ok();
    }
    // Carries widths and heights. The parameter tells the host which member of the value to read,
    // so it must be one that takes a number.
    Result<void> StageNumber(API_MEPParameter parameter, double number)
    {
        API_MEPParameterValue value;
        // Just one member is set below; clearing the rest first keeps uninitialised bytes from
        // reaching the host.
        ZeroFill(value);
        value.number = number;
        return Stage(parameter, value);
    }
    // Carries shapes, reference ids and attribute indexes, each as an Int32 in the integer member.
    Result<void> StageInteger(API_MEPParameter parameter, Int32 integer)
    {
        API_MEPParameterValue value;
        ZeroFill(value);
        value.integer = integer;
        return Stage(parameter, value);
    }

private:
    API_Guid addOnGuid_;
    API_Guid object_;
    bool finished_ = false;
};

// A default the host holds for the add-on; released when its last copy goes.
class HeldDefault {
public:
    static Result<HeldDefault> Create(const API_Guid& addOnGuid, API_MEPDefaultKind kind, Int32 domain, const char* otherwise)
    {
        API_Guid id = APINULLGuid;
        GS::UniString text;
        const GSErrCode err = HostMEPDefaultCreate(&addOnGuid, kind, domain, &id, &text);
        // Returning before a HeldDefault exists matters: its destructor releases the id it was
        // given, and after a refusal there is nothing to release.
        if (err != NoError)
            return Result<HeldDefault>::Err(MakeError(err, text, otherwise));
        return Result<HeldDefault>::Ok(HeldDefault(addOnGuid, id));
    }
    // Takes over the id: the host's default is released when the last copy of this object goes.
    // Wrap each id once and copy the HeldDefault from there, because two objects built separately
    // from one id would each release it.
    HeldDefault(const API_Guid& addOnGuid, const API_Guid& id)
        : held_(std::make_shared<const Held>(addOnGuid, id))
    {
    }

    // The references point into the shared Held and last as long as some copy of this object does.
    // A moved-from HeldDefault has no Held left, so these must not be called on it.
    const API_Guid& AddOnGuid() const { return held_->addOnGuid; }
    const API_Guid& Id() const { return held_->id; }

private:
    // Pairs the id with the add-on guid that the release call needs. It cannot be copied, which
    // ties one release to one Held however many HeldDefault copies share it.
    struct Held {
        Held(const API_Guid& addOn, const API_Guid& object) : addOnGuid(addOn), id(object) {}
        ~Held() { static_cast<void>(HostMEPDefaultRelease(&addOnGuid, &id)); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        API_Guid addOnGuid;
        API_Guid id;
    };
    // Copies share one host default rather than duplicating it, so a change finished through one
    // copy shows in what the others place.
    std::shared_ptr<const Held> held_;
};

// The defaults of the kinds placed at a point: terminals, accessories, fittings and equipment.
class PointElementDefault {
public:
    // Leaves the default held, so one default can place several elements. With a guid the host is
    // passed that guid for the new element; without one it gets a null pointer. Either way the
    // returned identifier is built from the guid the host wrote back, not from the argument.
    Result<UniqueID> Place(const API_Coord3D& position, const Orientation& orientation, const std::optional<API_Guid>& guid = std::nullopt) const
    {
        // The host takes its own orientation struct, so the two vectors are copied over in the
        // order direction, rotation.
        const API_MEPOrientation placed{orientation.direction, orientation.rotation};
        API_Guid element = APINULLGuid;
        GS::UniString text;
        const GSErrCode err = HostMEPElementPlace(&held_.AddOnGuid(), &held_.Id(), &position, &placed, guid ? &*guid : nullptr, &element, &text);
        if (err != NoError)
            return Result<UniqueID>::Err(MakeError(err, text, "The MEP element could not be placed."));
        return Result<UniqueID>::Ok(UniqueID(element, held_.AddOnGuid()));
    }

protected:
    explicit PointElementDefault(HeldDefault held) : held_(std::move(held)) {}

    // Shared by the Create functions of the derived defaults. Default must be constructible from a
    // HeldDefault; that constructor is not public, so outside code gets a default through Create,
    // with a host default already behind it.
    template <typename Default>
    static Result<Default> Make(const API_Guid& addOnGuid, API_MEPDefaultKind kind, Int32 domain)
    {
        Result<HeldDefault> held = HeldDefault::Create(addOnGuid, kind, domain, "The defaults of the MEP element are not available.");
        if (held.IsErr())
            return Result<Default>::Err(held.UnwrapErr());
        // Moves the held default on instead of copying it, which leaves the new object as the
        // single owner.
        return Result<Default>::Ok(Default(std::move(held.Unwrap())));
    }

private:
    HeldDefault held_;
};

// A segment preference table of one domain, and the container that lists the domain's tables.
template <Int32 DomainValue>
class SegmentPreferenceTable {
public:
    // Reads just the size. The rows are not stored: each row getter goes to the host again, so the
    // size is as of this call while the rows are as of theirs.
    static Result<SegmentPreferenceTable> Get(const UniqueID& id)
    {
        USize size = 0;
        const GSErrCode err = HostMEPPreferenceTableSizeGet(&id.GetAddOnGuid(), DomainValue, &id.GetGuid(), &size);
        if (err != NoError)
            return Refused<SegmentPreferenceTable>(err, "The segment preference table could not be read.");
        return Result<SegmentPreferenceTable>::Ok(SegmentPreferenceTable(id, size));
    }

    const UniqueID& GetUniqueId() const { return id_; }
    USize GetSize() const { return size_; }

    // The row is not compared with GetSize here; whether it exists is the host's decision, and a
    // refusal comes back as the Err of ReadRow.
    Result<Int32> GetReferenceId(UIndex row) const
    {
        const Result<Row> read = ReadRow(row);
        if (read.IsErr())
            return Result<Int32>::Err(read.UnwrapErr());
        return Result<Int32>::Ok(read.Unwrap().info.referenceId);
    }
    Result<double> GetDiameter(UIndex row) const
    {
        const Result<Row> read = ReadRow(row);
        if (read.IsErr())
            return Result<double>::Err(read.UnwrapErr());
        return Result<double>::Ok(read.Unwrap().info.diameter);
    }
    Result<GS::UniString> GetDescription(UIndex row) const
    {
        const Result<Row> read = ReadRow(row);
        if (read.IsErr())
            return Result<GS::UniString>::Err(read.UnwrapErr());
        // A row without a description is an Err with APIERR_NOTFOUND, while a row whose
        // description is an empty text is Ok with that text. Callers that show a table should
        // handle this code apart from a failed read.
        if (!read.Unwrap().info.hasDescription)
            return Refused<GS::UniString>(APIERR_NOTFOUND, "The row has no description.");
        return Result<GS::UniString>::Ok(read.Unwrap().description);
    }

private:
    struct Row {
        API_MEPPreferenceTableRow info;
        GS::UniString description;
    };
    SegmentPreferenceTable(const UniqueID& id, USize size) : id_(id), size_(size) {}

    // Fetches the whole row for whichever getter asked, so reading the reference id, diameter and
    // description of one row makes three host calls.
    Result<Row> ReadRow(UIndex row) const
    {
        Row read{API_MEPPreferenceTableRow{0, 0.0, false}, GS::UniString()};
        const GSErrCode err = HostMEPPreferenceTableRowGet(&id_.GetAddOnGuid(), DomainValue, &id_.GetGuid(), row, &read.info, &read.description);
        if (err != NoError)
            return Refused<Row>(err, "The row of the segment preference table could not be read.");
        return Result<Row>::Ok(std::move(read));
    }

    UniqueID id_;
    USize size_;
};

// Lists a domain's tables by identifier without opening them; open each with
// SegmentPreferenceTable::Get. The identifiers do not carry the domain, so use the table type with
// the same DomainValue.
template <Int32 DomainValue>
class SegmentPreferenceTableContainer {
public:
    static Result<SegmentPreferenceTableContainer> Get(const API_Guid& addOnGuid)
    {
        GS::Array<API_Guid> tables;
        GS::UniString text;
        const GSErrCode err = HostMEPPreferenceTablesGet(&addOnGuid, DomainValue, &tables, &text);
        if (err != NoError)
            return Result<SegmentPreferenceTableContainer>::Err(MakeError(err, text, "The segment preference tables are not available."));
        return Result<SegmentPreferenceTableContainer>::Ok(SegmentPreferenceTableContainer(IdsOf(tables, addOnGuid)));
    }

    const std::vector<UniqueID>& GetPreferenceTables() const { return tables_; }

private:
    explicit SegmentPreferenceTableContainer(std::vector<UniqueID> tables) : tables_(std::move(tables)) {}
    std::vector<UniqueID> tables_;
};

}  // namespace Detail

// The kind tests: whether the element is an MEP element of that kind; false for any other
// element and for one the host cannot tell of.
inline bool IsRoutingElement(const UniqueID& id) { return Detail::HasKind(id, API_MEPRoutingElementKind); }
inline bool IsRigidSegment(const UniqueID& id) { return Detail::HasKind(id, API_MEPRigidSegmentKind); }
inline bool IsElbow(const UniqueID& id) { return Detail::HasKind(id, API_MEPElbowKind); }
inline bool IsTransition(const UniqueID& id) { return Detail::HasKind(id, API_MEPTransitionKind); }
inline bool IsBranch(const UniqueID& id) { return Detail::HasKind(id, API_MEPBranchKind); }
inline bool IsTerminal(const UniqueID& id) { return Detail::HasKind(id, API_MEPTerminalKind); }
inline bool IsAccessory(const UniqueID& id) { return Detail::HasKind(id, API_MEPAccessoryKind); }
inline bool IsEquipment(const UniqueID& id) { return Detail::HasKind(id, API_MEPEquipmentKind); }
inline bool IsFitting(const UniqueID& id) { return Detail::HasKind(id, API_MEPFittingKind); }
inline bool IsFlexibleSegment(const UniqueID& id) { return Detail::HasKind(id, API_MEPFlexibleSegmentKind); }
inline bool IsTakeOff(const UniqueID& id) { return Detail::HasKind(id, API_MEPTakeOffKind); }
// The domain tests; an element of no domain passes none.
inline bool IsVentilation(const UniqueID& id) { return Detail::HasDomain(id, API_MEPVentilation); }
inline bool IsPiping(const UniqueID& id) { return Detail::HasDomain(id, API_MEPPiping); }
inline bool IsCableCarrier(const UniqueID& id) { return Detail::HasDomain(id, API_MEPCableCarrier); }

// A snapshot of one segment of a route, reached through RoutingElement::GetRoutingSegmentIds.
class RoutingSegment {
public:
    static Result<RoutingSegment> Get(const UniqueID& id)
    {
        API_MEPRoutingSegmentInfo info;
        // Cleared before the call so that the object cannot hold uninitialised values, whatever
        // the host fills in.
        ZeroFill(info);
        if (const GSErrCode err = HostMEPRoutingSegmentGet(&id.GetAddOnGuid(), &id.GetGuid(), &info); err != NoError)
            return Detail::Refused<RoutingSegment>(err, "The routing segment could not be read.");
        return Result<RoutingSegment>::Ok(RoutingSegment(id, info));
    }

    const UniqueID& GetUniqueId() const { return id_; }
    double GetCrossSectionWidth() const { return info_.crossSectionWidth; }
    double GetCrossSectionHeight() const { return info_.crossSectionHeight; }
    ConnectorShape GetCrossSectionShape() const { return static_cast<ConnectorShape>(info_.crossSectionShape); }

    // Works on the host's segment and not on the object it was made from: after a successful
    // finish the getters of that RoutingSegment still answer the old values until Get is called
    // again.
    class Modifier : public Detail::Modification {
    public:
        explicit Modifier(const RoutingSegment& segment) : Modification(segment.id_.GetAddOnGuid(), segment.id_.GetGuid()) {}
        Result<void> SetCrossSectionShape(ConnectorShape shape) { return StageInteger(API_MEPCrossSectionShape, static_cast<Int32>(shape)); }
        Result<void> SetCrossSectionWidth(double width) { return StageNumber(API_MEPCrossSectionWidth, width); }
        Result<void> SetCrossSectionHeight(double height) { return StageNumber(API_MEPCrossSectionHeight, height); }
    };

private:
    // Private, so that Get is the way to make one and info_ holds what the host answered for id_.
    RoutingSegment(const UniqueID& id, const API_MEPRoutingSegmentInfo& info) : id_(id), info_(info) {}
    UniqueID id_;
    API_MEPRoutingSegmentInfo info_;
};

// A snapshot of one node of a route, reached through RoutingElement::GetRoutingNodeIds. As with
// segments, a finished Modifier does not update it.
class RoutingNode {
public:
    static Result<RoutingNode> Get(const UniqueID& id)
    {
        API_MEPRoutingNodeInfo info;
        ZeroFill(info);
        if (const GSErrCode err = HostMEPRoutingNodeGet(&id.GetAddOnGuid(), &id.GetGuid(), &info); err != NoError)
            return Detail::Refused<RoutingNode>(err, "The routing node could not be read.");
        return Result<RoutingNode>::Ok(RoutingNode(id, info));
    }

    const UniqueID& GetUniqueId() const { return id_; }
    API_Coord3D GetPosition() const { return info_.position; }

    class Modifier : public Detail::Modification {
    public:
        explicit Modifier(const RoutingNode& node) : Modification(node.id_.GetAddOnGuid(), node.id_.GetGuid()) {}
        // The position goes in the point member, so it is staged directly instead of through
        // StageNumber or StageInteger. All three coordinates are sent as one value and are
        // accepted or refused together.
        Result<void> SetPosition(const API_Coord3D& position)
        {
            API_MEPParameterValue value;
            ZeroFill(value);
            value.point = position;
            return Stage(API_MEPNodePosition, value);
        }
    };

private:
    RoutingNode(const UniqueID& id, const API_MEPRoutingNodeInfo& info) : id_(id), info_(info) {}
    UniqueID id_;
    API_MEPRoutingNodeInfo info_;
};

// What connecting a route changed; each identifier only when the connection made one.
class RouteConnectionResult {
public:
    RouteConnectionResult(const API_MEPRouteConnectionResult& result, const API_Guid& addOnGuid) : result_(result), addOnGuid_(addOnGuid) {}
    // The three answers are independent of each other. If the host filled in just createdBranch,
    // this and GetSplitRoutingElementId give nullopt and GetCreatedBranchId gives the branch.
    std::optional<UniqueID> GetDeletedRoutingElementId() const { return Detail::IdIfAny(result_.deletedRoutingElement, addOnGuid_); }
    std::optional<UniqueID> GetSplitRoutingElementId() const { return Detail::IdIfAny(result_.splitRoutingElement, addOnGuid_); }
    std::optional<UniqueID> GetCreatedBranchId() const { return Detail::IdIfAny(result_.createdBranch, addOnGuid_); }

private:
    API_MEPRouteConnectionResult result_;
    API_Guid addOnGuid_;
};

// A snapshot of a route: its domain, MEP system, polyline, and the guids of its segments and
// nodes. The segments and nodes themselves are read one by one through their own classes.
class RoutingElement {
public:
    static Result<RoutingElement> Get(const UniqueID& id)
    {
        // Built first so the host can write straight into its members; on a refusal the
        // half-filled object is dropped and the caller sees just the Err.
        RoutingElement route(id);
        if (const GSErrCode err = HostMEPRoutingElementGet(&id.GetAddOnGuid(), &id.GetGuid(), &route.info_, &route.polyline_, &route.segments_,
                                                           &route.nodes_);
            err != NoError)
            return Detail::Refused<RoutingElement>(err, "The routing element could not be read.");
        return Result<RoutingElement>::Ok(std::move(route));
    }

    const UniqueID& GetUniqueId() const { return id_; }
    Domain GetDomain() const { return static_cast<Domain>(info_.domain); }
    API_AttributeIndex GetMEPSystem() const { return info_.mepSystem; }
    // Converts the stored array on each call, as the two identifier lists below do; keep the
    // result in a variable when looping by index.
    std::vector<API_Coord3D> GetPolyLine() const { return polyline_.AsStdVector(); }
    std::vector<UniqueID> GetRoutingSegmentIds() const { return Detail::IdsOf(segments_, id_.GetAddOnGuid()); }
    std::vector<UniqueID> GetRoutingNodeIds() const { return Detail::IdsOf(nodes_, id_.GetAddOnGuid()); }

    class Modifier : public Detail::Modification {
    public:
        explicit Modifier(const RoutingElement& route) : Modification(route.id_.GetAddOnGuid(), route.id_.GetGuid()) {}
        Result<void> SetMEPSystem(API_AttributeIndex mepSystem) { return StageInteger(API_MEPSystem, mepSystem); }
        // Connects at once (inside the undo step the modifier belongs to).
        Result<RouteConnectionResult> ConnectLogically(const UniqueID& other)
        {
            API_MEPRouteConnectionResult result;
            ZeroFill(result);
            GS::UniString text;
            // Goes past Stage, so FinishModification is not what applies it. The connection can
            // delete or split a route, so check the result before using RoutingElement objects or
            // identifiers obtained earlier. Just the guid of the other element is sent, along with
            // this modifier's add-on guid.
            const GSErrCode err = HostMEPRoutingElementConnect(&AddOnGuid(), &Object(), &other.GetGuid(), &result, &text);
            if (err != NoError)
                return Result<RouteConnectionResult>::Err(Detail::MakeError(err, text, "The elements could not be connected."));
            return Result<RouteConnectionResult>::Ok(RouteConnectionResult(result, AddOnGuid()));
        }
    };

private:
    // Holds no domain and the index -1 until Get has the host fill it in.
    explicit RoutingElement(const UniqueID& id) : id_(id), info_{API_MEPNoDomain, -1} {}
    UniqueID id_;
    API_MEPRoutingElementInfo info_;
    GS::Array<API_Coord3D> polyline_;
    GS::Array<API_Guid> segments_;
    GS::Array<API_Guid> nodes_;
};

// An MEP element with ports.
class Element {
public:
    // Asks for the ports and nothing else, so success means the host could list them; it says
    // nothing of the kind. Use the kind tests for that.
    static Result<Element> Get(const UniqueID& id)
    {
        GS::Array<API_Guid> ports;
        if (const GSErrCode err = HostMEPElementPortsGet(&id.GetAddOnGuid(), &id.GetGuid(), &ports); err != NoError)
            return Detail::Refused<Element>(err, "The MEP element could not be read.");
        return Result<Element>::Ok(Element(id, std::move(ports)));
    }

    const UniqueID& GetUniqueId() const { return id_; }
    std::vector<UniqueID> GetPortIDs() const { return Detail::IdsOf(ports_, id_.GetAddOnGuid()); }

private:
    Element(const UniqueID& id, GS::Array<API_Guid> ports) : id_(id), ports_(std::move(ports)) {}
    UniqueID id_;
    GS::Array<API_Guid> ports_;
};

// A snapshot of one port, reached through Element::GetPortIDs. Its connection data is as old as
// the rest, so get the port again after connecting routes.
class Port {
public:
    static Result<Port> Get(const UniqueID& id)
    {
        API_MEPPortInfo info;
        ZeroFill(info);
        GS::UniString name;
        if (const GSErrCode err = HostMEPPortGet(&id.GetAddOnGuid(), &id.GetGuid(), &info, &name); err != NoError)
            return Detail::Refused<Port>(err, "The port could not be read.");
        return Result<Port>::Ok(Port(id, info, std::move(name)));
    }

    const UniqueID& GetUniqueId() const { return id_; }
    const GS::UniString& GetName() const { return name_; }
    API_Coord3D GetPosition() const { return info_.position; }
    Orientation GetOrientation() const { return Orientation{info_.orientation.direction, info_.orientation.rotation}; }
    ConnectorShape GetShape() const { return static_cast<ConnectorShape>(info_.shape); }
    double GetWidth() const { return info_.width; }
    double GetHeight() const { return info_.height; }
    Domain GetDomain() const { return static_cast<Domain>(info_.domain); }
    API_AttributeIndex GetMEPSystem() const { return info_.mepSystem; }
    // The host's own flag, passed on as it is; it is not derived from whether a connected port or
    // element is present.
    bool IsPhysicallyConnected() const { return info_.isPhysicallyConnected; }
    // nullopt when the host gave a null guid, so test the result before passing it to Port::Get.
    std::optional<UniqueID> GetConnectedPortId() const { return Detail::IdIfAny(info_.connectedPort, id_.GetAddOnGuid()); }
    std::optional<UniqueID> GetConnectedMEPElementId() const { return Detail::IdIfAny(info_.connectedElement, id_.GetAddOnGuid()); }

private:
    Port(const UniqueID& id, const API_MEPPortInfo& info, GS::UniString name) : id_(id), info_(info), name_(std::move(name)) {}
    UniqueID id_;
    API_MEPPortInfo info_;
    GS::UniString name_;
};

// One distribution system: asked anew of the host on each call.
class DistributionSystem {
public:
    // Makes no host call and checks nothing; a guid that names no system shows up as an Err from
    // the getters.
    DistributionSystem(const API_Guid& system, const API_Guid& addOnGuid) : system_(system), addOnGuid_(addOnGuid) {}

    Result<Domain> GetMEPDomain() const
    {
        Int32 domain = API_MEPNoDomain;
        if (const GSErrCode err = HostMEPDistributionSystemDomainGet(&addOnGuid_, &system_, &domain); err != NoError)
            return Detail::Refused<Domain>(err, "The domain of the distribution system is not known.");
        return Result<Domain>::Ok(static_cast<Domain>(domain));
    }
    // The MEP system attribute the system belongs to, by its index.
    Result<API_AttributeIndex> GetSystemCategory() const
    {
        API_AttributeIndex mepSystem = -1;
        if (const GSErrCode err = HostMEPDistributionSystemCategoryGet(&addOnGuid_, &system_, &mepSystem); err != NoError)
            return Detail::Refused<API_AttributeIndex>(err, "The MEP system of the distribution system is not known.");
        return Result<API_AttributeIndex>::Ok(mepSystem);
    }
    // An empty vector inside an Ok means the host listed no elements; a failed read is an Err.
    Result<std::vector<UniqueID>> GetElements() const
    {
        GS::Array<API_Guid> elements;
        if (const GSErrCode err = HostMEPDistributionSystemElementsGet(&addOnGuid_, &system_, &elements); err != NoError)
            return Detail::Refused<std::vector<UniqueID>>(err, "The elements of the distribution system could not be read.");
        return Result<std::vector<UniqueID>>::Ok(Detail::IdsOf(elements, addOnGuid_));
    }

private:
    API_Guid system_;
    API_Guid addOnGuid_;
};

// The list of systems is fixed when Create runs, but each system in it asks the host when it is
// used. A system that is gone by then is still listed here.
class DistributionSystemsGraph {
public:
    static Result<DistributionSystemsGraph> Create(const API_Guid& addOnGuid)
    {
        GS::Array<API_Guid> systems;
        if (const GSErrCode err = HostMEPDistributionSystemsGet(&addOnGuid, &systems); err != NoError)
            return Detail::Refused<DistributionSystemsGraph>(err, "The distribution systems could not be found.");
        std::vector<DistributionSystem> found;
        for (const API_Guid& system : systems)
            found.emplace_back(system, addOnGuid);
        return Result<DistributionSystemsGraph>::Ok(DistributionSystemsGraph(std::move(found)));
    }

    const std::vector<DistributionSystem>& GetSystems() const { return systems_; }

private:
    explicit DistributionSystemsGraph(std::vector<DistributionSystem> systems) : systems_(std::move(systems)) {}
    std::vector<DistributionSystem> systems_;
};

using PipeSegmentPreferenceTable = Detail::SegmentPreferenceTable<API_MEPPiping>;
using PipeSegmentPreferenceTableContainer = Detail::SegmentPreferenceTableContainer<API_MEPPiping>;
using DuctCircularSegmentPreferenceTable = Detail::SegmentPreferenceTable<API_MEPVentilation>;
using DuctSegmentPreferenceTableContainer = Detail::SegmentPreferenceTableContainer<API_MEPVentilation>;

// Has no Create of its own; it comes from RoutingElementDefault::GetRoutingSegmentDefault. To
// change the segments of new routes, get it, finish a Modifier on it, hand it to
// RoutingElementDefault::Modifier::SetRoutingSegmentDefault, finish that one as well, and then
// place.
class RoutingSegmentDefault {
public:
    class Modifier : public Detail::Modification {
    public:
        explicit Modifier(const RoutingSegmentDefault& defaults) : Modification(defaults.held_.AddOnGuid(), defaults.held_.Id()) {}
        Result<void> SetCrossSectionShape(ConnectorShape shape) { return StageInteger(API_MEPCrossSectionShape, static_cast<Int32>(shape)); }
        Result<void> SetCrossSectionWidth(double width) { return StageNumber(API_MEPCrossSectionWidth, width); }
        Result<void> SetCrossSectionHeight(double height) { return StageNumber(API_MEPCrossSectionHeight, height); }
        Result<void> SetCrossSectionReferenceId(Int32 referenceId) { return StageInteger(API_MEPCrossSectionReferenceId, referenceId); }
    };

private:
    // RoutingElementDefault needs the private constructor to wrap the segment guid it gets from
    // the host, and its Modifier reads held_ to send that guid back.
    friend class RoutingElementDefault;
    explicit RoutingSegmentDefault(Detail::HeldDefault held) : held_(std::move(held)) {}
    Detail::HeldDefault held_;
};

class RoutingElementDefault {
public:
    // The domain is fixed here for the life of the default; no setter of the Modifier changes it.
    static Result<RoutingElementDefault> Create(const API_Guid& addOnGuid, Domain domain)
    {
        Result<Detail::HeldDefault> held = Detail::HeldDefault::Create(addOnGuid, API_MEPRoutingElementDefault, static_cast<Int32>(domain),
                                                                       "The routing element defaults are not available.");
        if (held.IsErr())
            return Result<RoutingElementDefault>::Err(held.UnwrapErr());
        return Result<RoutingElementDefault>::Ok(RoutingElementDefault(std::move(held.Unwrap())));
    }

    // A copy of the default's segment default, to change and set back.
    Result<RoutingSegmentDefault> GetRoutingSegmentDefault() const
    {
        API_Guid segment = APINULLGuid;
        if (const GSErrCode err = HostMEPRoutingSegmentDefaultGet(&held_.AddOnGuid(), &held_.Id(), &segment); err != NoError)
            return Detail::Refused<RoutingSegmentDefault>(err, "The routing segment default is not available.");
        // Wrapping the guid in a HeldDefault takes over its release. The segment default is held
        // separately from the route default, so either object may go first.
        return Result<RoutingSegmentDefault>::Ok(RoutingSegmentDefault(Detail::HeldDefault(held_.AddOnGuid(), segment)));
    }

    class Modifier : public Detail::Modification {
    public:
        explicit Modifier(const RoutingElementDefault& defaults) : Modification(defaults.held_.AddOnGuid(), defaults.held_.Id()) {}
        Result<void> SetRoutingSegmentDefault(const RoutingSegmentDefault& segment)
        {
            API_MEPParameterValue value;
            ZeroFill(value);
            // Just the guid is sent, not the segment's values. Finish the segment's own Modifier
            // before this, since values merely staged there have not been applied to the default
            // this guid names.
            value.guid = segment.held_.Id();
            return Stage(API_MEPSegmentDefault, value);
        }
        Result<void> SetMEPSystem(API_AttributeIndex mepSystem) { return StageInteger(API_MEPSystem, mepSystem); }
    };

    // A route along the polyline, its segments as the segment default is but where a table
    // gives a segment (by its index) a cross section of its own.
    Result<UniqueID> Place(const std::vector<API_Coord3D>& polyline, const std::map<UIndex, RectangularCrossSection>& rectangular,
                           const std::map<UIndex, CircularCrossSection>& circular, const std::optional<API_Guid>& guid = std::nullopt) const
    {
        // Both maps go into one list, rectangular entries first, each map in rising segment index.
        // With {0: 0.4 by 0.2} and {2: 0.25}, the list is (0, rectangular, 0.4, 0.2), (2,
        // circular, 0.25, 0.25), and segment 1 has no entry. An index present in both maps is sent
        // twice, so keep the maps disjoint.
        GS::Array<API_MEPSegmentCrossSection> crossSections;
        for (const auto& [segment, section] : rectangular)
            crossSections.Push(API_MEPSegmentCrossSection{segment, API_MEPRectangular, section.width, section.height});
        for (const auto& [segment, section] : circular)
            crossSections.Push(API_MEPSegmentCrossSection{segment, API_MEPCircular, section.diameter, section.diameter});
        // The host operation takes a GS::Array, hence the copy. The number of points is not
        // checked here; a polyline the host will not take comes back as its refusal.
        const GS::Array<API_Coord3D> points(polyline);
        API_Guid placed = APINULLGuid;
        GS::UniString text;
        const GSErrCode err =
            HostMEPRoutingElementPlace(&held_.AddOnGuid(), &held_.Id(), &points, &crossSections, guid ? &*guid : nullptr, &placed, &text);
        if (err != NoError)
            return Result<UniqueID>::Err(Detail::MakeError(err, text, "The routing element could not be placed."));
        return Result<UniqueID>::Ok(UniqueID(placed, held_.AddOnGuid()));
    }

private:
    explicit RoutingElementDefault(Detail::HeldDefault held) : held_(std::move(held)) {}
    Detail::HeldDefault held_;
};

namespace Detail {

// The defaults of the kinds that belong to a domain.
template <API_MEPDefaultKind Kind>
class DomainPointElementDefault : public PointElementDefault {
public:
    // Kind is part of the type, so terminal, accessory and fitting defaults share this code yet
    // cannot be passed in place of one another.
    static Result<DomainPointElementDefault> Create(const API_Guid& addOnGuid, Domain domain)
    {
        return Make<DomainPointElementDefault>(addOnGuid, Kind, static_cast<Int32>(domain));
    }

private:
    friend class PointElementDefault;
    using PointElementDefault::PointElementDefault;
};

}  // namespace Detail

using TerminalDefault = Detail::DomainPointElementDefault<API_MEPTerminalDefault>;
using AccessoryDefault = Detail::DomainPointElementDefault<API_MEPAccessoryDefault>;
using FittingDefault = Detail::DomainPointElementDefault<API_MEPFittingDefault>;

// Equipment belongs to no domain.
class EquipmentDefault : public Detail::PointElementDefault {
public:
    // Takes no domain, unlike the Create of the other point defaults, and sends the host
    // API_MEPNoDomain in its place.
    static Result<EquipmentDefault> Create(const API_Guid& addOnGuid)
    {
        return Make<EquipmentDefault>(addOnGuid, API_MEPEquipmentDefault, API_MEPNoDomain);
    }

private:
    friend class Detail::PointElementDefault;
    using PointElementDefault::PointElementDefault;
};

}  // namespace ACAPI::MEP

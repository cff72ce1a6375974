#pragma once

// The host's object-style access to the IFC side of elements (namespace IFCAPI), offered to
// add-ons from Archicad 28 on: an accessor made for the add-on finds IFC objects by GlobalId,
// makes the object of an element and answers an object's identifiers and IFC types. Each call
// goes to the host through its host operation and answers a value or an Error carrying the
// host's code; an Archicad 27 host lacks these operations, so there every call answers the
// not-offered error.

#include "ACAPI/Result.hpp"
#include "HostOperations.hpp"

#include <cstddef>
#include <functional>
#include <unordered_set>

namespace IFCAPI {

// The IFC side's identity of one element.
class ObjectID {
public:
    friend bool operator==(const ObjectID& a, const ObjectID& b) = default;
    std::size_t GenerateHashValue() const { return std::hash<API_Guid>{}(record_.value); }

private:
    friend class ObjectAccessor;
    friend class PropertyAccessor;
    explicit ObjectID(const API_IFCObjectID& record) : record_(record) {}
    API_IFCObjectID record_;
};

}  // namespace IFCAPI

template <>
struct std::hash<IFCAPI::ObjectID> {
    std::size_t operator()(const IFCAPI::ObjectID& id) const noexcept { return id.GenerateHashValue(); }
};

namespace IFCAPI {

class ObjectAccessor {
public:
    // The accessor of the add-on with that identifier (HostAddOnGuidGet).
    static ObjectAccessor GetObjectAccessor(const API_Guid& addOnGuid) { return ObjectAccessor(addOnGuid); }

    // The objects whose own GlobalId, or the external one they were imported with, is globalId.
    ACAPI::Result<std::unordered_set<ObjectID>> FindElementsByGlobalId(const GS::UniString& globalId) const
    {
        using Answer = ACAPI::Result<std::unordered_set<ObjectID>>;
        GS::Array<API_IFCObjectID> records;
        if (const GSErrCode err = HostIfcObjectsByGlobalIdFind(&addOnGuid_, &globalId, &records); err != NoError)
            return Answer::Err(ACAPI::Error{err, GS::UniString("No IFC objects could be looked up by that GlobalId.")});
        std::unordered_set<ObjectID> objects;
        for (const API_IFCObjectID& record : records)
            objects.insert(ObjectID(record));
        return Answer::Ok(std::move(objects));
    }

    ACAPI::Result<API_Guid> GetAPIElementID(const ObjectID& object) const
    {
        API_Guid element;
        ZeroFill(element);
        if (const GSErrCode err = HostIfcObjectElementGet(&addOnGuid_, &object.record_, &element); err != NoError)
            return ACAPI::Result<API_Guid>::Err(ACAPI::Error{err, GS::UniString("The IFC object belongs to no element.")});
        return ACAPI::Result<API_Guid>::Ok(element);
    }

    ACAPI::Result<ObjectID> CreateElementObjectID(const API_Elem_Head& head) const
    {
        API_IFCObjectID record;
        ZeroFill(record);
        if (const GSErrCode err = HostIfcElementObjectCreate(&addOnGuid_, &head, &record); err != NoError)
            return ACAPI::Result<ObjectID>::Err(ACAPI::Error{err, GS::UniString("The element has no IFC object.")});
        return ACAPI::Result<ObjectID>::Ok(ObjectID(record));
    }

    ACAPI::Result<GS::UniString> GetGlobalId(const ObjectID& object) const { return Text(object, API_IFCObjectGlobalId); }
    ACAPI::Result<GS::UniString> GetExternalGlobalId(const ObjectID& object) const
    {
        return Text(object, API_IFCObjectExternalGlobalId);
    }
    ACAPI::Result<GS::UniString> GetIFCType(const ObjectID& object) const { return Text(object, API_IFCObjectEntityType); }
    ACAPI::Result<GS::UniString> GetTypeObjectIFCType(const ObjectID& object) const
    {
        return Text(object, API_IFCObjectTypeObjectType);
    }

private:
    explicit ObjectAccessor(const API_Guid& addOnGuid) : addOnGuid_(addOnGuid) {}

    ACAPI::Result<GS::UniString> Text(const ObjectID& object, API_IFCObjectText which) const
    {
        GS::UniString text;
        if (const GSErrCode err = HostIfcObjectTextGet(&addOnGuid_, &object.record_, which, &text); err != NoError)
            return ACAPI::Result<GS::UniString>::Err(ACAPI::Error{err, GS::UniString("The IFC object has no such text.")});
        return ACAPI::Result<GS::UniString>::Ok(std::move(text));
    }

    API_Guid addOnGuid_;
};

}  // namespace IFCAPI

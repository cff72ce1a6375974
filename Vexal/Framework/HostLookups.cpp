/*
 * Looks up attributes and elements by zeroing a host record, setting its key fields, making the
 * call and reading the answer from the same record; the zeroing has to come first so that no stray
 * field reaches the host.
 */
#include "Vexal/Framework/HostLookups.hpp"

#include "HostOperations.hpp"

API_Guid GetAttributeGuidFromIndex(API_AttrTypeID type, API_AttributeIndex index)
{
    API_Attribute attribute;
    ZeroFill(attribute);
    attribute.header.typeID = type;
    attribute.header.index = index;
    if (HostAttributeGet(&attribute) != NoError)
        return APINULLGuid;
    return attribute.header.guid;
}

API_AttributeIndex GetAttributeIndexFromGuid(API_AttrTypeID type, const API_Guid& guid)
{
    API_Attribute attribute;
    ZeroFill(attribute);
    attribute.header.typeID = type;
    attribute.header.guid = guid;
    if (HostAttributeGet(&attribute) != NoError)
        return -1;
    return attribute.header.index;
}

API_Attr_Head GetAttributeHeaderByGuid(const API_Guid& guid)
{
    API_Attr_Head header;
    ZeroFill(header);
    header.guid = guid;
    if (HostAttributeSearch(&header) == NoError)
        return header;
    // The refused call may have changed the record, so it is rebuilt, keeping the identifier that
    // was asked for.
    ZeroFill(header);
    header.guid = guid;
    header.index = -1;
    return header;
}

bool GetElementHeaderByGuid(const API_Guid& guid, API_Elem_Head& header)
{
    ZeroFill(header);
    header.guid = guid;
    return HostElementHeaderGet(&header) == NoError;
}

bool IsElementOfType(const API_Guid& guid, API_ElemTypeID type)
{
    API_Elem_Head header;
    // The type is compared only after a successful read, so an unknown element gives false for any
    // type asked.
    return GetElementHeaderByGuid(guid, header) && header.typeID == type;
}

GS::Array<API_Neig> ElementReferenceList(const API_Guid& guid)
{
    API_Neig neig;
    ZeroFill(neig);
    neig.guid = guid;
    return GS::Array<API_Neig>{neig};
}

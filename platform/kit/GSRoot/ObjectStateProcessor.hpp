#pragma once

// A visitor of a value tree: EnumerateObjectState calls it for every value it meets under a
// member, depth first, lists and objects announced as they are entered and left. The walk stops
// as soon as IsValid answers false.

#include "GSRoot/ObjectState.hpp"

namespace GS {

class ObjectStateProcessor {
public:
    virtual ~ObjectStateProcessor();

    virtual void OnBooleanValue(bool value) = 0;
    virtual void OnIntegerValue(Int64 value) = 0;
    virtual void OnUnsignedValue(UInt64 value) = 0;
    virtual void OnDoubleValue(double value) = 0;
    virtual void OnTextValue(const UniString& value) = 0;
    virtual void OnNullValue() = 0;
    // An object's members follow between these two, each announced by name.
    virtual void ObjectEntered(const String& /*name*/) {}
    virtual void ObjectExited() {}
    virtual bool IsValid() const { return true; }
    virtual void OnListEntered() = 0;
    virtual void OnListExited() = 0;
};

// Walks the value of the object's member; false when there is no such member.
bool EnumerateObjectState(const ObjectState& object, const String& name, ObjectStateProcessor& processor);

}  // namespace GS

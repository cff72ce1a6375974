#include "GSRoot/ObjectState.hpp"

#include <cmath>
#include <limits>

namespace GS {

ObjectState::ObjectState() = default;
ObjectState::ObjectState(const ObjectState&) = default;
ObjectState::ObjectState(ObjectState&&) noexcept = default;
ObjectState& ObjectState::operator=(const ObjectState&) = default;
ObjectState& ObjectState::operator=(ObjectState&&) noexcept = default;
ObjectState::~ObjectState() = default;

bool ObjectState::IsEmpty() const
{
    return members_.empty();
}

USize ObjectState::GetSize() const
{
    return static_cast<USize>(members_.size());
}

bool ObjectState::Contains(const String& name) const
{
    return GetValue(name) != nullptr;
}

Array<String> ObjectState::GetFieldNames() const
{
    Array<String> names;
    for (const Member& member : members_)
        names.Push(member.first);
    return names;
}

const ObjectStateValue* ObjectState::GetValue(const String& name) const
{
    for (const Member& member : members_)
        if (member.first == name)
            return &member.second;
    return nullptr;
}

ObjectStateValue* ObjectState::FindMember(const String& name)
{
    for (Member& member : members_)
        if (member.first == name)
            return &member.second;
    return nullptr;
}

const std::vector<ObjectState::Member>& ObjectState::GetMembers() const
{
    return members_;
}

void ObjectState::Add(const String& name, ObjectStateValue value)
{
    if (ObjectStateValue* existing = FindMember(name)) {
        *existing = std::move(value);
        return;
    }
    members_.emplace_back(name, std::move(value));
}

void ObjectState::Add(const String& name, bool value) { Add(name, ObjectStateValue(value)); }
void ObjectState::Add(const String& name, Int32 value) { Add(name, ObjectStateValue(value)); }
void ObjectState::Add(const String& name, UInt32 value) { Add(name, ObjectStateValue(value)); }
void ObjectState::Add(const String& name, Int64 value) { Add(name, ObjectStateValue(value)); }
void ObjectState::Add(const String& name, double value) { Add(name, ObjectStateValue(value)); }
void ObjectState::Add(const String& name, const char* utf8Text) { Add(name, ObjectStateValue(utf8Text)); }
void ObjectState::Add(const String& name, const UniString& value) { Add(name, ObjectStateValue(value)); }
void ObjectState::Add(const String& name, UniString&& value) { Add(name, ObjectStateValue(std::move(value))); }
void ObjectState::Add(const String& name, const ObjectState& value) { Add(name, ObjectStateValue(value)); }
void ObjectState::Add(const String& name, ObjectState&& value) { Add(name, ObjectStateValue(std::move(value))); }

void ObjectState::Add(const String& name, UInt64 value)
{
    if (value > static_cast<UInt64>(std::numeric_limits<Int64>::max()))
        Add(name, ObjectStateValue(static_cast<double>(value)));
    else
        Add(name, ObjectStateValue(static_cast<Int64>(value)));
}

bool ObjectState::Remove(const String& name)
{
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->first == name) {
            members_.erase(it);
            return true;
        }
    }
    return false;
}

namespace {
template <typename T>
bool ReadMember(const ObjectState& state, const String& name, T& out)
{
    const ObjectStateValue* value = state.GetValue(name);
    return value != nullptr && value->Read(out);
}
}  // namespace

bool ObjectState::Get(const String& name, bool& out) const { return ReadMember(*this, name, out); }
bool ObjectState::Get(const String& name, Int32& out) const { return ReadMember(*this, name, out); }
bool ObjectState::Get(const String& name, UInt32& out) const { return ReadMember(*this, name, out); }
bool ObjectState::Get(const String& name, Int64& out) const { return ReadMember(*this, name, out); }
bool ObjectState::Get(const String& name, double& out) const { return ReadMember(*this, name, out); }
bool ObjectState::Get(const String& name, UniString& out) const { return ReadMember(*this, name, out); }
bool ObjectState::Get(const String& name, String& out) const { return ReadMember(*this, name, out); }
bool ObjectState::Get(const String& name, ObjectState& out) const { return ReadMember(*this, name, out); }

bool operator==(const ObjectState& a, const ObjectState& b)
{
    return a.members_ == b.members_;
}

bool ObjectStateValue::Read(bool& out) const
{
    if (type_ != Type::Boolean)
        return false;
    out = boolean_;
    return true;
}

bool ObjectStateValue::Read(Int32& out) const
{
    if (type_ != Type::Integer || integer_ < std::numeric_limits<Int32>::min() ||
        integer_ > std::numeric_limits<Int32>::max())
        return false;
    out = static_cast<Int32>(integer_);
    return true;
}

bool ObjectStateValue::Read(UInt32& out) const
{
    if (type_ != Type::Integer || integer_ < 0 || integer_ > std::numeric_limits<UInt32>::max())
        return false;
    out = static_cast<UInt32>(integer_);
    return true;
}

bool ObjectStateValue::Read(Int64& out) const
{
    if (type_ != Type::Integer)
        return false;
    out = integer_;
    return true;
}

bool ObjectStateValue::Read(double& out) const
{
    if (!IsNumber())
        return false;
    out = GetDouble();
    return true;
}

bool ObjectStateValue::Read(UniString& out) const
{
    if (type_ != Type::Text)
        return false;
    out = text_;
    return true;
}

bool ObjectStateValue::Read(String& out) const
{
    if (type_ != Type::Text)
        return false;
    out = String(text_.ToCStr(CC_UTF8));
    return true;
}

bool ObjectStateValue::Read(ObjectState& out) const
{
    if (type_ != Type::Object)
        return false;
    out = object_;
    return true;
}

bool operator==(const ObjectStateValue& a, const ObjectStateValue& b)
{
    if (a.type_ != b.type_)
        return false;
    switch (a.type_) {
        case ObjectStateValue::Type::Null: return true;
        case ObjectStateValue::Type::Boolean: return a.boolean_ == b.boolean_;
        case ObjectStateValue::Type::Integer: return a.integer_ == b.integer_;
        case ObjectStateValue::Type::Double: return a.double_ == b.double_;
        case ObjectStateValue::Type::Text: return a.text_ == b.text_;
        case ObjectStateValue::Type::Object: return a.object_ == b.object_;
        case ObjectStateValue::Type::Array: return a.items_ == b.items_;
    }
    return false;
}

}  // namespace GS

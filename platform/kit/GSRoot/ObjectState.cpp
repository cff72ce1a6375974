/*
 * Stores named values in a member vector that sets their order, with a hash index from name to
 * position once there are enough members. Lookups go through FindByName, which uses the index if
 * there is one and walks the vector otherwise, so the two must agree after every change. Add and
 * Remove keep them in step. Typed Get calls find the value and pass it to ObjectStateValue::Read,
 * which checks the stored alternative before it writes the output. The direct accessors fall back
 * on shared empty values instead of failing.
 */
#include "GSRoot/ObjectState.hpp"

#include <cmath>
#include <limits>

namespace GS {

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

ObjectState::ObjectState(const ObjectState& other) : members_(other.members_)
{
    // The index holds positions, not pointers, so a plain copy of it fits the copied members.
    if (other.index_ != nullptr)
        index_ = std::make_unique<std::unordered_map<std::string, std::size_t>>(*other.index_);
}

ObjectState& ObjectState::operator=(const ObjectState& other)
{
    if (this != &other) {
        // The full copy is made before anything here is replaced, so a failed copy changes
        // nothing, and assigning an object nested inside this one works.
        ObjectState copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const ObjectState::Member* ObjectState::FindByName(const String& name) const
{
    if (index_ != nullptr) {
        const auto found = index_->find(name.ToStdString());
        return found != index_->end() ? &members_[found->second] : nullptr;
    }
    for (const Member& member : members_)
        if (member.first == name)
            return &member;
    return nullptr;
}

void ObjectState::IndexNames()
{
    auto index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
    // Room for twice the members, so the Adds that follow do not rehash at once.
    index->reserve(members_.size() * 2);
    for (std::size_t at = 0; at < members_.size(); ++at)
        index->emplace(members_[at].first.ToStdString(), at);
    index_ = std::move(index);
}

// The pointer leads into the member vector: an Add of a new name or a Remove can leave it
// dangling.
const ObjectStateValue* ObjectState::GetValue(const String& name) const
{
    const Member* member = FindByName(name);
    return member != nullptr ? &member->second : nullptr;
}

ObjectStateValue* ObjectState::FindMember(const String& name)
{
    return const_cast<ObjectStateValue*>(GetValue(name));
}

void ObjectState::Add(String name, ObjectStateValue value)
{
    // Replacing in place changes neither name nor position, so the index needs no update.
    if (ObjectStateValue* existing = FindMember(name)) {
        *existing = std::move(value);
        return;
    }
    // Most objects get a few members: room for them at once rather than one at a time.
    if (members_.capacity() == 0)
        members_.reserve(4);
    members_.emplace_back(std::move(name), std::move(value));
    // Below 16 members there is no index. The Add that brings the count to 16 indexes them all,
    // the new one included; later Adds enter just their own member.
    if (index_ == nullptr) {
        if (members_.size() == kIndexedFrom)
            IndexNames();
        return;
    }
    try {
        index_->emplace(members_.back().first.ToStdString(), members_.size() - 1);
    } catch (...) {
        // With an index present, FindByName looks nowhere else, so a member missing from it could
        // not be found and its name could be added twice. Taking it out again keeps both in step.
        members_.pop_back();
        throw;
    }
}


void ObjectState::Add(String name, UInt64 value)
{
    // Integers are stored signed. 9223372036854775807 still fits; one more is stored as a double,
    // which Read(Int64) then refuses.
    if (value > static_cast<UInt64>(std::numeric_limits<Int64>::max()))
        Add(std::move(name), ObjectStateValue(static_cast<double>(value)));
    else
        Add(std::move(name), ObjectStateValue(static_cast<Int64>(value)));
}

bool ObjectState::Remove(const String& name)
{
    const Member* member = FindByName(name);
    if (member == nullptr)
        return false;
    // The pointer's distance from the start of the vector is the member's position, whichever way
    // it was found.
    members_.erase(members_.begin() + (member - members_.data()));
    // The members after it moved up one place.
    if (index_ != nullptr)
        IndexNames();
    return true;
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

namespace {
// Picks the alternative by its index, so the constants in the class must match the order of the
// variant's types.
template <std::size_t index, typename Storage, typename T>
bool ReadAlternative(const Storage& storage, T& out)
{
    const auto* value = std::get_if<index>(&storage);
    if (value == nullptr)
        return false;
    out = *value;
    return true;
}
}  // namespace

bool ObjectStateValue::Read(bool& out) const { return ReadAlternative<kBoolean>(value_, out); }
bool ObjectStateValue::Read(Int64& out) const { return ReadAlternative<kInteger>(value_, out); }
bool ObjectStateValue::Read(UniString& out) const { return ReadAlternative<kText>(value_, out); }
bool ObjectStateValue::Read(ObjectState& out) const { return ReadAlternative<kObject>(value_, out); }

bool ObjectStateValue::Read(Int32& out) const
{
    const Int64* value = std::get_if<kInteger>(&value_);
    // Refuses a value out of range rather than cutting it: 3000000000 reads as UInt32 but not as
    // Int32.
    if (value == nullptr || *value < std::numeric_limits<Int32>::min() || *value > std::numeric_limits<Int32>::max())
        return false;
    out = static_cast<Int32>(*value);
    return true;
}

bool ObjectStateValue::Read(UInt32& out) const
{
    const Int64* value = std::get_if<kInteger>(&value_);
    if (value == nullptr || *value < 0 || *value > std::numeric_limits<UInt32>::max())
        return false;
    out = static_cast<UInt32>(*value);
    return true;
}

bool ObjectStateValue::Read(double& out) const
{
    if (!IsNumber())
        return false;
    // Integers are converted here, and those beyond 2^53 may be rounded.
    out = GetDouble();
    return true;
}

bool ObjectStateValue::Read(String& out) const
{
    const UniString* value = std::get_if<kText>(&value_);
    if (value == nullptr)
        return false;
    out = String(value->ToCStr(CC_UTF8));
    return true;
}

// GetText returns a reference, so its fallback has to outlive the call; one static empty value
// serves all callers. NoObject and NoItems work the same way.
const UniString& ObjectStateValue::NoText()
{
    static const UniString none;
    return none;
}

const ObjectState& ObjectStateValue::NoObject()
{
    static const ObjectState none;
    return none;
}

const std::vector<ObjectStateValue>& ObjectStateValue::NoItems()
{
    static const std::vector<ObjectStateValue> none;
    return none;
}

ObjectState& ObjectStateValue::GetObject()
{
    if (ObjectState* value = std::get_if<kObject>(&value_))
        return *value;
    thread_local ObjectState scratch;
    // Emptied on each call, so changes made through an earlier fallback do not show up. Such an
    // earlier reference on the same thread names this same object and is emptied too.
    scratch = ObjectState();
    return scratch;
}

std::vector<ObjectStateValue>& ObjectStateValue::GetItems()
{
    if (std::vector<ObjectStateValue>* value = std::get_if<kArray>(&value_))
        return *value;
    thread_local std::vector<ObjectStateValue> scratch;
    scratch.clear();
    return scratch;
}

bool operator==(const ObjectStateValue& a, const ObjectStateValue& b)
{
    // Variants compare the alternative first, so the integer 1 and the double 1.0 are not equal.
    return a.value_ == b.value_;
}

}  // namespace GS

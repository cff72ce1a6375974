#pragma once

// GS::ObjectState: the kit's value tree, the parameters and the answer of every command.
// An object keeps its members in insertion order; integers, doubles, booleans, texts, objects
// and arrays are kept apart. Typed reads answer false and leave the output unchanged when the
// member is missing or of another type. A member is found by name in constant time however many
// the object has, so building an object of n members costs n steps.

#include "GSRoot/Array.hpp"
#include "GSRoot/Definitions.hpp"
#include "GSRoot/Optional.hpp"
#include "GSRoot/String.hpp"
#include "GSRoot/UniString.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace GS {

class ObjectStateValue;

class ObjectState {
public:
    using Member = std::pair<String, ObjectStateValue>;

    ObjectState() = default;
    ObjectState(const ObjectState& other);
    ObjectState(ObjectState&&) noexcept = default;
    ObjectState& operator=(const ObjectState& other);
    ObjectState& operator=(ObjectState&&) noexcept = default;
    ~ObjectState() = default;

    // ObjectState("success", true, "count", 3): members from name/value pairs, in order.
    template <typename Value, typename... Rest>
    ObjectState(String name, Value&& value, Rest&&... rest);

    bool IsEmpty() const;
    USize GetSize() const;
    bool Contains(const String& name) const;
    Array<String> GetFieldNames() const;
    const ObjectStateValue* GetValue(const String& name) const;
    const std::vector<Member>& GetMembers() const { return members_; }

    // Adds a member at the end; a member of the same name is replaced where it stands.
    void Add(String name, ObjectStateValue value);
    void Add(String name, bool value);
    void Add(String name, Int32 value);
    void Add(String name, UInt32 value);
    void Add(String name, Int64 value);
    void Add(String name, UInt64 value);
    void Add(String name, double value);
    void Add(String name, const char* utf8Text);
    void Add(String name, const UniString& value);
    void Add(String name, UniString&& value);
    void Add(String name, const ObjectState& value);
    void Add(String name, ObjectState&& value);
    template <typename T>
    void Add(String name, const Array<T>& values);
    bool Remove(const String& name);

    // Starts an empty array member and answers a function object that appends to it.
    template <typename T>
    auto AddList(const String& name);

    bool Get(const String& name, bool& out) const;
    bool Get(const String& name, Int32& out) const;
    bool Get(const String& name, UInt32& out) const;
    bool Get(const String& name, Int64& out) const;
    bool Get(const String& name, double& out) const;
    bool Get(const String& name, UniString& out) const;
    bool Get(const String& name, String& out) const;
    bool Get(const String& name, ObjectState& out) const;
    template <typename T>
    bool Get(const String& name, Array<T>& out) const;

    friend bool operator==(const ObjectState& a, const ObjectState& b);

private:
    // The pairs one after another, in one pass (a repeated name keeps its first place, its last value).
    template <typename Value, typename... Rest>
    void AddPairs(String name, Value&& value, Rest&&... rest);
    ObjectStateValue* FindMember(const String& name);
    const Member* FindByName(const String& name) const;
    void IndexNames();

    // Up to this many members a walk finds a name sooner than a look-up; beyond, the index does.
    static constexpr std::size_t kIndexedFrom = 16;
    std::vector<Member> members_;
    // Each name's position in members_, once there are kIndexedFrom members.
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index_;
};

class ObjectStateValue {
public:
    enum class Type { Null, Boolean, Integer, Double, Text, Object, Array };

    ObjectStateValue() = default;
    ObjectStateValue(bool value) : value_(std::in_place_index<kBoolean>, value) {}
    ObjectStateValue(Int32 value) : value_(std::in_place_index<kInteger>, value) {}
    ObjectStateValue(UInt32 value) : value_(std::in_place_index<kInteger>, value) {}
    ObjectStateValue(Int64 value) : value_(std::in_place_index<kInteger>, value) {}
    ObjectStateValue(double value) : value_(std::in_place_index<kDouble>, value) {}
    ObjectStateValue(const char* utf8Text) : value_(std::in_place_index<kText>, utf8Text, CC_UTF8) {}
    ObjectStateValue(UniString value) : value_(std::in_place_index<kText>, std::move(value)) {}
    ObjectStateValue(ObjectState value) : value_(std::in_place_index<kObject>, std::move(value)) {}
    ObjectStateValue(std::vector<ObjectStateValue> items) : value_(std::in_place_index<kArray>, std::move(items)) {}
    template <typename T>
    ObjectStateValue(const Array<T>& values) : value_(std::in_place_index<kArray>)
    {
        std::vector<ObjectStateValue>& items = std::get<kArray>(value_);
        items.reserve(values.GetSize());
        for (const T& value : values)
            items.emplace_back(value);
    }

    Type GetType() const { return static_cast<Type>(value_.index()); }
    bool IsNumber() const { return value_.index() == kInteger || value_.index() == kDouble; }

    // Typed reads: false and the output unchanged when the value has another type (an integer
    // also reads as a double; a double never reads as an integer).
    bool Read(bool& out) const;
    bool Read(Int32& out) const;
    bool Read(UInt32& out) const;
    bool Read(Int64& out) const;
    bool Read(double& out) const;
    bool Read(UniString& out) const;
    bool Read(String& out) const;
    bool Read(ObjectState& out) const;
    bool Read(ObjectStateValue& out) const
    {
        out = *this;
        return true;
    }
    template <typename T>
    bool Read(Array<T>& out) const
    {
        const std::vector<ObjectStateValue>* items = std::get_if<kArray>(&value_);
        if (items == nullptr)
            return false;
        Array<T> result;
        result.EnsureCapacity(static_cast<USize>(items->size()));
        for (const ObjectStateValue& item : *items) {
            T value{};
            if (!item.Read(value))
                return false;
            result.Push(std::move(value));
        }
        out = std::move(result);
        return true;
    }

    // Direct access for code that walks a tree (conversions, schema checks). A value of another
    // type reads as false, 0, an empty text, object or list.
    bool GetBool() const
    {
        const bool* value = std::get_if<kBoolean>(&value_);
        return value != nullptr && *value;
    }
    Int64 GetInteger() const
    {
        const Int64* value = std::get_if<kInteger>(&value_);
        return value != nullptr ? *value : 0;
    }
    double GetDouble() const
    {
        if (const Int64* integer = std::get_if<kInteger>(&value_))
            return static_cast<double>(*integer);
        const double* value = std::get_if<kDouble>(&value_);
        return value != nullptr ? *value : 0.0;
    }
    const UniString& GetText() const
    {
        const UniString* value = std::get_if<kText>(&value_);
        return value != nullptr ? *value : NoText();
    }
    const ObjectState& GetObject() const
    {
        const ObjectState* value = std::get_if<kObject>(&value_);
        return value != nullptr ? *value : NoObject();
    }
    const std::vector<ObjectStateValue>& GetItems() const
    {
        const std::vector<ObjectStateValue>* value = std::get_if<kArray>(&value_);
        return value != nullptr ? *value : NoItems();
    }
    // Of a value of another type: an empty object or list of no value, whose changes are lost.
    ObjectState& GetObject();
    std::vector<ObjectStateValue>& GetItems();

    friend bool operator==(const ObjectStateValue& a, const ObjectStateValue& b);

private:
    // In the order of Type.
    static constexpr std::size_t kBoolean = 1, kInteger = 2, kDouble = 3, kText = 4, kObject = 5, kArray = 6;
    static const UniString& NoText();
    static const ObjectState& NoObject();
    static const std::vector<ObjectStateValue>& NoItems();
    std::variant<std::monostate, bool, Int64, double, UniString, ObjectState, std::vector<ObjectStateValue>> value_;
};

inline void ObjectState::Add(String name, bool value) { Add(std::move(name), ObjectStateValue(value)); }
inline void ObjectState::Add(String name, Int32 value) { Add(std::move(name), ObjectStateValue(value)); }
inline void ObjectState::Add(String name, UInt32 value) { Add(std::move(name), ObjectStateValue(value)); }
inline void ObjectState::Add(String name, Int64 value) { Add(std::move(name), ObjectStateValue(value)); }
inline void ObjectState::Add(String name, double value) { Add(std::move(name), ObjectStateValue(value)); }
inline void ObjectState::Add(String name, const char* utf8Text) { Add(std::move(name), ObjectStateValue(utf8Text)); }
inline void ObjectState::Add(String name, const UniString& value) { Add(std::move(name), ObjectStateValue(value)); }
inline void ObjectState::Add(String name, UniString&& value) { Add(std::move(name), ObjectStateValue(std::move(value))); }
inline void ObjectState::Add(String name, const ObjectState& value) { Add(std::move(name), ObjectStateValue(value)); }
inline void ObjectState::Add(String name, ObjectState&& value) { Add(std::move(name), ObjectStateValue(std::move(value))); }

template <typename Value, typename... Rest>
ObjectState::ObjectState(String name, Value&& value, Rest&&... rest) : ObjectState()
{
    members_.reserve(1 + sizeof...(Rest) / 2);
    AddPairs(std::move(name), std::forward<Value>(value), std::forward<Rest>(rest)...);
}

template <typename Value, typename... Rest>
void ObjectState::AddPairs(String name, Value&& value, Rest&&... rest)
{
    Add(std::move(name), std::forward<Value>(value));
    if constexpr (sizeof...(Rest) > 0)
        AddPairs(std::forward<Rest>(rest)...);
}

template <typename T>
void ObjectState::Add(String name, const Array<T>& values)
{
    Add(std::move(name), ObjectStateValue(values));
}

template <typename T>
auto ObjectState::AddList(const String& name)
{
    Add(name, ObjectStateValue(std::vector<ObjectStateValue>{}));
    // The adder finds the member by name on each call, so later Adds of other members cannot
    // leave it pointing at moved storage.
    return [this, name](const T& item) {
        ObjectStateValue* list = FindMember(name);
        if (list != nullptr && list->GetType() == ObjectStateValue::Type::Array)
            list->GetItems().emplace_back(item);
    };
}

template <typename T>
bool ObjectState::Get(const String& name, Array<T>& out) const
{
    const ObjectStateValue* value = GetValue(name);
    return value != nullptr && value->Read(out);
}

}  // namespace GS

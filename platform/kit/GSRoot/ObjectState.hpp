#pragma once

// GS::ObjectState: the kit's value tree, the parameters and the answer of every command.
// An object keeps its members in insertion order; integers, doubles, booleans, texts, objects
// and arrays are kept apart. Typed reads answer false and leave the output unchanged when the
// member is missing or of another type.

#include "GSRoot/Array.hpp"
#include "GSRoot/Definitions.hpp"
#include "GSRoot/Optional.hpp"
#include "GSRoot/String.hpp"
#include "GSRoot/UniString.hpp"

#include <utility>
#include <vector>

namespace GS {

class ObjectStateValue;

class ObjectState {
public:
    using Member = std::pair<String, ObjectStateValue>;

    ObjectState();
    ObjectState(const ObjectState&);
    ObjectState(ObjectState&&) noexcept;
    ObjectState& operator=(const ObjectState&);
    ObjectState& operator=(ObjectState&&) noexcept;
    ~ObjectState();

    // ObjectState("success", true, "count", 3): members from name/value pairs, in order.
    template <typename Value, typename... Rest>
    ObjectState(const String& name, Value&& value, Rest&&... rest);

    bool IsEmpty() const;
    USize GetSize() const;
    bool Contains(const String& name) const;
    Array<String> GetFieldNames() const;
    const ObjectStateValue* GetValue(const String& name) const;
    const std::vector<Member>& GetMembers() const;

    // Adds a member at the end; a member of the same name is replaced where it stands.
    void Add(const String& name, ObjectStateValue value);
    void Add(const String& name, bool value);
    void Add(const String& name, Int32 value);
    void Add(const String& name, UInt32 value);
    void Add(const String& name, Int64 value);
    void Add(const String& name, UInt64 value);
    void Add(const String& name, double value);
    void Add(const String& name, const char* utf8Text);
    void Add(const String& name, const UniString& value);
    void Add(const String& name, UniString&& value);
    void Add(const String& name, const ObjectState& value);
    void Add(const String& name, ObjectState&& value);
    template <typename T>
    void Add(const String& name, const Array<T>& values);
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
    void AddPairs(const String& name, Value&& value, Rest&&... rest);
    ObjectStateValue* FindMember(const String& name);
    std::vector<Member> members_;
};

class ObjectStateValue {
public:
    enum class Type { Null, Boolean, Integer, Double, Text, Object, Array };

    ObjectStateValue() = default;
    ObjectStateValue(bool value) : type_(Type::Boolean), boolean_(value) {}
    ObjectStateValue(Int32 value) : type_(Type::Integer), integer_(value) {}
    ObjectStateValue(UInt32 value) : type_(Type::Integer), integer_(value) {}
    ObjectStateValue(Int64 value) : type_(Type::Integer), integer_(value) {}
    ObjectStateValue(double value) : type_(Type::Double), double_(value) {}
    ObjectStateValue(const char* utf8Text) : type_(Type::Text), text_(utf8Text, CC_UTF8) {}
    ObjectStateValue(UniString value) : type_(Type::Text), text_(std::move(value)) {}
    ObjectStateValue(ObjectState value) : type_(Type::Object), object_(std::move(value)) {}
    ObjectStateValue(std::vector<ObjectStateValue> items) : type_(Type::Array), items_(std::move(items)) {}
    template <typename T>
    ObjectStateValue(const Array<T>& values) : type_(Type::Array)
    {
        items_.reserve(values.GetSize());
        for (const T& value : values)
            items_.emplace_back(value);
    }

    Type GetType() const { return type_; }
    bool IsNumber() const { return type_ == Type::Integer || type_ == Type::Double; }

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
        if (type_ != Type::Array)
            return false;
        Array<T> result;
        result.EnsureCapacity(static_cast<USize>(items_.size()));
        for (const ObjectStateValue& item : items_) {
            T value{};
            if (!item.Read(value))
                return false;
            result.Push(std::move(value));
        }
        out = std::move(result);
        return true;
    }

    // Direct access for code that walks a tree (conversions, schema checks).
    bool GetBool() const { return boolean_; }
    Int64 GetInteger() const { return integer_; }
    double GetDouble() const { return type_ == Type::Integer ? static_cast<double>(integer_) : double_; }
    const UniString& GetText() const { return text_; }
    const ObjectState& GetObject() const { return object_; }
    ObjectState& GetObject() { return object_; }
    const std::vector<ObjectStateValue>& GetItems() const { return items_; }
    std::vector<ObjectStateValue>& GetItems() { return items_; }

    friend bool operator==(const ObjectStateValue& a, const ObjectStateValue& b);

private:
    Type type_ = Type::Null;
    bool boolean_ = false;
    Int64 integer_ = 0;
    double double_ = 0.0;
    UniString text_;
    ObjectState object_;
    std::vector<ObjectStateValue> items_;
};

template <typename Value, typename... Rest>
ObjectState::ObjectState(const String& name, Value&& value, Rest&&... rest) : ObjectState()
{
    members_.reserve(1 + sizeof...(Rest) / 2);
    AddPairs(name, std::forward<Value>(value), std::forward<Rest>(rest)...);
}

template <typename Value, typename... Rest>
void ObjectState::AddPairs(const String& name, Value&& value, Rest&&... rest)
{
    Add(name, std::forward<Value>(value));
    if constexpr (sizeof...(Rest) > 0)
        AddPairs(std::forward<Rest>(rest)...);
}

template <typename T>
void ObjectState::Add(const String& name, const Array<T>& values)
{
    Add(name, ObjectStateValue(values));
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

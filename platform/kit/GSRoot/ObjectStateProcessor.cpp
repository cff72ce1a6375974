/*
 * Feeds a value to a processor by mutual recursion: Walk turns one value into its callback and
 * hands an object to WalkObject, which comes back to Walk for each member. EnumerateObjectState
 * looks up the starting member and walks only its value, so that member's own name is not
 * announced. The recursion returns nothing, so a stop is noticed by asking IsValid again before
 * each value.
 */
#include "GSRoot/ObjectStateProcessor.hpp"

namespace GS {

namespace {

void Walk(const ObjectStateValue& value, ObjectStateProcessor& processor);

void WalkObject(const ObjectState& object, ObjectStateProcessor& processor)
{
    for (const ObjectState::Member& member : object.GetMembers()) {
        if (!processor.IsValid())
            return;
        processor.ObjectEntered(member.first);
        Walk(member.second, processor);
        // Sent even when the processor turned invalid inside the member, so enter and exit calls
        // stay paired.
        processor.ObjectExited();
    }
}

void Walk(const ObjectStateValue& value, ObjectStateProcessor& processor)
{
    if (!processor.IsValid())
        return;
    switch (value.GetType()) {
        case ObjectStateValue::Type::Null: processor.OnNullValue(); break;
        case ObjectStateValue::Type::Boolean: processor.OnBooleanValue(value.GetBool()); break;
        case ObjectStateValue::Type::Integer: processor.OnIntegerValue(value.GetInteger()); break;
        case ObjectStateValue::Type::Double: processor.OnDoubleValue(value.GetDouble()); break;
        case ObjectStateValue::Type::Text: processor.OnTextValue(value.GetText()); break;
        case ObjectStateValue::Type::Object: WalkObject(value.GetObject(), processor); break;
        case ObjectStateValue::Type::Array:
            processor.OnListEntered();
            for (const ObjectStateValue& item : value.GetItems()) {
                // The break leaves the loop, not the switch, so OnListExited still follows.
                if (!processor.IsValid())
                    break;
                Walk(item, processor);
            }
            processor.OnListExited();
            break;
    }
}

}  // namespace

ObjectStateProcessor::~ObjectStateProcessor() = default;

bool EnumerateObjectState(const ObjectState& object, const String& name, ObjectStateProcessor& processor)
{
    const ObjectStateValue* value = object.GetValue(name);
    if (value == nullptr)
        return false;
    Walk(*value, processor);
    // Says that the member exists, even if the walk stopped early.
    return true;
}

}  // namespace GS

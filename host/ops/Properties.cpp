// Host operations of properties: groups and definitions listed, made, changed and deleted (the
// changes inside undo steps), and property values shown as texts and parsed from them.

#include "Host.hpp"
#include "model/PropertyValueText.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/PropertyParseLog.hpp"

#include <algorithm>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Groups and definitions made here take their GUID from this generator; a GUID already in the
// caller's record is replaced, not used.
API_Guid NewGuid()
{
    return GSGuid2APIGuid(GS::Guid::Generate());
}

// Both ends count as known, so the first and last enumerators named at a call are accepted
// themselves. The test relies on the enumerators between them having consecutive values.
bool IsKnown(Int32 value, Int32 first, Int32 last)
{
    return value >= first && value <= last;
}

// Whether a custom definition may be kept as it is: its name, a custom group of the project,
// known types, classification items the project has, a value that fits it (or expressions).
GSErrCode CheckCustomDefinition(const HostModel::PropertyDefinition& definition)
{
    const HostModel::Project& project = TheHost().project;
    // The group is looked up before anything else, so a missing group answers APIERR_NOTFOUND even
    // when other fields are bad too. The later refusals all answer APIERR_BADPARS.
    const HostModel::PropertyGroup* group = project.properties.FindGroup(definition.group);
    if (group == nullptr)
        return APIERR_NOTFOUND;
    // A record's enumeration field can hold a number that is no enumerator, so the types are held
    // to their ranges before the value test below uses the definition.
    if (definition.kind != API_PropertyCustomDefinitionType || group->kind != API_PropertyCustomGroupType || definition.name.empty() ||
        !IsKnown(definition.collection, API_PropertySingleCollectionType, API_PropertyMultipleChoiceEnumerationCollectionType) ||
        !IsKnown(definition.valueType, API_PropertyIntegerValueType, API_PropertyGuidValueType) ||
        !IsKnown(definition.measure, API_PropertyDefaultMeasureType, API_PropertyAngleMeasureType))
        return APIERR_BADPARS;
    // One unknown item refuses the whole definition. An empty availability list passes, since
    // there is nothing to look up.
    for (const API_Guid& item : definition.availability)
        if (project.classifications.SystemOfItem(item) == nullptr)
            return APIERR_BADPARS;
    // One of two tests applies. An expression-based definition needs at least one expression, and
    // its default value is not looked at; another definition needs a default that fits it, and its
    // expressions are not looked at.
    if (definition.expressionBased ? definition.expressions.empty() : !HostModel::ValueFitsDefinition(definition.defaultValue, definition))
        return APIERR_BADPARS;
    return NoError;
}

// The definition of the record, when its enumeration values have keys of the GUID type.
std::optional<HostModel::PropertyDefinition> CustomDefinitionOf(const API_PropertyDefinition& record)
{
    // A single key of another type gives nullopt, which callers answer with APIERR_BADPARS. A
    // record without enumeration values passes the loop untouched.
    for (const API_SingleEnumerationVariant& value : record.possibleEnumValues)
        if (value.keyVariant.type != API_PropertyGuidValueType)
            return std::nullopt;
    HostModel::PropertyDefinition definition = HostModel::PropertyDefinitionFromRecord(record);
    // A computed default keeps no value of its own.
    if (definition.expressionBased)
        definition.defaultValue = HostModel::PropertyValue{};
    return definition;
}

// Tool defaults and favourites forget the values they held of the definition.
void ForgetSettingsValues(const API_Guid& definition)
{
    // Both deletions call this before the store drops the definition, so that no default or
    // favourite keeps a value under a GUID that no longer names anything.
    HostModel::Project& project = TheHost().project;
    for (auto& [type, settings] : project.toolDefaults.KeptSettingsForChange())
        settings.properties.erase(definition);
    for (HostModel::Favorite& favorite : project.favorites.AllForChange())
        favorite.settings.properties.erase(definition);
}

}  // namespace

GSErrCode HostPropertyGroupList(API_Token, GS::Array<API_PropertyGroup>* groups)
{
    if (groups == nullptr)
        return APIERR_BADPARS;
    groups->Clear();
    for (const HostModel::PropertyGroup& group : TheHost().project.properties.Groups())
        groups->Push(HostModel::PropertyGroupToRecord(group));
    return NoError;
}

GSErrCode HostPropertyGroupDefinitionsGet(API_Token, const API_Guid* group, GS::Array<API_PropertyDefinition>* definitions)
{
    if (group == nullptr || definitions == nullptr)
        return APIERR_BADPARS;
    const HostModel::PropertyStore& store = TheHost().project.properties;
    // An unknown group is told apart from an empty one: the first answers APIERR_NOTFOUND and
    // leaves the caller's list as it was, the second answers NoError with an empty list.
    if (store.FindGroup(*group) == nullptr)
        return APIERR_NOTFOUND;
    definitions->Clear();
    for (const HostModel::PropertyDefinition* definition : store.DefinitionsOfGroup(*group))
        definitions->Push(HostModel::PropertyDefinitionToRecord(*definition));
    return NoError;
}

GSErrCode HostPropertyGroupCreate(API_Token, API_PropertyGroup* group)
{
    DevHost::Host& host = TheHost();
    if (group == nullptr)
        return APIERR_BADPARS;
    // The undo step is tested before the contents of the record, so a record without a name
    // outside a step answers APIERR_REFUSEDCMD, not APIERR_BADPARS.
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    if (group->groupType != API_PropertyCustomGroupType || group->name.IsEmpty())
        return APIERR_BADPARS;
    HostModel::PropertyGroup created;
    created.guid = NewGuid();
    created.kind = API_PropertyCustomGroupType;
    created.name = group->name.ToUtf8();
    created.description = group->description.ToUtf8();
    host.project.properties.AddGroup(created);
    // The caller learns the new GUID through its own record, and needs it to name this group in
    // the definitions it creates next.
    group->guid = created.guid;
    return NoError;
}

GSErrCode HostPropertyGroupDelete(API_Token, const API_Guid* group)
{
    DevHost::Host& host = TheHost();
    if (group == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::PropertyStore& store = host.project.properties;
    const HostModel::PropertyGroup* found = store.FindGroup(*group);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    if (found->kind != API_PropertyCustomGroupType)
        return APIERR_BADPARS;
    // The settings are cleared while the store can still list the definitions of the group; once
    // the group is removed, there is no group left to ask for them.
    for (const HostModel::PropertyDefinition* definition : store.DefinitionsOfGroup(*group))
        ForgetSettingsValues(definition->guid);
    store.RemoveGroup(*group);
    return NoError;
}

GSErrCode HostPropertyDefinitionCreate(API_Token, API_PropertyDefinition* definition)
{
    DevHost::Host& host = TheHost();
    if (definition == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    // The record is converted first because the check works on the model's form of a definition,
    // in which a computed default is already emptied.
    std::optional<HostModel::PropertyDefinition> created = CustomDefinitionOf(*definition);
    if (!created.has_value())
        return APIERR_BADPARS;
    if (const GSErrCode err = CheckCustomDefinition(*created); err != NoError)
        return err;
    // The GUID is given only after the check has passed, so a refused definition leaves the
    // caller's record unchanged. It is copied to the record before the definition is moved into
    // the store.
    created->guid = NewGuid();
    definition->guid = created->guid;
    host.project.properties.AddDefinition(std::move(*created));
    return NoError;
}

GSErrCode HostPropertyDefinitionDelete(API_Token, const API_Guid* definition)
{
    DevHost::Host& host = TheHost();
    if (definition == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::PropertyStore& store = host.project.properties;
    const HostModel::PropertyDefinition* found = store.FindDefinition(*definition);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // Built-in definitions are refused here before any settings are touched, so a failed deletion
    // leaves tool defaults and favourites as they were.
    if (found->IsBuiltIn())
        return APIERR_BADPARS;
    ForgetSettingsValues(*definition);
    store.RemoveDefinition(*definition);
    return NoError;
}

GSErrCode HostPropertyDefinitionGet(API_Token, API_PropertyDefinition* definition)
{
    if (definition == nullptr)
        return APIERR_BADPARS;
    // Of the caller's record only the GUID is read. On success the whole record is overwritten; on
    // failure it keeps what it held.
    const HostModel::PropertyDefinition* found = TheHost().project.properties.FindDefinition(definition->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *definition = HostModel::PropertyDefinitionToRecord(*found);
    return NoError;
}

GSErrCode HostPropertyDefinitionChange(API_Token, const API_PropertyDefinition* definition)
{
    DevHost::Host& host = TheHost();
    if (definition == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    // This points at the store's own definition, so the assignment at the end changes it in place.
    // Until then nothing in the store is altered, and each refusal leaves the old definition
    // whole.
    HostModel::PropertyDefinition* kept = host.project.properties.FindDefinition(definition->guid);
    if (kept == nullptr)
        return APIERR_NOTFOUND;
    std::optional<HostModel::PropertyDefinition> changed = CustomDefinitionOf(*definition);
    // The order matters: has_value is tested before the fields of the changed definition are read.
    // Kind, collection, value type and measure are fixed once a definition exists: turning an
    // integer definition into a GUID one answers APIERR_BADPARS, while a new name goes on to the
    // check.
    if (kept->IsBuiltIn() || !changed.has_value() || changed->kind != kept->kind || changed->collection != kept->collection ||
        changed->valueType != kept->valueType || changed->measure != kept->measure)
        return APIERR_BADPARS;
    if (const GSErrCode err = CheckCustomDefinition(*changed); err != NoError)
        return err;
    *kept = std::move(*changed);
    return NoError;
}

std::vector<const API_PropertyConversionUtilsInterface*>& ConversionUtilsLent()
{
    // One list lives as long as the program and is handed out by reference, so the parse that adds
    // to it and the reader share it. The pointers are borrowed: the list does not keep the objects
    // alive.
    static std::vector<const API_PropertyConversionUtilsInterface*> lent;
    return lent;
}

GSErrCode HostPropertyValueToString(API_Token, const API_Property* property, GS::UniString* text)
{
    // A property whose status is anything but API_Property_HasValue is refused, not shown as an
    // empty text.
    if (property == nullptr || text == nullptr || property->status != API_Property_HasValue)
        return APIERR_BADPARS;
    return HostModel::PropertyValueToText(property->definition, property->value, *text);
}

GSErrCode HostPropertyValueFromString(API_Token, const GS::UniString* text, const API_PropertyConversionUtilsInterface* utils,
                                      API_Property* property)
{
    if (text == nullptr || utils == nullptr || property == nullptr)
        return APIERR_BADPARS;
    // The object is noted before the parse runs, so a parse that fails is listed as well.
    if (TheHost().callChecks.IsOn(DevHost::CallChecks::kRecordingCalls))
        ConversionUtilsLent().push_back(utils);
    if (const GSErrCode err = HostModel::PropertyValueFromText(*text, *utils, property->definition, property->value); err != NoError)
        return err;
    // A parsed value counts as the property's own, even when it equals the default. Without this
    // line a later write of the property could be taken as a request for the default, and the
    // parsed value would be ignored.
    property->isDefault = false;
    return NoError;
}

}  // namespace HostImplementation

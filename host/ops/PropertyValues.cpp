// Host operations of the property values that elements and attributes hold: read by definition
// (each with its whole definition and its status for the owner) and written inside undo steps.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// A null pointer and an element outside the current database both give nullptr, so callers need
// one test for both. Once that test has passed, they may dereference the GUID pointer.
const HostModel::Element* ElementOf(const API_Guid* element)
{
    return element == nullptr ? nullptr : TheHost().project.FindElementInCurrentDatabase(*element);
}

// The attribute the header names by its type and index.
const HostModel::Attribute* AttributeOf(const API_Attr_Head* header)
{
    return header == nullptr ? nullptr : TheHost().project.attributes.Find(header->typeID, header->index);
}

// The store works out the value and status for the element, taking the classifications into
// account, and the result is joined with the full definition. Reads and availability tests of
// elements both go through here, so they agree on what is available.
std::optional<API_Property> ElementPropertyRecord(const API_Guid& element, const API_Guid& definition)
{
    const HostModel::Project& project = TheHost().project;
    const std::optional<HostModel::OwnerProperty> property = project.properties.ElementProperty(element, project.classifications, definition);
    if (!property.has_value())
        return std::nullopt;
    // FindDefinition is dereferenced without a test: this relies on ElementProperty giving a
    // result only for a definition the store has.
    return HostModel::PropertyToRecord(*project.properties.FindDefinition(definition), *property);
}

// The counterpart for attributes needs no classifications. It rests on the same rule, that a
// result from the store means the definition can be found there.
std::optional<API_Property> AttributePropertyRecord(const API_Guid& attribute, const API_Guid& definition)
{
    const HostModel::PropertyStore& store = TheHost().project.properties;
    const std::optional<HostModel::OwnerProperty> property = store.AttributeProperty(attribute, definition);
    if (!property.has_value())
        return std::nullopt;
    return HostModel::PropertyToRecord(*store.FindDefinition(definition), *property);
}

// One record per definition the project has, in the order asked (a definition asked twice is
// answered twice); the others are left out.
void RecordsOf(const GS::Array<API_Guid>& definitions, GS::Array<API_Property>& properties,
               const std::function<std::optional<API_Property>(const API_Guid&)>& recordOf)
{
    // The caller's list is emptied first, so with no known definition it ends up empty. Asked for
    // A, X and B, where the project lacks X, it holds the records of A and B; positions may
    // therefore differ from those asked.
    properties.Clear();
    for (const API_Guid& definition : definitions)
        if (std::optional<API_Property> record = recordOf(definition))
            properties.Push(std::move(*record));
}

// What a write keeps for the owner: the value of the record, or none for a record that asks
// for the default. The definition must be one the project has, editable and available for the
// owner, and the value must fit it.
GSErrCode ValueToKeep(const API_Property& property, bool available, std::optional<HostModel::PropertyValue>& value)
{
    // The definition comes from the store by its GUID. The copy inside the caller's record is not
    // trusted for editability or types, since it may be out of date.
    const HostModel::PropertyDefinition* definition = TheHost().project.properties.FindDefinition(property.definition.guid);
    if (definition == nullptr)
        return APIERR_NOTFOUND;
    // This follows the lookup on purpose: an unknown definition is also reported as unavailable
    // for an element, and testing that first would turn its APIERR_NOTFOUND into APIERR_BADPARS.
    if (!available || !definition->editable)
        return APIERR_BADPARS;
    // A record marked as default succeeds here whatever its value field holds, because the value
    // is neither read nor checked.
    if (property.isDefault) {
        value.reset();
        return NoError;
    }
    // The value is read in the light of the store's definition and must fit that one. The output
    // is assigned only after the fit is confirmed, so a refused value never reaches it.
    HostModel::PropertyValue read = HostModel::PropertyValueFromRecord(property.value, *definition);
    if (!HostModel::ValueFitsDefinition(read, *definition))
        return APIERR_BADPARS;
    value = std::move(read);
    return NoError;
}

// An unknown definition and one whose status is API_Property_NotAvailable both give false. Any
// other status counts as available, so an element without a value of its own can still be given
// one.
bool IsAvailableForElement(const API_Guid& element, const API_Guid& definition)
{
    const std::optional<API_Property> record = ElementPropertyRecord(element, definition);
    return record.has_value() && record->status != API_Property_NotAvailable;
}

}  // namespace

GSErrCode HostElementPropertyValuesGetByGuid(API_Token, const API_Guid* element, const GS::Array<API_Guid>* definitions,
                                             GS::Array<API_Property>* properties)
{
    if (definitions == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    // A null element and one that is not in the current database answer alike, with
    // APIERR_BADPARS, and the caller's list is not yet cleared.
    if (ElementOf(element) == nullptr)
        return APIERR_BADPARS;
    // The lambda borrows the element pointer by reference, which is sound because RecordsOf calls
    // it only before returning.
    RecordsOf(*definitions, *properties, [&](const API_Guid& definition) { return ElementPropertyRecord(*element, definition); });
    return NoError;
}

GSErrCode HostAttributePropertyValueGet(API_Token, const API_Attr_Head* header, const API_Guid* definition, API_Property* property)
{
    // The lookup may come before the pointer tests because AttributeOf accepts a null header.
    const HostModel::Attribute* attribute = AttributeOf(header);
    if (attribute == nullptr || definition == nullptr || property == nullptr)
        return APIERR_BADPARS;
    // Attributes are named by type and index in the call, but the property store knows them by
    // GUID, so the GUID is taken from the attribute found, not from the caller's header.
    std::optional<API_Property> record = AttributePropertyRecord(attribute->record.header.guid, *definition);
    if (!record.has_value())
        return APIERR_NOTFOUND;
    *property = std::move(*record);
    return NoError;
}

GSErrCode HostAttributePropertyValuesGet(API_Token, const API_Attr_Head* header, const GS::Array<API_Guid>* definitions,
                                         GS::Array<API_Property>* properties)
{
    const HostModel::Attribute* attribute = AttributeOf(header);
    if (attribute == nullptr || definitions == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    const API_Guid owner = attribute->record.header.guid;
    // Unlike the read of a single value, which answers APIERR_NOTFOUND, an unknown definition here
    // is skipped and the call still answers NoError.
    RecordsOf(*definitions, *properties, [&](const API_Guid& definition) { return AttributePropertyRecord(owner, definition); });
    return NoError;
}

GSErrCode HostElementPropertyValueSet(API_Token, const API_Guid* element, const API_Property* property)
{
    DevHost::Host& host = TheHost();
    if (ElementOf(element) == nullptr || property == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    std::optional<HostModel::PropertyValue> value;
    // Availability is worked out first and passed in, as ValueToKeep does not know the owner. An
    // empty optional after success is a valid result: it is handed to the store as the request to
    // go back to the default.
    if (const GSErrCode err = ValueToKeep(*property, IsAvailableForElement(*element, property->definition.guid), value); err != NoError)
        return err;
    host.project.properties.SetElementValue(*element, property->definition.guid, std::move(value));
    return NoError;
}

GSErrCode HostAttributePropertyValueSet(API_Token, const API_Attr_Head* header, const API_Property* property)
{
    DevHost::Host& host = TheHost();
    const HostModel::Attribute* attribute = AttributeOf(header);
    if (attribute == nullptr || property == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    std::optional<HostModel::PropertyValue> value;
    // Attributes are given as available for every definition, so what can still refuse the write
    // is an unknown or non-editable definition, or a value that does not fit.
    if (const GSErrCode err = ValueToKeep(*property, true, value); err != NoError)
        return err;
    host.project.properties.SetAttributeValue(attribute->record.header.guid, property->definition.guid, std::move(value));
    return NoError;
}

GSErrCode HostElementPropertyValuesSet(API_Token, const API_Guid* element, const GS::Array<API_Property>* properties)
{
    DevHost::Host& host = TheHost();
    if (ElementOf(element) == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    // Every entry is checked before any is set.
    std::vector<std::pair<API_Guid, std::optional<HostModel::PropertyValue>>> changes;
    // The checked values are gathered aside, so if the third of three entries is refused, the
    // first two have not been written either. Availability is judged by the element's state before
    // any of these changes.
    for (const API_Property& property : *properties) {
        std::optional<HostModel::PropertyValue> value;
        if (const GSErrCode err = ValueToKeep(property, IsAvailableForElement(*element, property.definition.guid), value); err != NoError)
            return err;
        changes.emplace_back(property.definition.guid, std::move(value));
    }
    // The changes are set in the order of the list. The binding is not const, so that each value
    // can be moved out of the gathered list.
    for (auto& [definition, value] : changes)
        host.project.properties.SetElementValue(*element, definition, std::move(value));
    return NoError;
}

GSErrCode HostElementPropertyDefinitionsGet(API_Token, const API_Guid* element, API_PropertyDefinitionFilter filter,
                                            GS::Array<API_PropertyDefinition>* definitions)
{
    if (ElementOf(element) == nullptr || definitions == nullptr)
        return APIERR_BADPARS;
    // A filter outside the three known ones is refused before the caller's list is cleared;
    // otherwise it would match neither exclusion below and act like the filter for all.
    if (filter != API_PropertyDefinitionFilter_All && filter != API_PropertyDefinitionFilter_UserDefined &&
        filter != API_PropertyDefinitionFilter_BuiltIn)
        return APIERR_BADPARS;
    definitions->Clear();
    for (const HostModel::PropertyDefinition& definition : TheHost().project.properties.Definitions()) {
        // The cheap test of the filter comes first, so a full property record is built only for
        // definitions that pass it.
        if ((filter == API_PropertyDefinitionFilter_UserDefined && definition.IsBuiltIn()) ||
            (filter == API_PropertyDefinitionFilter_BuiltIn && !definition.IsBuiltIn()))
            continue;
        if (IsAvailableForElement(*element, definition.guid))
            definitions->Push(HostModel::PropertyDefinitionToRecord(definition));
    }
    return NoError;
}

GSErrCode HostElementPropertyValuesGet(API_Token, const API_Guid* element, const GS::Array<API_PropertyDefinition>* definitions,
                                       GS::Array<API_Property>* properties)
{
    if (ElementOf(element) == nullptr || definitions == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    // This read gives one record for each definition asked, in the same order, so a caller can
    // match the two lists by position. The read by GUID leaves unknown definitions out instead.
    properties->Clear();
    for (const API_PropertyDefinition& definition : *definitions) {
        if (std::optional<API_Property> record = ElementPropertyRecord(*element, definition.guid)) {
            properties->Push(std::move(*record));
            continue;
        }
        // A definition the project does not have: not available.
        API_Property& unknown = properties->PushNew();
        // The caller's own definition is handed back, since the store has none to give. The status
        // tells the caller not to use the value, which is not set here.
        unknown.definition = definition;
        unknown.status = API_Property_NotAvailable;
        unknown.isDefault = true;
    }
    return NoError;
}

}  // namespace HostImplementation

/*
 * Writes a property value as text by testing cases from the most general to the most particular:
 * the undefined status, then the simple single types, then a single choice. Whatever no case
 * answers falls through to the host at the end.
 */
#include "Vexal/Properties/PropertyValueFormat.hpp"

#include "HostOperations.hpp"

#include <string>

GSErrCode FormatPropertyValue(const API_Property& property, GS::UniString& text)
{
    const API_PropertyValue& value = property.value;
    if (value.variantStatus == API_VariantStatusUserUndefined) {
        text = GS::UniString("<Undefined>");
        return NoError;
    }
    const API_PropertyDefinition& definition = property.definition;
    const API_Variant& single = value.singleVariant;
    if (definition.collectionType == API_PropertySingleCollectionType) {
        switch (definition.valueType) {
            case API_PropertyIntegerValueType: text = GS::UniString(std::to_string(single.intValue).c_str()); return NoError;
            case API_PropertyStringValueType: text = single.uniStringValue; return NoError;
            case API_PropertyBooleanValueType: text = GS::UniString(single.boolValue ? "True" : "False"); return NoError;
            // Reals and GUIDs, for example, leave the switch here and reach the host call.
            default: break;
        }
    } else if (definition.collectionType == API_PropertySingleChoiceEnumerationCollectionType &&
               definition.valueType == API_PropertyStringValueType) {
        // The value holds just the key of the choice; its wording stands in the definition, so the
        // keys are compared.
        for (const API_SingleEnumerationVariant& possible : definition.possibleEnumValues)
            if (possible.keyVariant.guidValue == single.guidValue) {
                text = possible.displayVariant.uniStringValue;
                return NoError;
            }
    }
    return HostPropertyValueToString(&property, &text);
}

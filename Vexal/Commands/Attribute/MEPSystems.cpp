// MEP systems of the group "Attribute Commands": their domain, pens, fill and centre line type.
// The domain's form differs by host version (MEPDomains.PerVersion.cpp).

#include "Vexal/Commands/AttributeCommands.hpp"

#include "Vexal/Framework/AttributeReferences.hpp"
#include "Vexal/Framework/JsonReaders.hpp"

#include <utility>

namespace {

// Copies MEP system settings between JSON and the host record, driven by tables that pair a JSON
// member name with a pointer to the record's field. FillAttributeFromParameters and the lambda in
// Execute walk the same tables, so a pen or reference is read and written under one name.
// References need an extra step, since JSON identifies an attribute by its id while the record
// holds an index. The domain bypasses the tables and goes through SetMEPSystemDomainFromName and
// GetMEPSystemDomainNames. The schemas repeat the names as text and have to be kept in step.
const std::pair<const char*, Int16 API_MEPSystemType::*> kPens[] = {
    {"contourPen", &API_MEPSystemType::contourPen},
    {"fillPen", &API_MEPSystemType::fillPen},
    {"fillBackgroundPen", &API_MEPSystemType::fillBackgroundPen},
    {"centerLinePen", &API_MEPSystemType::centerLinePen},
};

// One reference to another attribute. The type is stored beside the field because an index alone
// does not say which kind of attribute it belongs to, and both directions of the conversion ask
// for it.
struct AttributeReferenceMember {
    const char* member;
    API_AttrTypeID type;
    API_AttributeIndex API_MEPSystemType::*field;
};

// A new entry is picked up by both commands without further code, but it also has to be named in
// the input schema of CreateMEPSystems and in the field list of GetMEPSystems.
const AttributeReferenceMember kReferences[] = {
    {"fillId", API_FilltypeID, &API_MEPSystemType::fillIndex},
    {"centerLineTypeId", API_LinetypeID, &API_MEPSystemType::centerLineTypeIndex},
};

}  // namespace

// "mepSystemDataArray" has to match the property name and the "required" entry in the schema
// below.
CreateMEPSystemsCommand::CreateMEPSystemsCommand() : CreateAttributesCommandBase("CreateMEPSystems", API_MEPSystemID, "mepSystemDataArray") {}

GS::Optional<GS::UniString> CreateMEPSystemsCommand::GetInputSchema() const
{
    // The "domain" member has no enum, so the schema lets any string through, and
    // SetMEPSystemDomainFromName decides what an unknown name does. It takes a single name here,
    // whereas GetMEPSystems returns a list.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "mepSystemDataArray": {
            "type": "array",
            "description": "Array of data to create new MEP Systems.",
            "items": {
                "type": "object",
                "description": "Data to create a MEP System.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing MEP System to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing MEP System to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing MEP System with the given name will be overwritten."
                    },
                    "domain": {
                        "type": "string",
                        "description": "The domain of the system: Ventilation, Piping or CableCarrier."
                    },
                    "contourPen": {
                        "type": "integer",
                        "description": "The pen of the contour."
                    },
                    "fillPen": {
                        "type": "integer",
                        "description": "The pen of the fill."
                    },
                    "fillBackgroundPen": {
                        "type": "integer",
                        "description": "The background pen of the fill; 0 for transparent."
                    },
                    "centerLinePen": {
                        "type": "integer",
                        "description": "The pen of the center line."
                    },
                    "fillId": {
                        "$ref": "#/AttributeIdArrayItem",
                        "description": "The fill of the system."
                    },
                    "centerLineTypeId": {
                        "$ref": "#/AttributeIdArrayItem",
                        "description": "The line type of the center line."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name"
                ]
            }
        },
        "overwriteExisting": {
            "type": "boolean",
            "description": "Overwrite the MEP System if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "mepSystemDataArray"
    ]
})");
}

// Changes only what the item names, on top of the values the record already has. It always returns
// NoError: a reference that cannot be resolved is passed over, not reported.
GSErrCode CreateMEPSystemsCommand::FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& /*definitions*/) const
{
    API_MEPSystemType& system = attribute.mepSystem;
    GS::UniString domain;
    // The effect on an overwritten system depends on the host version. With flags, "Piping" given
    // to a ventilation system leaves it in both domains, because no flag is cleared; with a single
    // domain, piping replaces ventilation.
    if (item.Get("domain", domain))
        SetMEPSystemDomainFromName(domain, system);
    // The fields are Int16 while JSON integers can be larger, so the pens go through
    // GetInt16FromField and not through a plain Get.
    for (const auto& [member, field] : kPens)
        GetInt16FromField(item, member, system.*field);
    for (const AttributeReferenceMember& reference : kReferences) {
        GS::ObjectState object;
        API_AttributeIndex index = 0;
        // The order matters: the object must have been read before it can be resolved, and the
        // field is assigned only when both succeed. If "fillId" is absent or names no fill,
        // fillIndex keeps its value and is not overwritten with the initial 0.
        if (item.Get(reference.member, object) && GetAttributeIndexFromObjectState(object, reference.type, index))
            system.*(reference.field) = index;
    }
    return NoError;
}

GetMEPSystemsCommand::GetMEPSystemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetMEPSystemsCommand::GetCommandName() const
{
    return "GetMEPSystems";
}

GS::Optional<GS::UniString> GetMEPSystemsCommand::GetInputSchema() const
{
    // The names have to equal those in kPens and kReferences, plus "domain", because Execute
    // compares the requested fields with the table texts.
    return CreateGetAttributesInputSchema({
        "domain", "contourPen", "fillPen", "fillBackgroundPen", "centerLinePen", "fillId", "centerLineTypeId"
    });
}

GS::Optional<GS::UniString> GetMEPSystemsCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeListResponseSchema("mepSystems", "MEPSystemAttributeOrError");
}

GS::ObjectState GetMEPSystemsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The lambda handles one system at a time and adds only the fields that the filter asks for,
    // in table order after the domain.
    return GetAttributesOfType(parameters, API_MEPSystemID, "mepSystems",
                               [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
                                   const API_MEPSystemType& system = attribute.mepSystem;
                                   // Written as a list on each host version so that callers see
                                   // one form. A system with the ventilation and piping flags
                                   // gives two names, one without flags gives none, and a host
                                   // with a single domain gives exactly one.
                                   if (fields.Wants("domain"))
                                       entry.Add("domain", GetMEPSystemDomainNames(system));
                                   for (const auto& [member, field] : kPens)
                                       if (fields.Wants(member))
                                           entry.Add(member, static_cast<Int32>(system.*field));
                                   // The reverse of the loop in FillAttributeFromParameters: the
                                   // stored index is turned back into an id object. If none can be
                                   // made for the index, the member is left out of the entry and
                                   // the other fields are still written.
                                   for (const AttributeReferenceMember& reference : kReferences)
                                       if (fields.Wants(reference.member))
                                           if (const auto object = CreateAttributeIdObjectState(reference.type, system.*(reference.field)))
                                               entry.Add(reference.member, *object);
                               });
}

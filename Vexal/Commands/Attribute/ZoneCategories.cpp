// Zone categories of the group "Attribute Commands": their code, colour and zone stamp.

#include "Vexal/Commands/AttributeCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include <algorithm>

namespace {

// The zone category new categories take their stamp from.
constexpr API_AttributeIndex kStampSourceCategory = 1;

// The text as a library part identifier; false when it is none.
bool ReadStampGuid(const GS::UniString& text, API_Guid& guid)
{
    // Parsed into a local first, so the caller's guid is written only after the conversion
    // succeeded and keeps its earlier value on failure.
    GS::Guid parsed;
    if (!parsed.ConvertFromString(text.ToCStr(CC_Default).c_str()))
        return false;
    guid = GSGuid2APIGuid(parsed);
    return true;
}

}  // namespace

// The array key given to the base is the one the input schema declares and requires, so a rename
// has to reach both.
CreateZoneCategoriesCommand::CreateZoneCategoriesCommand()
    : CreateAttributesCommandBase("CreateZoneCategories", API_ZoneCatID, "zoneCategoryDataArray")
{
}

GS::Optional<GS::UniString> CreateZoneCategoriesCommand::GetInputSchema() const
{
    // Only the name is required. The schema can't refuse an item that names just part of a stamp:
    // that dependency is stated in the description and enforced in FillAttributeFromParameters,
    // which looks for both identifiers.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "zoneCategoryDataArray": {
            "type": "array",
            "description": "Array of data to create new Zone Categories.",
            "items": {
                "type": "object",
                "description": "Data to create a Zone Category.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Zone Category to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Zone Category to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Zone Category with the given name will be overwritten."
                    },
                    "categoryCode": {
                        "type": "string",
                        "description": "The code of the category."
                    },
                    "color": {
                        "$ref": "#/ColorRGB"
                    },
                    "stampName": {
                        "type": "string",
                        "description": "The name of the zone stamp; used only together with stampMainGuid and stampRevGuid."
                    },
                    "stampMainGuid": {
                        "type": "string",
                        "description": "The main identifier of the zone stamp library part."
                    },
                    "stampRevGuid": {
                        "type": "string",
                        "description": "The revision identifier of the zone stamp library part."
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
            "description": "Overwrite the Zone Category if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "zoneCategoryDataArray"
    ]
})");
}

// The category keeps (or, when new, takes from the project's first zone category) its stamp and
// the stamp's parameters; the item may name another stamp, but only with both its identifiers.
// A category being overwritten whose stamp parameters cannot be read is left as it is, rather
// than losing them; a new one is made without them.
GSErrCode CreateZoneCategoriesCommand::FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute,
                                                              API_AttributeDef& definitions) const
{
    API_ZoneCatType& category = attribute.zoneCat;
    // An index above 0 means that an existing category is being overwritten, and it serves as its
    // own source: index 7 reads stamp 7. A new category has index 0 and reads from category 1.
    const API_AttributeIndex source = category.head.index > 0 ? category.head.index : kStampSourceCategory;
    API_Attribute stampSource;
    // Cleared before use so that the type and index set below are the only values the request
    // carries.
    ZeroFill(stampSource);
    stampSource.header.typeID = API_ZoneCatID;
    stampSource.header.index = source;
    // If this read fails, the stamp fields of the record stay as they came in and the work goes
    // on; only the parameter read further down can end the method.
    if (HostAttributeGet(&stampSource) == NoError) {
        // The name is an array and can't be assigned, so it is copied whole. Name and both
        // identifiers are taken from the same source, which keeps them describing one stamp.
        std::copy(std::begin(stampSource.zoneCat.stampName), std::end(stampSource.zoneCat.stampName), std::begin(category.stampName));
        category.stampMainGuid = stampSource.zoneCat.stampMainGuid;
        category.stampRevisionGuid = stampSource.zoneCat.stampRevisionGuid;
    }
    // The second condition separates the two cases. When category 7 is overwritten, source and
    // head index are both 7 and the error is returned before any member of the item is applied.
    // For a new category they are 1 and 0, so the error is passed over.
    if (const GSErrCode err = HostAttributeDefsGet(API_ZoneCatID, source, &definitions); err != NoError && source == category.head.index)
        return err;

    // An identifier that is no identifier would cut the category off its stamp: then the
    // stamp members go unused, as when one of them is missing.
    GS::UniString mainText;
    GS::UniString revisionText;
    // Both identifiers are parsed into locals, because the first may be valid and the second not.
    // Writing straight into the category could leave a new main identifier beside the old
    // revision.
    API_Guid mainGuid = APINULLGuid;
    API_Guid revisionGuid = APINULLGuid;
    // The tests run from left to right and stop at the first failure, so parsing starts only when
    // both texts are present, and the record changes only when both are valid.
    if (item.Get("stampMainGuid", mainText) && item.Get("stampRevGuid", revisionText) && ReadStampGuid(mainText, mainGuid) &&
        ReadStampGuid(revisionText, revisionGuid)) {
        category.stampMainGuid = mainGuid;
        category.stampRevisionGuid = revisionGuid;
        // Read inside this block on purpose: a stampName sent without two valid identifiers is
        // ignored, and the category keeps the name copied from its source along with that stamp.
        GetStringFieldAsUniCharBuffer256(item, "stampName", category.stampName);
    }
    // Code and colour don't depend on the stamp, so they are applied even when the stamp members
    // were left unused.
    GetStringFieldAsUniCharBuffer256(item, "categoryCode", category.code);
    GetColorFromField(item, "color", category.color);
    return NoError;
}

GetZoneCategoriesCommand::GetZoneCategoriesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetZoneCategoriesCommand::GetCommandName() const
{
    return "GetZoneCategories";
}

GS::Optional<GS::UniString> GetZoneCategoriesCommand::GetInputSchema() const
{
    // The five names match those tested in Execute one for one; a field added there must be listed
    // here before a caller can request it.
    return CreateGetAttributesInputSchema({"categoryCode", "color", "stampName", "stampMainGuid", "stampRevGuid"});
}

GS::Optional<GS::UniString> GetZoneCategoriesCommand::GetDocumentedResponseSchema() const
{
    // The list key is repeated in Execute and has to be the same in both places.
    return CreateAttributeListResponseSchema("zoneCategories", "ZoneCategoryAttributeOrError");
}

GS::ObjectState GetZoneCategoriesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Runs the lambda to fill an entry from a category's record, adding only the fields that the
    // filter wants. The stamp's parameters, which the create command carries over, are not part of
    // the answer.
    return GetAttributesOfType(parameters, API_ZoneCatID, "zoneCategories",
                               [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
                                   const API_ZoneCatType& category = attribute.zoneCat;
                                   if (fields.Wants("categoryCode"))
                                       entry.Add("categoryCode", GetUniCharBufferText(category.code));
                                   if (fields.Wants("color"))
                                       entry.Add("color", CreateRGBColorObjectState(category.color));
                                   if (fields.Wants("stampName"))
                                       entry.Add("stampName", GetUniCharBufferText(category.stampName));
                                   // Identifiers are given as text under the names the create
                                   // command reads, where ReadStampGuid turns such text back into
                                   // an identifier. To reuse a stamp, a caller needs this one and
                                   // the revision together.
                                   if (fields.Wants("stampMainGuid"))
                                       entry.Add("stampMainGuid", APIGuidToString(category.stampMainGuid));
                                   if (fields.Wants("stampRevGuid"))
                                       entry.Add("stampRevGuid", APIGuidToString(category.stampRevisionGuid));
                               });
}

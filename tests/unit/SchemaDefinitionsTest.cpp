// Tests of the common schema definitions document: its structure, its references
// and how it validates typical values.

#ifndef VALIJSON_USE_EXCEPTIONS
#define VALIJSON_USE_EXCEPTIONS 1
#endif

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validator.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef OMBRAVO_SCHEMA_DEFINITIONS_PATH
#error "OMBRAVO_SCHEMA_DEFINITIONS_PATH must name the schema definitions document"
#endif

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// The definition names in document order.
const std::vector<std::string> kDefinitionNames = {
    "Elements", "ElementIdArrayItem", "ElementIdOrError", "ElementIdsOrErrors",
    "MEPRoutingSegmentDetails", "MEPRoutingNodeDetails", "MEPRoutingElementDetails",
    "MEPRoutingElementDetailsOrError", "MEPRoutingElementDetailsOrErrors", "MEPPortDetails",
    "MEPElementPorts", "MEPElementPortsOrError", "MEPElementPortsOrErrors", "MEPConnectionResult",
    "MEPConnectionResultOrError", "MEPConnectionResultsOrErrors", "ElementId", "SurfaceType",
    "AttributeType", "AttributeIds", "AttributeIdArrayItem", "DatabaseIdOrError",
    "DatabaseIdsOrErrors", "AttributeIdOrError", "AttributeIdsOrErrors", "AttributeId", "GuidId",
    "KeynoteFolderId", "KeynoteItemId", "KeynoteFolderIdArrayItem", "KeynoteItemIdArrayItem",
    "KeynoteFolderIdOrError", "KeynoteFolderIdsOrErrors", "KeynoteItemIdOrError",
    "KeynoteItemIdsOrErrors", "KeynoteAutoTextTokens", "KeynoteAutoTextTokensOrError",
    "KeynoteAutoTextTokensOrErrors", "KeynoteItemDetails", "KeynoteFolderDetails", "DesignOptionId",
    "DesignOptionIdArrayItem", "DesignOptionCombinationIdArrayItem", "LayersOfLayerCombination",
    "LayerCombinationAttributeDetails", "LayerCombinationAttribute",
    "LayerCombinationAttributeOrError", "LineAttribute", "LineAttributeOrError", "LineDashItem",
    "LineSymbolItem", "FillAttribute", "FillAttributeOrError", "FillLineItem", "FillSymbolLine",
    "FillSymbolArc", "ZoneCategoryAttribute", "ZoneCategoryAttributeOrError", "MEPSystemAttribute",
    "MEPSystemAttributeOrError", "PenTableAttribute", "PenTableAttributeOrError", "PenTablePen",
    "ProfileAttribute", "ProfileModifier", "ProfileSkin", "ProfileEdge", "ProfileAttributeOrError",
    "CompositeAttribute", "CompositeAttributeOrError", "CompositeSkin", "CompositeSeparator",
    "SurfaceAttribute", "SurfaceAttributeOrError", "LayerAttribute", "LayerAttributeOrError",
    "BuildingMaterialAttribute", "BuildingMaterialAttributeOrError", "Guid", "Hotlinks", "Hotlink",
    "SetGDLParameterArray", "GDLParameterArray", "GDLParameterList", "PossibleStringValues",
    "PossibleNumericValues", "GDLParameterDetails", "SetGDLParameterByNameDetails",
    "SetGDLParameterByIndexDetails", "SetGDLParameterDetails", "PolyArc", "Coordinate2D",
    "Coordinate3D", "Dimensions3D", "ColorRGB", "Texture", "Error", "ErrorItem",
    "SuccessfulExecutionResult", "FailedExecutionResult", "ExecutionResult", "ExecutionResults",
    "ElementType", "ElementFilter", "WindowType", "NavigatorItemIdOrDatabaseIdAndWindowType",
    "LengthType", "AreaType", "VolumeType", "AngleType", "AccuracyType", "IssueId",
    "IssueIdArrayItem", "Issues", "IssueElementType", "IssueCommentStatus", "PropertyGroupId",
    "PropertyGroupIdArrayItem", "PropertyId", "PropertyIdArrayItem", "PropertyIds",
    "PropertyDetails", "PropertyValue", "PropertyValueArrayItem", "PropertyValueOrErrorItem",
    "PropertyValues", "PropertyValuesArrayItem", "PropertyValuesOrError",
    "PropertyValuesOrErrorArray", "PropertyIdOrError", "PropertyIdOrErrorArray",
    "ElementPropertyValue", "ElementPropertyValues", "AttributePropertyValue",
    "AttributePropertyValues", "PropertyDataType", "DisplayValueEnumId", "NonLocalizedValueEnumId",
    "EnumValueId", "EnumValueIdArrayItem", "EnumValueIds", "NormalOrUserUndefinedPropertyValue",
    "PropertyValueDetails", "UserUndefinedPropertyValue", "NotAvailablePropertyValue",
    "NormalNumberPropertyValue", "NormalIntegerPropertyValue", "NormalStringPropertyValue",
    "NormalBooleanPropertyValue", "NormalLengthPropertyValue", "NormalAreaPropertyValue",
    "NormalVolumePropertyValue", "NormalAnglePropertyValue", "NormalNumberListPropertyValue",
    "NormalIntegerListPropertyValue", "NormalStringListPropertyValue",
    "NormalBooleanListPropertyValue", "NormalLengthListPropertyValue",
    "NormalAreaListPropertyValue", "NormalVolumeListPropertyValue", "NormalAngleListPropertyValue",
    "NormalSingleEnumPropertyValue", "NormalMultiEnumPropertyValue", "BasicDefaultValue",
    "ExpressionDefaultValue", "PropertyDefaultValue", "ClassificationSystemId",
    "ClassificationSystemIdArrayItem", "ClassificationSystemIds", "Date",
    "ClassificationSystemDetails", "ClassificationItemDetails", "ClassificationSystemsWithItems",
    "NewClassificationItems", "ClassificationItemId", "ClassificationItemIdArrayItem",
    "ClassificationItemIds", "ClassificationId", "ClassificationIdArrayItem",
    "ClassificationIdOrError", "DesignOptionIdOrError", "DesignOptionCombinationIdOrError",
    "ClassificationIdsOrErrors", "DesignOptionIdsOrErrors", "DesignOptionCombinationIdsOrErrors",
    "ElementClassificationItemArray", "ElementClassificationOrError",
    "ElementClassificationsOrErrors", "ElementIFCProperty", "ElementIFCProperties",
    "ElementIFCType", "ElementIFCIds", "ElementIFCPropertiesOrError", "ElementIFCTypeOrError",
    "ElementIFCIdsOrError", "ElementIFCPropertiesOrErrors", "ElementIFCTypesOrErrors",
    "ElementIFCIdsOrErrors", "ElementsByIFCIds", "ElementClassification", "ElementClassifications",
    "BoundingBox3D", "BoundingBox3DArrayItem", "BoundingBox3DOrError", "BoundingBoxes3D",
    "LibPartUnId", "LibPartDetails", "NavigatorItemIds", "NavigatorItemIdOrError",
    "NavigatorItemIdArrayItem", "NavigatorItemId", "Databases", "DatabaseIdArrayItem", "DatabaseId",
    "ViewSettings", "ViewSettingsOrError", "ViewTransformations", "ViewTransformationsOrError",
    "Hole2D", "Holes2D", "Hole3D", "Holes3D", "WallDetails", "BeamDetails", "SlabDetails",
    "ColumnDetails", "DetailWorksheetDetails", "LibPartBasedElementDetails", "ObjectDetails",
    "WindowDoorDetails", "PolylineDetails", "LineDetails", "ArcDetails", "HotspotDetails",
    "SplineDetails", "HatchDetails", "ZoneDetails", "CurtainWallDetails",
    "CurtainWallSegmentDetails", "CurtainWallPanelDetails", "CurtainWallFrameType",
    "CurtainWallFrameDetails", "MeshSkirtType", "MeshDetails", "StoryVisibility", "MorphBody",
    "MorphDetails", "DrawingDetails", "LabelDetails", "NotYetSupportedElementTypeDetails",
    "TypeSpecificDetails", "RevisionIssueId", "DocumentRevisionId", "RevisionCustomSchemeData",
    "DocumentRevisionReference", "DocumentRevisionReferences", "RevisionIssue", "RevisionChange",
    "LayoutInfo", "DocumentRevision", "RevisionChangesArrayItem", "RevisionChangesOfEntities",
    "StoryParameters", "StoriesParameters", "StorySettings", "StoriesSettings",
    "AutomaticZoneGeometry", "ManualZoneGeometry", "ZoneCreationGeometry", "WallSettings",
    "ZoneSettings", "LineSettings", "ArcSettings", "HotspotSettings", "SplineSettings",
    "PolylineSettings", "HatchSettings", "DrawingSettings", "TypeSpecificSettings", "PropertyGroup",
    "PropertyGroupArrayItem", "PropertyDefinition", "PropertyDefinitionArrayItem", "Favorites",
    "ZoneBoundariesWrapper", "ZoneBoundariesOrError", "BuildingMaterialPhysicalPropertiesList",
    "BuildingMaterialPhysicalPropertiesArrayItem", "BuildingMaterialPhysicalProperties",
    "ProjectInfoFields", "ProjectInfoField", "LibraryFileAdditions", "LibraryFileAddition",
    "LibraryPartType", "ElementsWithExecutionResults", "ElementsWithExecutionResultsOrError",
    "FavoritesWrapper", "FavoritesOrError", "ConnectedElementsWrapper", "ConnectedElementsOrError",
    "ElementsOfDesignOption", "ElementsOfDesignOptionOrError", "AttributeHeaders",
    "AttributeHeadersWrapper", "AttributeHeadersOrError", "GroupId", "GroupIdArrayItem",
    "ElementsWrapper", "ElementsWrapperOrError", "GroupIdOrError", "ElementOrGroupId",
    "ElementOrGroupIds", "ElementGroupParameters", "DimensionData", "DimensionDataOrError",
    "DesignOptionCombinationId", "DesignOptionDetails", "SolidOperationType", "SolidLinkFlags",
    "SpecialFolderType", "SpecialFolderPath", "SpecialFolderPathOrError",
    "SpecialFolderPathsOrErrors", "ConnectionItem", "EndpointConnections", "ElementsOfElementType",
    "ZoneBoundaryPart", "ZoneRelations", "ElementRelationsOrError", "CoverFill",
    "CoverFillTransformation", "FloorFill", "HatchOrientation", "OverriddenMaterial",
    "OverriddenPen",
};

// Validators ignore keywords they do not know, so a misspelt one would silently constrain nothing.
// SchemaWalker reports any keyword outside this set; one newly used in the document has to be
// added here.
const std::set<std::string> kSchemaKeywords = {
    "type", "description", "properties", "required", "additionalProperties", "items",
    "enum", "oneOf", "anyOf", "minItems", "maxItems", "pattern", "format", "$ref"};

// Objects that may hold members beyond their own "properties".
const std::set<std::string> kOpenObjects = {
    "/DimensionData", "/DimensionData/properties/witnessPoints/items"};

// Opened in binary mode so that carriage returns reach the test that forbids them; text mode could
// translate them away. A file that cannot be opened gives an empty string, which the first test
// reports with the path.
std::string ReadDocumentText ()
{
    std::ifstream file (OMBRAVO_SCHEMA_DEFINITIONS_PATH, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf ();
    return text.str ();
}

const std::string& DocumentText ()
{
    // Read on the first call and kept for the rest of the run, so all tests in this program see
    // the same text.
    static const std::string text = ReadDocumentText ();
    return text;
}

// The parsed document is shared by every compilation. This JSON type sorts its keys, so tests that
// depend on document order or report places parse the text again as OrderedJson. Invalid JSON
// throws from here.
const Json& Definitions ()
{
    static const Json definitions = Json::parse (DocumentText ());
    return definitions;
}

// A schema that is the whole document plus a reference to one definition at the top level.
std::unique_ptr<valijson::Schema> CompileDefinition (const std::string& name)
{
    // A copy, because the next line adds a member and the shared document must stay unchanged. The
    // whole document is needed, not just the one definition, since references between definitions
    // are resolved from the root.
    Json root = Definitions ();
    // Definitions are direct members of the root, so Hole2D, for example, is reached through
    // "#/Hole2D". The added reference makes the root itself stand for that definition.
    root["$ref"] = "#/" + name;
    auto schema = std::make_unique<valijson::Schema> ();
    valijson::SchemaParser parser;
    // The adapter refers to the JSON value without owning it, so root has to live until
    // populateSchema has returned.
    valijson::adapters::NlohmannJsonAdapter rootAdapter (root);
    // With valijson's exceptions switched on above, a schema that cannot be parsed or a reference
    // that cannot be resolved throws, and the test that compiles every definition relies on this.
    parser.populateSchema (rootAdapter, *schema);
    return schema;
}

bool Accepts (const std::string& definition, const Json& value)
{
    // Compiled anew on every call, so no state passes from one validation to the next, at the cost
    // of parsing the schema each time.
    const std::unique_ptr<valijson::Schema> schema = CompileDefinition (definition);
    valijson::Validator validator;
    valijson::adapters::NlohmannJsonAdapter valueAdapter (value);
    // The null argument means that no error details are collected; the caller gets only accepted
    // or refused.
    return validator.validate (*schema, valueAdapter, nullptr);
}

// Walks every schema of the document, reporting each problem as a failure that names its place.
class SchemaWalker {
public:
    // Calls itself for every nested schema and extends the pointer on the way, as in
    // "/Hole2D/properties/polygonOutline". That text names the place in failures and is also the
    // key into kOpenObjects.
    void Walk (const OrderedJson& schema, const std::string& pointer)
    {
        // Everything below looks up members by key, which needs an object. An items keyword
        // written as an array of schemas is reported here as well.
        if (!schema.is_object ()) {
            ADD_FAILURE () << pointer << ": a schema must be an object";
            return;
        }
        for (const auto& [key, value] : schema.items ()) {
            // Not fatal, so one walk reports every unexpected keyword rather than just the first.
            EXPECT_TRUE (kSchemaKeywords.count (key) == 1) << pointer << ": unexpected keyword " << key;
        }
        // A reference is checked but not followed. Its target is walked as a definition in its own
        // right, and not following it keeps definitions that refer to each other from causing
        // endless recursion.
        if (schema.contains ("$ref")) {
            CheckReference (schema, pointer);
            return;
        }
        // The rules for closed objects are applied only where properties are listed; an object
        // schema without them passes with the keyword check alone.
        if (schema.contains ("properties")) {
            CheckObject (schema, pointer);
        }
        if (schema.contains ("items")) {
            Walk (schema["items"], pointer + "/items");
        }
        for (const char* combiner : {"oneOf", "anyOf"}) {
            if (schema.contains (combiner)) {
                const OrderedJson& alternatives = schema[combiner];
                // A choice with a single alternative is no choice, so it is reported. The walk
                // still goes into the alternatives that are there.
                EXPECT_TRUE (alternatives.is_array () && alternatives.size () >= 2)
                    << pointer << ": " << combiner << " needs at least two alternatives";
                for (size_t i = 0; i < alternatives.size (); ++i) {
                    // The position becomes part of the pointer, so the first alternative of a
                    // oneOf ends in "/oneOf/0".
                    Walk (alternatives[i], pointer + "/" + combiner + "/" + std::to_string (i));
                }
            }
        }
    }

    // Lets the test check that the walk met references at all.
    size_t References () const { return references; }

private:
    void CheckReference (const OrderedJson& schema, const std::string& pointer)
    {
        // Counted before any check, so a malformed reference is included in the total.
        ++references;
        for (const auto& [key, value] : schema.items ()) {
            // Only a description may stand beside $ref. Validators of the older schema drafts
            // ignore its other siblings, so a constraint placed there would look effective without
            // being so.
            EXPECT_TRUE (key == "$ref" || key == "description") << pointer << ": " << key << " beside $ref";
        }
        const OrderedJson& ref = schema["$ref"];
        // A failed ASSERT leaves only this method, and the walk goes on with the next schema.
        ASSERT_TRUE (ref.is_string ()) << pointer;
        const std::string text = ref.get<std::string> ();
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // exactly when the text begins with "#/". References to other documents therefore fail.
        ASSERT_EQ (text.rfind ("#/", 0), 0u) << pointer << ": " << text;
        const std::string name = text.substr (2);
        // The whole rest of the text must be a definition name. "#/Guid" passes, while a path into
        // a definition, such as "#/Hole2D/properties", is reported as unresolved even though a
        // validator could follow it.
        EXPECT_TRUE (std::find (kDefinitionNames.begin (), kDefinitionNames.end (), name) != kDefinitionNames.end ())
            << pointer << ": unresolved reference " << text;
    }

    void CheckObject (const OrderedJson& schema, const std::string& pointer)
    {
        // The empty default turns a missing type into an ordinary mismatch.
        EXPECT_EQ (schema.value ("type", ""), "object") << pointer;
        const OrderedJson& properties = schema["properties"];
        ASSERT_TRUE (properties.is_object ()) << pointer;
        // The listed places must leave additionalProperties out entirely, so an object that is
        // closed later has to be removed from kOpenObjects too.
        if (kOpenObjects.count (pointer) == 1) {
            EXPECT_FALSE (schema.contains ("additionalProperties")) << pointer;
        } else {
            // The default is true, the meaning JSON Schema gives to an absent keyword, so an
            // object that does not say false explicitly is reported as open.
            EXPECT_EQ (schema.value ("additionalProperties", true), false) << pointer << ": object is not closed";
        }
        if (schema.contains ("required")) {
            const OrderedJson& required = schema["required"];
            // An empty list is refused, so a schema with nothing required has to omit the keyword.
            // A failure here ends the method, and the members of this object are then not walked.
            ASSERT_TRUE (required.is_array () && !required.empty ()) << pointer;
            std::set<std::string> seen;
            for (const OrderedJson& name : required) {
                ASSERT_TRUE (name.is_string ()) << pointer;
                // In a closed object, a required name that is not among the properties could never
                // be satisfied: leaving it out and supplying it would both be refused.
                EXPECT_TRUE (properties.contains (name.get<std::string> ()))
                    << pointer << ": required " << name << " is not a property";
                // Inserting into the set reports false the second time a name appears, which
                // exposes duplicates.
                EXPECT_TRUE (seen.insert (name.get<std::string> ()).second) << pointer << ": " << name << " twice";
            }
        }
        for (const auto& [name, member] : properties.items ()) {
            // Goes back to Walk for each member, so objects at any depth are held to the same
            // rules.
            Walk (member, pointer + "/properties/" + name);
        }
    }

    size_t references = 0;
};

TEST (SchemaDefinitionsTest, TextIsAsciiJsonWithDefinitionsInDocumentOrder)
{
    const std::string& text = DocumentText ();
    // Fatal, because parsing empty text below would throw and hide the real cause, an unreadable
    // file.
    ASSERT_FALSE (text.empty ()) << "cannot read " << OMBRAVO_SCHEMA_DEFINITIONS_PATH;
    EXPECT_TRUE (std::all_of (text.begin (), text.end (), [] (char c) {
        // The cast matters where char is signed: a byte of 0x80 or above would be negative there
        // and pass the comparison with 0x80.
        return static_cast<unsigned char> (c) < 0x80 && c != '\r' && c != '\t';
    })) << "the text must be ASCII with LF line ends and space indentation";

    // The ordered type keeps members as they stand in the text; the sorting type would make the
    // comparison of order meaningless.
    const OrderedJson document = OrderedJson::parse (text);
    ASSERT_TRUE (document.is_object ());
    std::vector<std::string> names;
    for (const auto& [name, definition] : document.items ()) {
        names.push_back (name);
    }
    // Compares names and order at once, so a definition that is added, removed, renamed or moved
    // needs the same change in kDefinitionNames.
    EXPECT_EQ (names, kDefinitionNames);
    // Since the lists are already equal, this fixed number catches a definition added to or
    // dropped from both of them alike. It has to be updated together with the list.
    EXPECT_EQ (names.size (), 335u);
}

TEST (SchemaDefinitionsTest, SchemasUseKnownKeywordsResolvableReferencesAndOwnRequiredMembers)
{
    const OrderedJson document = OrderedJson::parse (DocumentText ());
    SchemaWalker walker;
    for (const auto& [name, definition] : document.items ()) {
        // Only top-level definitions must have a description; nested schemas may go without.
        EXPECT_TRUE (definition.contains ("description")) << name << " has no description";
        // The leading slash gives pointers the form used in kOpenObjects; without it, no open
        // object would be recognised.
        walker.Walk (definition, "/" + name);
    }
    // With no references found, all reference checks would pass without having tested anything.
    EXPECT_GT (walker.References (), 0u);
}

TEST (SchemaDefinitionsTest, EveryDefinitionCompilesAsSchema)
{
    for (const std::string& name : kDefinitionNames) {
        // The compiled schema is discarded, as only the absence of an exception counts. Each name
        // is compiled separately, so one broken definition does not keep the others from being
        // tried.
        EXPECT_NO_THROW (CompileDefinition (name)) << name;
    }
}

// One row of the table: a definition's name, a value as JSON text, and whether the definition
// should accept it. The text is parsed only when the test runs.
struct ValidationCase {
    const char* definition;
    const char* value;
    bool accepted;
};

// gtest finds this function through the argument's namespace and uses it to show the parameter.
// Otherwise it would print the raw bytes of the struct, which do not tell which row failed.
void PrintTo (const ValidationCase& c, std::ostream* os)
{
    *os << c.definition << " " << c.value;
}

// Holds no state; it only ties the parameter type to the test, which then runs once per row.
class SchemaDefinitionsValidationTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P (SchemaDefinitionsValidationTest, AcceptsOnlyValidValues)
{
    const ValidationCase& c = GetParam ();
    // Malformed JSON in a row throws while parsing and fails the test, so a typing mistake cannot
    // pass for an expected refusal.
    EXPECT_EQ (Accepts (c.definition, Json::parse (c.value)), c.accepted);
}

// The quotation marks are part of the text, so it forms a complete JSON string when the compiler
// joins it with the neighbouring literals.
#define GUID_A "\"01234567-89ab-cdef-0123-456789abcdef\""
// The # operator turns the arguments into text, so POINT (0, 1) becomes {"x": 0, "y": 1}.
// Arguments are pasted as written and must be valid JSON numbers.
#define POINT(X, Y) "{\"x\": " #X ", \"y\": " #Y "}"
// A complete object with the error as its only member, usable as a whole value wherever an item or
// an error is allowed.
#define ERROR_ITEM "{\"error\": {\"code\": 5, \"message\": \"failed\"}}"

// Many refused rows differ from an accepted one in a single respect, so a failure points to one
// rule. For Hole2D these are a wrong member name, two points instead of three, and a point without
// y; for GDLParameterDetails it is an unknown flag. When adding a refusal, keep the rest of the
// value valid, or it may be refused for another reason.
const ValidationCase kValidationCases[] = {
    // A hole is given by its outline of at least three coordinates.
    {"Hole2D", "{\"polygonOutline\": [" POINT (0, 0) ", " POINT (1, 0) ", " POINT (0, 1) "]}", true},
    {"Hole2D", "{\"polygonCoordinates\": [" POINT (0, 0) ", " POINT (1, 0) ", " POINT (0, 1) "]}", false},
    {"Hole2D", "{\"polygonOutline\": [" POINT (0, 0) ", " POINT (1, 0) "]}", false},
    {"Hole2D", "{\"polygonOutline\": [" POINT (0, 0) ", " POINT (1, 0) ", {\"x\": 0}]}", false},
    // Settings alternatives share members, so one value may match several of them.
    {"TypeSpecificSettings", "{}", true},
    {"TypeSpecificSettings", "{\"roomSeparator\": true, \"linePenIndex\": 3, \"lineTypeId\": {\"guid\": " GUID_A "}}", true},
    {"TypeSpecificSettings", "{\"begCoordinate\": " POINT (0, 0) ", \"height\": 3.0}", true},
    {"TypeSpecificSettings", "{\"height\": 3.0, \"radius\": 1.0}", false},
    // Batch entries are either the item or an error, never both, never neither.
    {"ElementIdOrError", "{\"elementId\": {\"guid\": " GUID_A "}}", true},
    {"ElementIdOrError", ERROR_ITEM, true},
    {"ElementIdOrError", "{}", false},
    {"ElementIdOrError", "{\"elementId\": {\"guid\": " GUID_A "}, \"error\": {\"code\": 5, \"message\": \"failed\"}}", false},
    {"ElementIdOrError", "{\"elementId\": {\"guid\": \"not-a-guid\"}}", false},
    {"DimensionDataOrError", ERROR_ITEM, true},
    {"ExecutionResult", "{\"success\": true}", true},
    {"ExecutionResult", "{\"success\": false, \"error\": {\"code\": 1, \"message\": \"m\"}}", true},
    {"ExecutionResult", "{\"success\": false}", false},
    // An empty list of possible values is both a text and a numeric list.
    {"GDLParameterDetails",
     "{\"name\": \"A\", \"displayName\": \"Width\", \"index\": 0, \"type\": \"Length\", \"value\": 1.5,"
     " \"isLocked\": false, \"flags\": [\"Hidden\"], \"possibleValues\": []}",
     true},
    {"GDLParameterDetails",
     "{\"name\": \"A\", \"displayName\": \"Width\", \"index\": 0, \"type\": \"Length\", \"value\": 1.5,"
     " \"isLocked\": false, \"flags\": [\"Secret\"]}",
     false},
    // Property values are told apart by their type and status.
    {"PropertyValueDetails", "{\"type\": \"length\", \"status\": \"normal\", \"value\": 2.5}", true},
    {"PropertyValueDetails", "{\"type\": \"length\", \"status\": \"normal\", \"value\": \"long\"}", false},
    {"PropertyValueDetails", "{\"type\": \"area\", \"status\": \"notAvailable\"}", true},
    {"PropertyValueDetails", "{\"type\": \"singleEnum\", \"status\": \"normal\", \"value\": {\"type\": \"displayValue\", \"displayValue\": \"Red\"}}", true},
    {"ElementOrGroupIds", "[{\"elementId\": {\"guid\": " GUID_A "}}]", false},
    {"ElementOrGroupIds", "[{\"elementId\": {\"guid\": " GUID_A "}}, {\"groupId\": {\"guid\": " GUID_A "}}]", true},
};

// Creates one test for each row, so a new row in the table is picked up without further
// registration.
INSTANTIATE_TEST_SUITE_P (Cases, SchemaDefinitionsValidationTest, ::testing::ValuesIn (kValidationCases));

}  // namespace

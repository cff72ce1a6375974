// The group "Favorites Commands": favorites listed by type, their previews, and favorites applied
// to the tools' defaults and to existing elements.

#include "Vexal/Commands/FavoritesCommands.hpp"
#include "Vexal/Commands/Favorite/FavoriteRecords.hpp"
#include "Vexal/Commands/Favorite/FavoriteSchemas.hpp"

#include "HostOperations.hpp"
#include "Vexal/Commands/ElementCommands.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/CreateElementsCommandBase.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include <functional>
#include <utility>

namespace {

// A favorite record with the parts the applying commands use present: memo, property values,
// classifications and category values.
void PrepareFavorite(FavoriteRecord& favorite, const GS::UniString& name)
{
    favorite.name = name;
    // The parts must hold values before the record is used: ApplyToDefaults, ApplyToElement and
    // SetFavoriteSettings dereference the memo and the three lists without checking them.
    PrepareFavoriteParts(favorite);
}

// Gives back what the host put into the memo but leaves the optional engaged, so a record that
// serves several names can still be dereferenced for the next read.
void ReleaseFavoriteMemo(FavoriteRecord& favorite)
{
    if (favorite.memo.has_value())
        HostElementMemoDispose(&*favorite.memo);
}

// Classifications, then category values, then the property list, each through its setter; the
// first refusal's code, and the ones after it are not asked.
struct SettingSetters {
    // An empty function means its group is skipped. ApplyToDefaults fills all three, while
    // ApplyToElement leaves out those whose flag is false.
    std::function<GSErrCode(const API_Guid& item)> classify;
    std::function<GSErrCode(const API_ElemCategoryValue& value)> categorize;
    std::function<GSErrCode(const GS::Array<API_Property>& properties)> writeProperties;
};

// Needs a record whose three lists are present. Nothing is rolled back: if the second of three
// classifications is refused, the first stays set, and the third, the category values and the
// properties are never tried.
GSErrCode SetFavoriteSettings(const FavoriteRecord& favorite, const SettingSetters& setters)
{
    // Classifications are set one call per pair, and only the item of each pair reaches the
    // setter.
    if (setters.classify)
        for (const API_ClassificationPair& pair : *favorite.classifications)
            if (const GSErrCode err = setters.classify(pair.item); err != NoError)
                return err;
    if (setters.categorize)
        for (const API_ElemCategoryValue& value : *favorite.elemCategoryValues)
            if (const GSErrCode err = setters.categorize(value); err != NoError)
                return err;
    // The properties go over in a single call, even when the list is empty, so that call's code is
    // the final answer.
    if (setters.writeProperties)
        return setters.writeProperties(*favorite.properties);
    return NoError;
}

// Reads the favorite by name into the caller's prepared record, changes the tool's defaults from
// its element and memo, then sets the remaining groups. The caller owns the record and may pass it
// again, so every path out of here has to release the memo first.
GS::ObjectState ApplyToDefaults(FavoriteRecord& favorite, const GS::UniString& name, const API_Element& mask)
{
    favorite.name = name;
    const GSErrCode read = HostFavoriteGet(&favorite);
    if (read != NoError) {
        // A refused read goes through the same release, so nothing it left in the memo carries
        // over to the next name.
        ReleaseFavoriteMemo(favorite);
        return CreateFailedExecutionResult(read, "Failed to get favorite");
    }
    const GSErrCode changed = HostElementDefaultsChange(&favorite.element, &*favorite.memo, &mask);
    // Released before the code is checked, so success and refusal share one release. The steps
    // after this use only the element and the three lists, not the memo.
    ReleaseFavoriteMemo(favorite);
    if (changed != NoError)
        return CreateFailedExecutionResult(changed, "Failed to set element defaults");
    // The favorite's own element tells the host which tool's defaults the classifications,
    // category values and properties belong to.
    const API_Element& tool = favorite.element;
    // The lambdas fill SettingSetters by position, so their order must follow its fields:
    // classify, categorize, writeProperties.
    const GSErrCode set = SetFavoriteSettings(
        favorite, {[&](const API_Guid& item) { return HostDefaultsClassificationSet(&tool, &item); },
                   [&](const API_ElemCategoryValue& value) { return HostDefaultsCategoryValueSet(&tool, &value.category, &value); },
                   [&](const GS::Array<API_Property>& properties) { return HostDefaultsPropertyValuesSet(&tool, &properties); }});
    if (set != NoError)
        return CreateFailedExecutionResult(set, "Failed to set element defaults");
    return CreateSuccessfulExecutionResult();
}

// The initial values stand for members the request leaves out and must agree with the "Default is
// true" texts in the input schema of ApplyFavoritesToElements.
struct ApplyFlags {
    bool settings = true;
    bool classifications = true;
    bool categories = true;
    bool properties = true;
};

// The variation counts as well as the type: two headers with an equal typeID but different
// variationID do not match.
bool SameElementType(const API_Elem_Head& a, const API_Elem_Head& b)
{
    return a.typeID == b.typeID && a.variationID == b.variationID;
}

// Every check comes before the first change: the element must be named and found, the favorite
// read, and their types equal. A failure up to that point leaves the element untouched, while a
// later refusal keeps the groups already applied.
GS::ObjectState ApplyToElement(const GS::ObjectState& item, const ApplyFlags& flags, const API_Element& mask)
{
    GS::ObjectState elementId;
    if (!item.Get("elementId", elementId))
        return CreateFailedExecutionResult(APIERR_BADPARS, "elementId is missing");
    API_Element target;
    ZeroFill(target);
    // The GUID goes in after the zeroing, which would otherwise wipe it. It is the key by which
    // HostElementGet finds the element.
    target.header.guid = GetGuidFromObjectState(elementId);
    if (const GSErrCode err = HostElementGet(&target, 0); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to find element");

    GS::UniString name;
    // The item schema requires the name, so its absence gets no message of its own: the name stays
    // empty and the code from HostFavoriteGet decides.
    static_cast<void>(item.Get("favorite", name));
    // Declared ahead of the release guard: locals are destroyed in reverse order, so the guard
    // still finds the record alive.
    FavoriteRecord favorite;
    PrepareFavorite(favorite, name);
    // The memo goes back on every path, once.
    ScopeExitAction releaseMemo([&favorite] { ReleaseFavoriteMemo(favorite); });
    if (const GSErrCode err = HostFavoriteGet(&favorite); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to get favorite");
    // Checked whatever the flags say. A wall favorite aimed at a slab fails here even when only
    // its properties were asked for.
    if (!SameElementType(favorite.element.header, target.header))
        return CreateFailedExecutionResult(APIERR_NOTFOUND, "The Favorite's element type does not match the target element's type.");

    // The setters below capture this by reference, so it has to live until SetFavoriteSettings
    // returns.
    const API_Guid guid = target.header.guid;
    // The host call takes a list of targets, here always just one, so each item gets its own
    // result code. A refusal ends the item before any classification, category value or property
    // is set.
    if (flags.settings) {
        GS::Array<API_Guid> targets;
        targets.Push(guid);
        const GSErrCode changed = HostElementsChangeFromTemplate(&targets, &favorite.element, &*favorite.memo, &mask);
        if (changed != NoError)
            return CreateFailedExecutionResult(changed, "Failed to apply favorite to element");
    }
    // Starts with all three functions empty. With applyCategories false, categorize stays empty,
    // and SetFavoriteSettings goes from the classifications straight to the properties.
    SettingSetters setters;
    if (flags.classifications)
        setters.classify = [&](const API_Guid& classification) { return HostElementClassificationSet(&guid, &classification); };
    if (flags.categories)
        setters.categorize = [&](const API_ElemCategoryValue& value) { return HostElementCategoryValueSet(&guid, &value.category, &value); };
    if (flags.properties)
        setters.writeProperties = [&](const GS::Array<API_Property>& properties) { return HostElementPropertyValuesSet(&guid, &properties); };
    if (const GSErrCode err = SetFavoriteSettings(favorite, setters); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to apply favorite to element");
    return CreateSuccessfulExecutionResult();
}

}  // namespace

// ---- GetFavoritesByType

GetFavoritesByTypeCommand::GetFavoritesByTypeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetFavoritesByTypeCommand::GetCommandName() const
{
    return "GetFavoritesByType";
}

GS::Optional<GS::UniString> GetFavoritesByTypeCommand::GetInputSchema() const
{
    return OneMemberSchema("elementType", "ElementType");
}

GS::Optional<GS::UniString> GetFavoritesByTypeCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("FavoritesOrError");
}

GS::ObjectState GetFavoritesByTypeCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Value-initialized because the name lookup sets only typeID; the other fields reach the host
    // as zero.
    API_ElemType type{};
    if (GS::UniString typeName; parameters.Get("elementType", typeName)) {
        type.typeID = GetElementTypeFromName(typeName);
        // API_ZombieElemID is the lookup's answer for an unknown name, caught here so that the
        // error can quote the text the caller sent.
        if (type.typeID == API_ZombieElemID)
            return CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid elementType '") + typeName + "'.");
    }
    GS::Array<GS::UniString> names;
    if (const GSErrCode err = HostFavoritesGetByType(&type, nullptr, nullptr, &names); err != NoError)
        return CreateErrorResponse(err, "Failed to retrieve favorites of the given type.");
    // A type without favorites is not treated as an error: when the host answers NoError, the list
    // goes out as it is, even if empty.
    return GS::ObjectState("favorites", names);
}

// ---- GetFavoritePreviewImage

GetFavoritePreviewImageCommand::GetFavoritePreviewImageCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetFavoritePreviewImageCommand::GetCommandName() const
{
    return "GetFavoritePreviewImage";
}

GS::Optional<GS::UniString> GetFavoritePreviewImageCommand::GetInputSchema() const
{
    // The first piece ends with a comma and the last one closes the properties object, so
    // kPreviewImageOptionsSchema has to be bare members with no comma at either end.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "favorite": {
            "type": "string",
            "description": "The name of the favorite."
        },)") + kPreviewImageOptionsSchema + R"(
    },
    "additionalProperties": false,
    "required": [
        "favorite"
    ]
})";
}

GS::Optional<GS::UniString> GetFavoritePreviewImageCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneRequiredMemberSchema("previewImage", R"({
            "type": "string",
            "description": "The base64 encoded preview image."
        })"));
}

GS::ObjectState GetFavoritePreviewImageCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString name;
    if (!parameters.Get("favorite", name))
        return CreateErrorResponse(APIERR_BADPARS, "Missing favorite parameter.");
    GS::ObjectState error;
    // When the options cannot be used, the reader returns no request and leaves the finished error
    // response in error, which is passed on unchanged.
    const GS::Optional<PreviewImageRequest> request = ReadPreviewImageRequest(parameters, error);
    if (!request.has_value())
        return error;
    // The kit makes the pixels only when the host draws; the host refuses sides it cannot draw.
    NewDisplay::NativeImage image(request->width, request->height, 32, nullptr, 1.0);
    if (const GSErrCode err = HostFavoritePreviewImageGet(&name, request->kind, &image); err != NoError)
        return CreateErrorResponse(err, "Failed to get favorite preview image.");
    // Encoding can fail after the host has drawn the picture. There is no host code to report
    // then, hence APIERR_GENERAL.
    const GS::Optional<GS::UniString> text = EncodeImageAsBase64Line(image, request->encoding);
    if (!text.has_value())
        return CreateErrorResponse(APIERR_GENERAL, "Failed to encode favorite preview image.");
    return GS::ObjectState("previewImage", *text);
}

// ---- ApplyFavoritesToElementDefaults

ApplyFavoritesToElementDefaultsCommand::ApplyFavoritesToElementDefaultsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ApplyFavoritesToElementDefaultsCommand::GetCommandName() const
{
    return "ApplyFavoritesToElementDefaults";
}

GS::Optional<GS::UniString> ApplyFavoritesToElementDefaultsCommand::GetInputSchema() const
{
    return OneMemberSchema("favorites", "Favorites");
}

GS::Optional<GS::UniString> ApplyFavoritesToElementDefaultsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState ApplyFavoritesToElementDefaultsCommand::Execute(const GS::ObjectState& parameters,
                                                                GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::UniString> names;
    static_cast<void>(parameters.Get("favorites", names));
    // One record serves every name: each read fills its parts anew.
    FavoriteRecord favorite;
    // The empty name is only a placeholder, since ApplyToDefaults writes the real one before each
    // read.
    PrepareFavorite(favorite, GS::UniString());
    const API_Element mask = FullChangeMask();
    // Results are pushed in the order of the names, so result 2 belongs to name 2. A failed name
    // adds its failure and the loop goes on. A name given twice is applied twice.
    return ExecuteModifyWithResults("ApplyFavoritesToElementDefaults", names.GetSize(), [&](GS::Array<GS::ObjectState>& results) {
        for (const GS::UniString& name : names)
            results.Push(ApplyToDefaults(favorite, name, mask));
    });
}

// ---- ApplyFavoritesToElements

ApplyFavoritesToElementsCommand::ApplyFavoritesToElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ApplyFavoritesToElementsCommand::GetCommandName() const
{
    return "ApplyFavoritesToElements";
}

GS::Optional<GS::UniString> ApplyFavoritesToElementsCommand::GetInputSchema() const
{
    // The list schema is spliced in as the value of "favoritesToApply", so the text after it must
    // begin with a comma. Its items take only elementId and favorite, because moreMembers keeps
    // its empty default.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "favoritesToApply": )") + ElementFavoriteListSchema("The identifier of the element and the name of the Favorite to apply to it.") + R"(,
        "applySettings": {
            "type": "boolean",
            "description": "Whether to apply the Favorite's settings-type parameters (structure, materials, pens, etc. - never geometry). Default is true."
        },
        "applyClassifications": {
            "type": "boolean",
            "description": "Whether to apply the Favorite's classifications. Default is true."
        },
        "applyCategories": {
            "type": "boolean",
            "description": "Whether to apply the Favorite's element categories (e.g. IFC categories). Default is true."
        },
        "applyProperties": {
            "type": "boolean",
            "description": "Whether to apply the Favorite's property values. Default is true."
        }
    },
    "additionalProperties": false,
    "required": [
        "favoritesToApply"
    ]
})";
}

GS::Optional<GS::UniString> ApplyFavoritesToElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState ApplyFavoritesToElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // A request with only "applyProperties": false ends up with settings, classifications and
    // categories true and properties false.
    ApplyFlags flags;
    static_cast<void>(parameters.Get("applySettings", flags.settings));
    static_cast<void>(parameters.Get("applyClassifications", flags.classifications));
    static_cast<void>(parameters.Get("applyCategories", flags.categories));
    static_cast<void>(parameters.Get("applyProperties", flags.properties));
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "favoritesToApply");
    const API_Element mask = FullChangeMask();
    // The flags and the mask are shared by all items, while each item reads its own favorite, even
    // if several name the same one.
    return ExecuteModifyWithResults("ApplyFavoritesToElements", items.GetSize(), [&](GS::Array<GS::ObjectState>& results) {
        for (const GS::ObjectState& item : items)
            results.Push(ApplyToElement(item, flags, mask));
    });
}

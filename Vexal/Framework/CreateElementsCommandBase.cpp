/*
 * Turns the items of a request into new elements inside one undo step, with an answer entry for
 * each item. For every item the tool's defaults are read into a work record, the child's
 * FillElementFromParameters changes that record, and the host creates the element from it. A
 * favourite reaches the element only by way of the tool's defaults, which are host state shared
 * with the user. SavedToolDefaults therefore has to Save before the first favourite goes in,
 * PutFavoriteIntoDefaults adds to it the properties it is about to overwrite, and Restore runs
 * before the next item that needs clean defaults and again at the end.
 */
#include "Vexal/Framework/CreateElementsCommandBase.hpp"

#include "HostOperations.hpp"
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostReport.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include <cstring>
#include <string>
#include <vector>

API_Element FullChangeMask()
{
    API_Element mask;
    // Filling raw bytes needs no knowledge of the element type, so the same mask serves the record
    // of any tool.
    std::memset(&mask, 0xFF, sizeof(mask));
    return mask;
}

namespace {

// The request's items: each list entry as an object, or empty for an entry that is no object.
// A missing member, or one that is no list, gives none.
std::vector<std::optional<GS::ObjectState>> ReadItems(const GS::ObjectState& parameters, const GS::String& member)
{
    std::vector<std::optional<GS::ObjectState>> items;
    const GS::ObjectStateValue* list = parameters.GetValue(member);
    if (list == nullptr || list->GetType() != GS::ObjectStateValue::Type::Array)
        return items;
    for (const GS::ObjectStateValue& entry : list->GetItems()) {
        // An entry that is no object still takes its place as an empty optional, so position i
        // here is position i in the request and Execute can answer it there.
        if (entry.GetType() == GS::ObjectStateValue::Type::Object)
            items.emplace_back(entry.GetObject());
        else
            items.emplace_back();
    }
    return items;
}

void ReportFailedRestore(const GS::UniString& typeName, GSErrCode code)
{
    // The message goes to the report and not into the answer, because a failed restore belongs to
    // no single item and the elements' entries stay as they are.
    Ombravo::WriteReportText(GS::UniString("Ombravo: the ") + typeName +
                                 " tool's defaults, changed by a favourite for new elements, could not be put back (error " +
                                 GS::UniString(std::to_string(code).c_str()) + "); new elements of the tool take the favourite's settings.",
                             false);
}

}  // namespace

GS::UniString GetFavoriteName(const GS::ObjectState& item)
{
    GS::UniString name;
    // The clear makes a failed read give an empty name whatever was left in the text; callers take
    // an empty name as "no favourite".
    if (!item.Get("favoriteName", name))
        name.Clear();
    return name;
}

// ---- saved defaults

SavedToolDefaults::SavedToolDefaults(API_ElemTypeID toolType) : type(toolType)
{
    // Zeroed at once because the destructor disposes of the memo even when Save never ran, and it
    // must not meet uninitialised handles.
    ZeroFill(record);
    ZeroFill(memo);
}

SavedToolDefaults::~SavedToolDefaults()
{
    HostElementMemoDispose(&memo);
}

// All three reads run even when an earlier one fails, and the first failing code is kept. The
// object counts as saved only when all of them succeeded, and Restore refuses to work otherwise.
GSErrCode SavedToolDefaults::Save()
{
    // The handles of an earlier Save are released before the memo is zeroed; the other way round
    // they would be lost.
    HostElementMemoDispose(&memo);
    ZeroFill(record);
    ZeroFill(memo);
    // Zeroing wiped the type, and the host needs it to know which tool's defaults to read.
    record.header.typeID = type;
    GSErrCode result = HostElementDefaultsGet(&record, &memo);
    if (const GSErrCode err = HostDefaultsClassificationsGet(&record, &classifications); err != NoError && result == NoError)
        result = err;
    if (const GSErrCode err = HostDefaultsCategoryValuesGet(&record, &categoryValues); err != NoError && result == NoError)
        result = err;
    // Property values kept since an earlier Save describe older defaults and must not be written
    // back over the new ones.
    properties.Clear();
    saved = result == NoError;
    return result;
}

// Only the first value seen of a property is kept. If one favourite sets P1 and P2 and a later one
// P2 and P3, the first call reads P1 and P2 and the second only P3, so P2 keeps the value from
// before both favourites.
void SavedToolDefaults::KeepPropertiesBeforeChange(const GS::Array<API_Property>& changed)
{
    GS::Array<API_Guid> definitions;
    for (const API_Property& property : changed) {
        // Looks in the list being built as well as in the kept values, so a property that occurs
        // twice in one favourite is read once.
        bool kept = definitions.Contains(property.definition.guid);
        for (const API_Property& earlier : properties)
            kept = kept || earlier.definition.guid == property.definition.guid;
        if (!kept)
            definitions.Push(property.definition.guid);
    }
    if (definitions.IsEmpty())
        return;
    GS::Array<API_Property> current;
    if (HostDefaultsPropertyValuesGet(&record, &definitions, &current) == NoError)
        for (const API_Property& property : current)
            properties.Push(property);
}

GSErrCode SavedToolDefaults::Restore()
{
    // Without a complete Save the record may hold zeros or only part of the defaults, and writing
    // it would replace the tool's real settings with them.
    if (!saved)
        return APIERR_GENERAL;
    GSErrCode result = NoError;
    auto keepFirst = [&result](GSErrCode err) {
        if (err != NoError && result == NoError)
            result = err;
    };
    // The host gets a copy, so the saved record stays as it was read and Restore can run again
    // after each further favourite.
    API_Element defaults = record;
    const API_Element mask = FullChangeMask();
    keepFirst(HostElementDefaultsChange(&defaults, &memo, &mask));

    GS::Array<API_ClassificationPair> current;
    // Setting the saved classifications alone would leave behind those a favourite added. With A
    // saved and A and B current, B is removed here and A is set again by the loop below.
    keepFirst(HostDefaultsClassificationsGet(&record, &current));
    for (const API_ClassificationPair& pair : current) {
        bool before = false;
        for (const API_ClassificationPair& kept : classifications)
            before = before || kept.item == pair.item;
        if (!before)
            keepFirst(HostDefaultsClassificationRemove(&record, &pair.item));
    }
    for (const API_ClassificationPair& pair : classifications)
        keepFirst(HostDefaultsClassificationSet(&record, &pair.item));

    GS::Array<API_ElemCategoryValue> currentValues;
    keepFirst(HostDefaultsCategoryValuesGet(&record, &currentValues));
    for (const API_ElemCategoryValue& value : currentValues) {
        bool before = false;
        // Compared by category and not by value: a category that had a value before gets it back
        // in the last loop, so only categories that are new since Save are reset here.
        for (const API_ElemCategoryValue& kept : categoryValues)
            before = before || kept.category.guid == value.category.guid;
        if (!before) {
            API_ElemCategoryValue cleared = value;
            cleared.guid = APINULLGuid;  // the category's own default
            keepFirst(HostDefaultsCategoryValueSet(&record, &value.category, &cleared));
        }
    }
    for (const API_ElemCategoryValue& value : categoryValues)
        keepFirst(HostDefaultsCategoryValueSet(&record, &value.category, &value));

    // Holds just the properties that favourites were about to set; when there are none, the host
    // call is left out.
    if (!properties.IsEmpty())
        keepFirst(HostDefaultsPropertyValuesSet(&record, &properties));
    return result;
}

// ---- favourites

GSErrCode PutFavoriteIntoDefaults(const GS::UniString& name, API_ElemTypeID elementTypeId, SavedToolDefaults* saved, FavoriteMarker marker)
{
    if (name.IsEmpty())
        return NoError;
    const bool withMarker = marker == FavoriteMarker::WithMarker;
    FavoriteRecord favorite;
    favorite.name = name;
    ZeroFill(favorite.element);
    // Each optional part used further down gets a value before the read, since the later code
    // dereferences them without a check. The marker parts are filled only when the marker is asked
    // for, and are touched only in that case.
    favorite.memo.emplace();
    ZeroFill(*favorite.memo);
    if (withMarker) {
        favorite.markerElement.emplace();
        ZeroFill(*favorite.markerElement);
        favorite.markerMemo.emplace();
        ZeroFill(*favorite.markerMemo);
    }
    favorite.properties.emplace();
    favorite.classifications.emplace();
    favorite.elemCategoryValues.emplace();
    // Set up before the read so that every return below releases the memos, the failed ones
    // included. The memos were zeroed first, so the release also works when the read put nothing
    // in them.
    const ScopeExitAction releaseMemos([&favorite] {
        HostElementMemoDispose(&*favorite.memo);
        if (favorite.markerMemo.has_value())
            HostElementMemoDispose(&*favorite.markerMemo);
    });

    if (const GSErrCode err = HostFavoriteGet(&favorite); err != NoError)
        return err;
    // Checked before anything is changed: a door's favourite named for a wall leaves the wall
    // tool's defaults untouched.
    if (favorite.element.header.typeID != elementTypeId)
        return APIERR_BADELEMENTTYPE;
    const API_Element mask = FullChangeMask();
    GSErrCode changed = NoError;
    if (!withMarker) {
        changed = HostElementDefaultsChange(&favorite.element, &*favorite.memo, &mask);
    } else if (favorite.markerElement->header.typeID != API_ZombieElemID) {
        // The sub-element holds a copy of the marker's memo record; its handles stay the
        // favourite's, released once with it.
        API_SubElement subElement;
        ZeroFill(subElement);
        subElement.subType = APISubElement_MainMarker;
        subElement.subElem = *favorite.markerElement;
        subElement.memo = *favorite.markerMemo;
        changed = HostElementDefaultsChangeWithSubElement(&favorite.element, &*favorite.memo, &mask, true, &subElement);
    } else {
        // The marker was asked for, but this favourite has none: its marker element has the type
        // API_ZombieElemID. Only the main record and memo are changed then.
        changed = HostElementDefaultsChangeWithSubElement(&favorite.element, &*favorite.memo, &mask, false, nullptr);
    }
    if (changed != NoError)
        return changed;

    // From here on the record is in the defaults and the answer is settled; the codes of the
    // classification, category and property calls do not alter it.
    for (const API_ClassificationPair& pair : *favorite.classifications)
        HostDefaultsClassificationSet(&favorite.element, &pair.item);
    for (const API_ElemCategoryValue& value : *favorite.elemCategoryValues)
        HostDefaultsCategoryValueSet(&favorite.element, &value.category, &value);
    // Has to come before the properties are set in the next step, because afterwards the host
    // would return the favourite's values in place of the user's.
    if (saved != nullptr)
        saved->KeepPropertiesBeforeChange(*favorite.properties);
    HostDefaultsPropertyValuesSet(&favorite.element, &*favorite.properties);
    return NoError;
}

GSErrCode ApplyFavoriteToDefaults(const GS::UniString& name, API_ElemTypeID elementTypeId, SavedToolDefaults* saved)
{
    return PutFavoriteIntoDefaults(name, elementTypeId, saved, FavoriteMarker::WithoutMarker);
}

// ---- the command base

CreateElementsCommandBase::CreateElementsCommandBase(const char* name, API_ElemTypeID typeId, const char* arrayField) :
    CommandBase(kUsesCommonSchema), commandName(name), elementTypeId(typeId), inputArrayField(arrayField)
{
}

GS::String CreateElementsCommandBase::GetCommandName() const
{
    return commandName;
}

GS::Optional<GS::UniString> CreateElementsCommandBase::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateElementsCommandBase::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const std::vector<std::optional<GS::ObjectState>> items = ReadItems(parameters, inputArrayField);
    const GS::UniString typeName = GetElementTypeName(elementTypeId);
    const StoryMap stories = BuildStoryMap();
    const GS::UniString createFailed = GS::UniString("Failed to create new ") + typeName;

    GS::Array<GS::ObjectState> elements;
    // The batch opens before the undo step and closes after it, so the events of all new elements
    // of the request fall within it.
    NotificationBatchBegin();
    RunItemsInUndoStep(
        GS::UniString("Create ") + typeName, static_cast<USize>(items.size()), elements,
        [&] {
            API_Element work;
            API_ElementMemo workMemo;
            ZeroFill(work);
            ZeroFill(workMemo);
            // One memo serves all items in turn. The guard releases what the last item left in it,
            // including handles the child put there, and does so on a throw as well.
            ScopeExitAction releaseWork([&workMemo] { HostElementMemoDispose(&workMemo); });
            work.header.typeID = elementTypeId;
            HostElementDefaultsGet(&work, &workMemo);

            // A flag that cannot be read is left alone: setting it back could switch a user's flag off.
            bool autoText = false;
            const bool autoTextRead = HostAutoTextFlagGet(&autoText) == NoError;
            if (autoTextRead)
                HostAutoTextFlagSet(false);

            bool anyFavoriteGiven = false;
            // The whole list is searched first, so a request that names no favourite neither saves
            // nor changes the tool's defaults.
            for (const std::optional<GS::ObjectState>& item : items)
                anyFavoriteGiven = anyFavoriteGiven || (item.has_value() && !GetFavoriteName(*item).IsEmpty());
            SavedToolDefaults saved(elementTypeId);
            // Defaults that could not be saved could not be put back after a favourite: no
            // favourite is applied then, and its items fail with the code of the failed read.
            const GSErrCode saveFailure = anyFavoriteGiven ? saved.Save() : NoError;
            bool defaultsChangedByFavorite = false;
            const auto restoreDefaults = [&] {
                if (const GSErrCode err = saved.Restore(); err != NoError)
                    ReportFailedRestore(typeName, err);
                // The flag drops even when Restore failed, so one applied favourite leads to one
                // attempt and at most one report.
                defaultsChangedByFavorite = false;
            };

            // Every path through the loop pushes exactly one entry, which keeps answer i matched
            // to item i. A new early "continue" must push its own entry first.
            for (std::size_t index = 0; index < items.size(); ++index) {
                if (!items[index].has_value()) {
                    elements.Push(CreateErrorResponse(APIERR_BADPARS, GS::UniString("The item at index ") +
                                                                          GS::UniString(std::to_string(index).c_str()) +
                                                                          " of '" + GS::UniString(inputArrayField) + "' is not an object."));
                    continue;
                }
                const GS::ObjectState& item = *items[index];
                if (anyFavoriteGiven) {
                    const GS::UniString favorite = GetFavoriteName(item);
                    if (!favorite.IsEmpty()) {
                        if (saveFailure != NoError) {
                            elements.Push(CreateErrorResponse(saveFailure, createFailed));
                            continue;
                        }
                        // Each favourite starts from the user's defaults, so that nothing of an
                        // earlier item's favourite stays where this one sets nothing.
                        if (defaultsChangedByFavorite)
                            restoreDefaults();
                        // The flag is false here, and a refusal leaves it so: an error code comes
                        // back only when the change of the record did not succeed, never after it.
                        if (const GSErrCode err = ApplyFavoriteToDefaults(favorite, elementTypeId, &saved); err != NoError) {
                            elements.Push(CreateErrorResponse(err, GS::UniString("Failed to apply favoriteName '") + favorite + "' to the " +
                                                                       typeName + " defaults."));
                            continue;
                        }
                        defaultsChangedByFavorite = true;
                    } else if (defaultsChangedByFavorite) {
                        // An item without a favourite must see the user's own defaults. For items
                        // with favourites X, none and Y, X is undone here at the second item, Y
                        // then goes straight onto the user's defaults, and the restore after the
                        // loop undoes Y.
                        restoreDefaults();
                    }
                }

                // The previous item's handles are released before zeroing, and the record starts
                // afresh, so nothing the child wrote for one item reaches the next.
                HostElementMemoDispose(&workMemo);
                ZeroFill(work);
                ZeroFill(workMemo);
                work.header.typeID = elementTypeId;
                work.header.variationID = 0;
                // Read only after the favourite is in the defaults; this is how its settings get
                // into the new element.
                if (const GSErrCode err = HostElementDefaultsGet(&work, &workMemo); err != NoError) {
                    elements.Push(CreateErrorResponse(err, GS::UniString("Failed to read the ") + typeName + " defaults."));
                    continue;
                }
                // A value here means refusal: it becomes the item's answer and nothing is created.
                // Handles already in the memo are released by the next pass or by the guard.
                if (std::optional<GS::ObjectState> refusal = FillElementFromParameters(work, workMemo, stories, item)) {
                    elements.Push(std::move(*refusal));
                    continue;
                }
                if (const GSErrCode err = HostElementCreate(&work, &workMemo); err != NoError) {
                    elements.Push(CreateErrorResponse(err, createFailed));
                    continue;
                }
                // Reached only after a successful creation, when the header carries the new
                // element's identifier that the answer also gives.
                NotificationNewElement(work.header);
                elements.Push(CreateIdObjectState("elementId", work.header.guid));
            }
            // Covers a favourite on the last items, after which no further item would have
            // triggered the restore.
            if (defaultsChangedByFavorite)
                restoreDefaults();
            if (autoTextRead)
                HostAutoTextFlagSet(autoText);
        },
        [&](UIndex /*index*/, GSErrCode code) { return CreateErrorResponse(code, createFailed); });
    NotificationBatchEnd();

    GS::ObjectState answer;
    answer.Add("elements", elements);
    return answer;
}

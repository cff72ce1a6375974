#pragma once

// The shared run of the commands that create elements of one host element type from a list of
// request items. A child names its command, its element type and the request's array member,
// gives its input schema, and fills one element record and memo from one item; the base does
// the rest once for all: one notification batch and one undo step ("Create " and the type's
// name) for the request, the autotext flag off meanwhile, an item's favourite applied to the
// tool's defaults (and the defaults put back afterwards), the defaults read for every item, the
// creation, the new-element event, and one answer entry per item, in input order.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Framework/StoryHelpers.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Elements.hpp"
#include "Records/Favorites.hpp"

#include <optional>

class CreateElementsCommandBase : public CommandBase {
public:
    CreateElementsCommandBase(const char* name, API_ElemTypeID typeId, const char* arrayField);

    GS::String GetCommandName() const override;
    // {"elements": [identifier object or error object, ...]}
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const final;

protected:
    // On entry the record and memo hold the tool's defaults (with the item's favourite applied);
    // the child changes what the item asks for. Empty when the element is ready to be created,
    // else the error object that answers the item. The memo's handles, also those the child puts
    // in, stay the base's to release.
    virtual std::optional<GS::ObjectState> FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                     const StoryMap& stories, const GS::ObjectState& item) const = 0;

private:
    const GS::String commandName;
    const API_ElemTypeID elementTypeId;
    const GS::String inputArrayField;
};

// The tool's defaults as they were before a command applied favourites to them: the record and
// memo, the classifications and category values, and the earlier values of the properties a
// favourite set. Restore puts all of it back.
class SavedToolDefaults {
public:
    explicit SavedToolDefaults(API_ElemTypeID toolType);
    ~SavedToolDefaults();
    SavedToolDefaults(const SavedToolDefaults&) = delete;
    SavedToolDefaults& operator=(const SavedToolDefaults&) = delete;

    // Reads the defaults as they are now; the code of the first read that failed.
    GSErrCode Save();
    // Keeps the current values of the properties not kept yet, before a favourite changes them.
    void KeepPropertiesBeforeChange(const GS::Array<API_Property>& properties);
    // The code of the first host operation that failed (every part is tried).
    GSErrCode Restore();

private:
    API_ElemTypeID type;
    API_Element record;
    API_ElementMemo memo;
    bool saved = false;
    GS::Array<API_ClassificationPair> classifications;
    GS::Array<API_ElemCategoryValue> categoryValues;
    GS::Array<API_Property> properties;
};

// An element-sized change mask whose every byte is 0xFF: every field of the record changes.
API_Element FullChangeMask();

// The item's "favoriteName"; empty when it is absent or no text.
GS::UniString GetFavoriteName(const GS::ObjectState& item);

// Puts the named favourite into the defaults of the tool of elementTypeId: 0 when they now hold
// it, APIERR_BADELEMENTTYPE (0x81060389) for a favourite of another tool, else the failing host
// operation's code; an empty name answers 0 and does nothing. When saved is given, it first
// keeps the values of the properties the favourite sets.
GSErrCode ApplyFavoriteToDefaults(const GS::UniString& name, API_ElemTypeID elementTypeId, SavedToolDefaults* saved = nullptr);

// What ApplyFavoriteToDefaults does, and with WithMarker also the favourite's marker (a door's or
// window's): a favourite that has one puts it into the defaults with its record.
enum class FavoriteMarker { WithoutMarker, WithMarker };
GSErrCode PutFavoriteIntoDefaults(const GS::UniString& name, API_ElemTypeID elementTypeId, SavedToolDefaults* saved, FavoriteMarker marker);

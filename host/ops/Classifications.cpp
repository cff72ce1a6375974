// Host operations of classifications: systems and their item trees, created and deleted inside
// undo steps, and the one item per system that classifies an element.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <algorithm>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// A null pointer and an empty text both come out as an empty string, so the create operations test
// only for empty to refuse a missing name or id.
std::string TextOf(const GS::UniString* text)
{
    return text == nullptr ? std::string() : text->ToUtf8();
}

// The element when the current database shows it.
const HostModel::Element* ElementOf(const API_Guid* element)
{
    // A null identifier answers like an element that is not found. Callers therefore may
    // dereference their element pointer once this has returned non-null, and a null element gives
    // them APIERR_NOTFOUND rather than APIERR_BADPARS.
    return element == nullptr ? nullptr : TheHost().project.FindElementInCurrentDatabase(*element);
}

API_Guid NewGuid()
{
    return GSGuid2APIGuid(GS::Guid::Generate());
}

}  // namespace

GSErrCode HostClassificationSystemCreate(API_Token, API_ClassificationSystem* system)
{
    DevHost::Host& host = TheHost();
    if (system == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::ClassificationSystem created;
    created.name = TextOf(system->name);
    created.description = TextOf(system->description);
    created.source = TextOf(system->source);
    created.version = TextOf(system->editionVersion);
    created.year = API_ClassificationDateYear(system->editionDate);
    created.month = API_ClassificationDateMonth(system->editionDate);
    created.day = API_ClassificationDateDay(system->editionDate);
    // Tested after the conversion, so a null name and an empty one are refused alike.
    if (created.name.empty())
        return APIERR_BADPARS;
    // A system is known by its name and edition.
    if (host.project.classifications.FindSystemNamed(created.name, created.version) != nullptr)
        return APIERR_NAMEALREADYUSED;
    created.guid = NewGuid();
    // The identifier is read from what AddSystem returns, because created has been moved from by
    // then. The caller's record is written only here, so a refused call leaves it as it was.
    system->guid = host.project.classifications.AddSystem(std::move(created)).guid;
    return NoError;
}

// Finds the owning system, then the list the item goes into, then the place in that list, and only
// then builds the item. The store and the caller's record change after the last check, so a
// refusal leaves both untouched.
GSErrCode HostClassificationItemCreate(API_Token, API_ClassificationItem* item, const API_Guid* system, const API_Guid* parent,
                                       const API_Guid* nextSibling)
{
    DevHost::Host& host = TheHost();
    if (item == nullptr || system == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::ClassificationStore& store = host.project.classifications;
    HostModel::ClassificationSystem* owner = store.FindSystem(*system);
    if (owner == nullptr)
        return APIERR_NOTFOUND;
    // A null parent pointer or APINULLGuid means a top-level item, so the search starts from the
    // system's own list.
    HostModel::ClassificationItems* siblings = &owner->items;
    if (parent != nullptr && *parent != APINULLGuid) {
        const HostModel::ClassificationItemPlace place = store.FindItem(*parent);
        // A parent that belongs to another system is refused, which keeps a tree within one
        // system. Item() is reached only after this match.
        if (place.system != owner)
            return APIERR_NOTFOUND;
        siblings = &place.Item().children;
    }
    // Without a next sibling the position stays at the end of the list.
    auto before = siblings->end();
    if (nextSibling != nullptr && *nextSibling != APINULLGuid) {
        const HostModel::ClassificationItemPlace next = store.FindItem(*nextSibling);
        if (next.siblings != siblings)
            return APIERR_NOTFOUND;  // not a child of that parent
        // This iterator belongs to the list compared by address just above; one from another list
        // could not be used as a position in siblings.
        before = next.at;
    }
    HostModel::ClassificationItem created;
    created.id = TextOf(item->id);
    created.name = TextOf(item->name);
    created.description = TextOf(item->description);
    if (created.id.empty())
        return APIERR_BADPARS;
    // The id is looked up in the whole owning system, not just among the siblings, so the same id
    // under two different parents is refused.
    if (store.HasItemId(*owner, created.id))
        return APIERR_NAMEALREADYUSED;
    created.guid = NewGuid();
    item->guid = created.guid;
    // siblings and before point into the store, so nothing may add or remove items between finding
    // them and this call.
    store.AddItem(*owner, *siblings, before, std::move(created));
    return NoError;
}

GSErrCode HostClassificationSystemDelete(API_Token, const API_Guid* system)
{
    DevHost::Host& host = TheHost();
    if (system == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    return host.project.classifications.RemoveSystem(*system) ? NoError : APIERR_NOTFOUND;
}

GSErrCode HostClassificationItemDelete(API_Token, const API_Guid* item)
{
    DevHost::Host& host = TheHost();
    if (item == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    return host.project.classifications.RemoveItem(*item) ? NoError : APIERR_NOTFOUND;
}

GSErrCode HostElementClassificationGet(API_Token, const API_Guid* element, const API_Guid* system, API_Guid* item)
{
    const HostModel::ClassificationStore& store = TheHost().project.classifications;
    if (system == nullptr || item == nullptr)
        return APIERR_BADPARS;
    if (ElementOf(element) == nullptr || store.FindSystem(*system) == nullptr)
        return APIERR_NOTFOUND;
    *item = store.ItemOfElement(*element, *system);
    // An element with no item in the system is no error: the caller gets APINULLGuid, the value
    // the list operation below tests for.
    return NoError;
}

GSErrCode HostElementClassificationSet(API_Token, const API_Guid* element, const API_Guid* item)
{
    DevHost::Host& host = TheHost();
    if (item == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    // The caller names no system; the item alone determines it, so an item that belongs to none is
    // refused.
    if (ElementOf(element) == nullptr || host.project.classifications.SystemOfItem(*item) == nullptr)
        return APIERR_NOTFOUND;
    host.project.classifications.SetItemOfElement(*element, *item);
    return NoError;
}

GSErrCode HostElementClassificationRemove(API_Token, const API_Guid* element, const API_Guid* item)
{
    DevHost::Host& host = TheHost();
    if (item == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    if (ElementOf(element) == nullptr)
        return APIERR_NOTFOUND;
    // Removing the null item succeeds and changes nothing, but only after the undo step and the
    // element were checked, so an unknown element still answers APIERR_NOTFOUND.
    if (*item == APINULLGuid)
        return NoError;
    if (host.project.classifications.SystemOfItem(*item) == nullptr)
        return APIERR_NOTFOUND;
    host.project.classifications.RemoveItemOfElement(*element, *item);
    return NoError;
}

// The element's items, each with its system, in the order of the project's systems.
GSErrCode HostElementClassificationList(API_Token, const API_Guid* element, GS::Array<API_ClassificationPair>* pairs)
{
    const HostModel::ClassificationStore& store = TheHost().project.classifications;
    if (pairs == nullptr)
        return APIERR_BADPARS;
    if (ElementOf(element) == nullptr)
        return APIERR_NOTFOUND;
    // Cleared only after the checks, so a refused call leaves the caller's array alone.
    pairs->Clear();
    // Systems without an item for the element are skipped: with three systems and items in two,
    // two pairs come back. An unclassified element gives an empty array and NoError.
    for (const HostModel::ClassificationSystem& system : store.Systems())
        if (const API_Guid item = store.ItemOfElement(*element, system.guid); item != APINULLGuid)
            pairs->Push(API_ClassificationPair{system.guid, item});
    return NoError;
}

}  // namespace HostImplementation

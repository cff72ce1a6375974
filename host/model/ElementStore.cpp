/*
 * Holds the elements in a row of places, with a parallel stamp for each place (0 marks an empty
 * one), index_ leading from identifier to position and hosted_ from owner to what it hosts.
 * Removing or moving an element leaves an empty place that is closed up later, so positions and
 * references may not outlast the next change. Between BeginRecording and EndRecording or RollBack,
 * the changing methods first save what they are about to touch, and Restore undoes the step from
 * that. AllForChange cannot follow its caller's changes, so it has the recording hold the whole
 * earlier state instead.
 */
#include "model/ElementStore.hpp"

#include "GSRoot/Guid.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace HostModel {

// The caller may change what it gets, so the element is copied into an open recording first. The
// const overload makes no such copy and is the one for mere reading.
Element* ElementStore::Find(const API_Guid& guid)
{
    const std::size_t position = index_.Find(guid);
    if (position == ElementIndex::kNone)
        return nullptr;
    Element& element = elements_[position];
    Keep(element);
    return &element;
}

const Element* ElementStore::Find(const API_Guid& guid) const
{
    const std::size_t position = index_.Find(guid);
    return position == ElementIndex::kNone ? nullptr : &elements_[position];
}

// Enters the element in its owner's list; one without an owner is not listed. KeepHosted must run
// before the list changes, or a rollback would bring back the changed list.
void ElementStore::Host(const Element& element)
{
    const API_Guid owner = OwnerOf(element.record);
    if (owner != APINULLGuid) {
        KeepHosted(owner);
        hosted_[owner].push_back(element.record.header.guid);
    }
}

// Sub-elements in the memo become elements of their own, placed right after their owner. With 5
// places in use, an element with two parts goes to position 5 and its parts to 6 and 7.
// WithPartsInMemo does the reverse.
Element& ElementStore::Add(Element element)
{
    std::vector<API_Element> parts = std::move(element.memo.subElements);
    element.memo.subElements.clear();
    const API_Guid owner = element.record.header.guid;
    const std::size_t position = elements_.size();
    if (Recording* recording = ChangeByChange())
        recording->atEnd.insert(owner);
    index_.Set(owner, position);
    Host(element);
    NoteSection(element);
    elements_.push_back(std::move(element));
    stamps_.push_back(nextStamp_++);
    for (API_Element& record : parts) {
        Element part;
        part.record = record;
        // A part that already has an identifier keeps it. A new one must be made before the part
        // is indexed and hosted, since both go by it.
        if (part.record.header.guid == APINULLGuid)
            part.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        part.record.subElement.owner = owner;
        // Read through the position each time, because push_back may move the elements and leave
        // an earlier reference dangling.
        part.database = elements_[position].database;
        if (Recording* recording = ChangeByChange())
            recording->atEnd.insert(part.record.header.guid);
        index_.Set(part.record.header.guid, elements_.size());
        Host(part);
        NoteSection(part);
        elements_.push_back(std::move(part));
        stamps_.push_back(nextStamp_++);
    }
    return elements_[position];
}

// Works out the full set to remove before changing anything, then empties the places. The result
// counts hosted and section elements too, so it can exceed the number asked for. Unknown and
// repeated identifiers are ignored.
std::size_t ElementStore::Remove(const std::vector<API_Guid>& guids)
{
    std::unordered_set<API_Guid> removed;
    std::vector<API_Guid> pending;
    for (const API_Guid& guid : guids)
        if (Contains(guid) && removed.insert(guid).second)
            pending.push_back(guid);
    // What an element hosts goes with it, and what that hosts in turn.
    while (!pending.empty()) {
        const API_Guid guid = pending.back();
        pending.pop_back();
        if (const auto found = hosted_.find(guid); found != hosted_.end())
            for (const API_Guid& hosted : found->second)
                if (Contains(hosted) && removed.insert(hosted).second)
                    pending.push_back(hosted);
    }
    if (removed.empty())
        return 0;
    // Section elements show model elements; they go when what they show goes. They are looked
    // at in creation order, so that one showing a section element that goes goes too.
    if (!sectionsKnown_) {
        for (const Element& element : All())
            if (element.record.header.typeID == API_SectElemID)
                sections_.insert(element.record.header.guid);
        sectionsKnown_ = true;
    }
    if (!sections_.empty()) {
        std::vector<std::size_t> positions;
        // The set may name elements that are no longer stored, such as one whose adding was rolled
        // back; those are passed over.
        for (const API_Guid& guid : sections_)
            if (const std::size_t position = index_.Find(guid); position != ElementIndex::kNone)
                positions.push_back(position);
        std::sort(positions.begin(), positions.end());
        for (const std::size_t position : positions) {
            const Element& element = elements_[position];
            // The set grows during the loop: if a wall goes, section element A showing it at
            // position 4 is added, and then B at position 7 showing A is found as well.
            if (element.record.header.typeID == API_SectElemID && removed.count(element.record.sectElem.parentGuid) != 0)
                removed.insert(element.record.header.guid);
        }
    }

    // Done while the elements are still in their places, because TakeOut copies the element and
    // its stamp from there.
    if (ChangeByChange() != nullptr)
        for (const API_Guid& guid : removed)
            TakeOut(guid, index_.Find(guid));
    // Hosting lists are mended while the records can still be read for their owners. An owner that
    // goes too needs no mending, as its whole list is erased.
    for (const API_Guid& guid : removed) {
        const Element& element = elements_[index_.Find(guid)];
        const API_Guid owner = OwnerOf(element.record);
        if (owner != APINULLGuid && removed.count(owner) == 0)
            if (const auto found = hosted_.find(owner); found != hosted_.end()) {
                KeepHosted(owner);
                auto& list = found->second;
                list.erase(std::remove(list.begin(), list.end(), guid), list.end());
            }
        KeepHosted(guid);
        hosted_.erase(guid);
    }
    // The position has to be looked up before the index entry is erased.
    for (const API_Guid& guid : removed) {
        EmptyPlace(index_.Find(guid));
        index_.Erase(guid);
        sections_.erase(guid);
    }
    CloseUpWhenSparse();
    // These three need no saving here, since BeginRecording has already copied them whole.
    groups.Forget(removed);
    relations.Forget(removed);
    solidLinks.Forget(removed);
    return removed.size();
}

bool ElementStore::Remove(const API_Guid& guid)
{
    return Remove(std::vector<API_Guid>{guid}) != 0;
}

// The element gets a new place and a new stamp, while hosted_ stays as it is because it goes by
// identifier. An unknown identifier does nothing.
void ElementStore::MoveToEnd(const API_Guid& guid)
{
    const std::size_t found = index_.Find(guid);
    if (found == ElementIndex::kNone)
        return;
    // For a rollback the move is a removal followed by an addition: the copy at the end is dropped
    // and the kept one returns to its old place.
    if (Recording* recording = ChangeByChange()) {
        TakeOut(guid, found);
        recording->atEnd.insert(guid);
    }
    Element moved = std::move(elements_[found]);
    EmptyPlace(found);
    index_.Set(guid, elements_.size());
    elements_.push_back(std::move(moved));
    stamps_.push_back(nextStamp_++);
    CloseUpWhenSparse();
}

// The new record must carry the same identifier, because neither index_ nor the hosting lists are
// updated for another. The element moves between hosting lists only when its owner changes, and
// then goes to the end of the new list.
void ElementStore::ReplaceRecord(Element& element, const API_Element& record)
{
    const API_Guid before = OwnerOf(element.record);
    const API_Guid after = OwnerOf(record);
    const API_Guid guid = element.record.header.guid;
    Keep(element);
    element.record = record;
    if (before == after)
        return;
    // No list is kept under the null identifier, so nothing is found here for an element that had
    // no owner.
    if (const auto found = hosted_.find(before); found != hosted_.end()) {
        KeepHosted(before);
        auto& list = found->second;
        list.erase(std::remove(list.begin(), list.end(), guid), list.end());
    }
    if (after != APINULLGuid) {
        KeepHosted(after);
        hosted_[after].push_back(guid);
    }
}

// The reference looks into hosted_, so a caller that adds or removes elements while walking the
// list must copy it first. An owner without a list gets a shared empty one.
const std::vector<API_Guid>& ElementStore::HostedBy(const API_Guid& owner) const
{
    static const std::vector<API_Guid> none;
    const auto found = hosted_.find(owner);
    return found == hosted_.end() ? none : found->second;
}

// The pointers look into elements_ and last only until elements are next added, moved or removed.
// Hosted elements that are not sub-elements are left out.
std::vector<const API_Element*> ElementStore::PartRecordsOf(const API_Guid& owner) const
{
    std::vector<const API_Element*> parts;
    for (const API_Guid& guid : HostedBy(owner))
        if (const Element* hosted = Find(guid); hosted != nullptr && IsSubElementType(hosted->record.header.typeID))
            parts.push_back(&hosted->record);
    return parts;
}

Element ElementStore::WithPartsInMemo(const Element& element) const
{
    Element copy = element;
    for (const API_Element* part : PartRecordsOf(element.record.header.guid))
        copy.memo.subElements.push_back(*part);
    return copy;
}

// A sub-element has no form of its own, as it is written within its owner's memo. An element
// without parts is written directly, which spares copying it.
std::optional<nlohmann::ordered_json> ElementStore::FileFormOf(const Element& element) const
{
    if (IsSubElementType(element.record.header.typeID))
        return std::nullopt;
    if (PartRecordsOf(element.record.header.guid).empty())
        return ElementToJson(element);
    return ElementToJson(WithPartsInMemo(element));
}

// Gives the caller free access to all elements. An open recording is first turned from single
// changes into a full copy of the earlier state: Restore undoes the step on copies, and these are
// stored. From then on ChangeByChange returns null, so nothing more is saved one by one.
ElementListing<Element> ElementStore::AllForChange()
{
    if (Recording* recording = ChangeByChange()) {
        std::vector<Element> elements = elements_;
        std::vector<std::uint64_t> stamps = stamps_;
        std::size_t emptyPlaces = emptyPlaces_;
        // Restore needs an index to work with; this copy is not stored, because RollBack builds
        // the index anew.
        ElementIndex index = index_;
        std::unordered_map<API_Guid, std::vector<API_Guid>> hosted = hosted_;
        Restore(*recording, Places{elements, stamps, emptyPlaces}, index, hosted);
        // Emptied only now, after Restore has read them.
        recording->before.clear();
        recording->atEnd.clear();
        recording->takenOut.clear();
        recording->hostedBefore.clear();
        recording->wholeElements = std::move(elements);
        recording->wholeStamps = std::move(stamps);
        recording->wholeEmptyPlaces = emptyPlaces;
        recording->wholeHosted = std::move(hosted);
    }
    // What the caller changes is not followed: which elements are section elements is found
    // out again when next needed.
    sections_.clear();
    sectionsKnown_ = false;
    return {elements_.data(), stamps_.data(), elements_.size(), Size()};
}

// AllForChange comes first so that an open recording holds the elements before they go. nextStamp_
// is not set back, so later stamps stay above any that a rollback restores.
void ElementStore::Clear()
{
    AllForChange();
    elements_.clear();
    stamps_.clear();
    emptyPlaces_ = 0;
    index_.Clear();
    hosted_.clear();
    sections_.clear();
    // An empty store is known to have no section elements, so no search is needed.
    sectionsKnown_ = true;
    groups.Clear();
    relations.Clear();
    solidLinks.Clear();
}

// Groups, relations and solid links are copied whole, while elements are copied only once they are
// touched. A recording already open is discarded, so recordings do not nest.
void ElementStore::BeginRecording()
{
    slot_.recording = std::make_unique<Recording>();
    slot_.recording->groups = groups;
    slot_.recording->relations = relations;
    slot_.recording->solidLinks = solidLinks;
}

// Tells whether the step reached any element. Asking for one through the non-const Find counts
// even if nothing was changed; an element both made and removed within the step does not.
bool ElementStore::EndRecording()
{
    const Recording* recording = slot_.recording.get();
    const bool reached = recording != nullptr && (!recording->before.empty() || !recording->atEnd.empty() ||
                                                  !recording->takenOut.empty() || recording->wholeElements.has_value());
    slot_.recording.reset();
    return reached;
}

// Brings back the state at BeginRecording and closes the recording; without one it does nothing.
void ElementStore::RollBack()
{
    if (!slot_.recording)
        return;
    Recording& recording = *slot_.recording;
    if (recording.wholeElements) {
        elements_ = std::move(*recording.wholeElements);
        stamps_ = std::move(recording.wholeStamps);
        emptyPlaces_ = recording.wholeEmptyPlaces;
        hosted_ = std::move(recording.wholeHosted);
        Reindex();
        sections_.clear();
        sectionsKnown_ = false;
    } else {
        Restore(recording, Places{elements_, stamps_, emptyPlaces_}, index_, hosted_);
        // Remove dropped these from sections_, so those that are section elements are entered
        // again.
        for (const auto& [guid, stamp] : recording.takenOut)
            NoteSection(recording.before.at(guid));
    }
    groups = std::move(recording.groups);
    relations = std::move(recording.relations);
    solidLinks = std::move(recording.solidLinks);
    // Last, because recording refers to the object this destroys.
    slot_.recording.reset();
}

// The copy is made in full before this store is touched, so a failure while copying leaves it as
// it was.
ElementStore& ElementStore::operator=(const ElementStore& other)
{
    if (this != &other)
        *this = ElementStore(other);
    return *this;
}

// An open recording is not taken along. The count of empty places is zeroed in the other store
// because its elements are gone.
ElementStore::ElementStore(ElementStore&& other) noexcept
    : groups(std::move(other.groups)),
      relations(std::move(other.relations)),
      solidLinks(std::move(other.solidLinks)),
      elements_(std::move(other.elements_)),
      stamps_(std::move(other.stamps_)),
      emptyPlaces_(std::exchange(other.emptyPlaces_, 0)),
      nextStamp_(other.nextStamp_),
      index_(std::move(other.index_)),
      hosted_(std::move(other.hosted_)),
      sections_(std::move(other.sections_)),
      sectionsKnown_(other.sectionsKnown_)
{
}

// AllForChange lets an open recording keep this store's earlier elements, so that the assignment
// can itself be rolled back.
ElementStore& ElementStore::operator=(ElementStore&& other)
{
    if (this == &other)
        return *this;
    AllForChange();
    elements_ = std::move(other.elements_);
    stamps_ = std::move(other.stamps_);
    emptyPlaces_ = std::exchange(other.emptyPlaces_, 0);
    // The larger value keeps new stamps above both the stamps taken over and those a rollback may
    // restore. With 40 here and 12 there it stays 40; going on from 12 would put stamps out of
    // order after a rollback.
    nextStamp_ = std::max(nextStamp_, other.nextStamp_);
    index_ = std::move(other.index_);
    hosted_ = std::move(other.hosted_);
    sections_ = std::move(other.sections_);
    sectionsKnown_ = other.sectionsKnown_;
    groups = std::move(other.groups);
    relations = std::move(other.relations);
    solidLinks = std::move(other.solidLinks);
    return *this;
}

// Null both without a recording and once the recording holds a full copy, so the saving methods
// need only this one test.
ElementStore::Recording* ElementStore::ChangeByChange() const
{
    Recording* recording = slot_.recording.get();
    return recording != nullptr && !recording->wholeElements ? recording : nullptr;
}

// Only the first copy counts, since try_emplace leaves an existing one alone. Elements in atEnd
// are skipped because a rollback drops them from the end.
void ElementStore::Keep(const Element& element)
{
    if (Recording* recording = ChangeByChange())
        if (recording->atEnd.count(element.record.header.guid) == 0)
            recording->before.try_emplace(element.record.header.guid, element);
}

void ElementStore::TakeOut(const API_Guid& guid, std::size_t position)
{
    Recording* recording = ChangeByChange();
    if (recording == nullptr)
        return;
    // An element the step made, or has already taken from its place, goes without a trace.
    if (recording->atEnd.erase(guid) != 0)
        return;
    // An earlier copy, made before the element was changed, stays in force; the stamp is what
    // later leads it back to its place.
    Keep(elements_[position]);
    recording->takenOut.emplace_back(guid, stamps_[position]);
}

// An empty optional notes that the owner had no list, so that Restore erases the list and does not
// leave an empty one behind.
void ElementStore::KeepHosted(const API_Guid& owner)
{
    if (Recording* recording = ChangeByChange())
        if (recording->hostedBefore.count(owner) == 0) {
            const auto found = hosted_.find(owner);
            recording->hostedBefore.emplace(owner, found == hosted_.end() ? std::nullopt : std::optional(found->second));
        }
}

// Undoes the step on whatever it is handed: the store's own members for RollBack, copies for
// AllForChange. The recording is only read. First the end is trimmed, then elements taken out are
// put back, and last the earlier contents and hosting lists are restored.
void ElementStore::Restore(const Recording& recording, Places places, ElementIndex& index,
                           std::unordered_map<API_Guid, std::vector<API_Guid>>& hosted)
{
    std::vector<Element>& elements = places.elements;
    std::vector<std::uint64_t>& stamps = places.stamps;
    // What the step made or moved follows everything else, as do the empty places after it.
    std::size_t atEnd = recording.atEnd.size();
    while (!elements.empty()) {
        if (stamps.back() == 0) {
            --places.empty;
        } else if (atEnd > 0 && recording.atEnd.count(elements.back().record.header.guid) != 0) {
            index.Erase(elements.back().record.header.guid);
            --atEnd;
        } else {
            break;
        }
        elements.pop_back();
        stamps.pop_back();
    }
    // When nothing was taken out, trimming the end is enough: the other elements kept their
    // positions and the index still holds.
    if (atEnd > 0 || !recording.takenOut.empty()) {
        // Each element taken out goes back among the others by the stamp of the place it left.
        std::vector<std::pair<std::uint64_t, const Element*>> back;
        back.reserve(recording.takenOut.size());
        for (const auto& [guid, stamp] : recording.takenOut)
            back.emplace_back(stamp, &recording.before.at(guid));
        std::sort(back.begin(), back.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Element> restored;
        std::vector<std::uint64_t> restoredStamps;
        restored.reserve(elements.size() - places.empty + back.size());
        restoredStamps.reserve(restored.capacity());
        auto next = back.begin();
        // Merges by stamp, which relies on stamps rising along the places. With 3, 7 and 9 still
        // there and 5 taken out, 5 is put back just before 7.
        const auto putBackUntil = [&](std::uint64_t stamp) {
            for (; next != back.end() && next->first < stamp; ++next) {
                restored.push_back(*next->second);
                restoredStamps.push_back(next->first);
            }
        };
        for (std::size_t at = 0; at < elements.size(); ++at) {
            if (stamps[at] == 0 || recording.atEnd.count(elements[at].record.header.guid) != 0)
                continue;
            putBackUntil(stamps[at]);
            restored.push_back(std::move(elements[at]));
            restoredStamps.push_back(stamps[at]);
        }
        // Puts back what stood after the last remaining element.
        putBackUntil(std::numeric_limits<std::uint64_t>::max());
        elements = std::move(restored);
        stamps = std::move(restoredStamps);
        places.empty = 0;
        // Putting elements back shifts the positions of others, so the index is built anew.
        index.Clear();
        index.Reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            index.Set(elements[i].record.header.guid, i);
    }
    // Elements that stayed in place but were changed get their earlier contents here.
    for (const auto& [guid, element] : recording.before)
        if (const std::size_t found = index.Find(guid); found != ElementIndex::kNone)
            elements[found] = element;
    for (const auto& [owner, list] : recording.hostedBefore) {
        if (list)
            hosted[owner] = *list;
        else
            hosted.erase(owner);
    }
}

// Leaving the place empty keeps the positions of all other elements valid. The index is not
// touched, so the caller must erase or reset the entry.
void ElementStore::EmptyPlace(std::size_t position)
{
    elements_[position] = Element{};
    stamps_[position] = 0;
    ++emptyPlaces_;
}

// Waiting until the empty places outnumber Size() spares a single removal from shifting and
// reindexing a large store.
void ElementStore::CloseUpWhenSparse()
{
    if (emptyPlaces_ > Size())
        CloseUp();
}

// Slides the elements forward over the empty places in their old order, so stamps 3, 0, 7, 0, 9
// become 3, 7, 9. Since kept never passes at, no element is overwritten before it is read.
// Positions change, so references into elements_ no longer hold afterwards.
void ElementStore::CloseUp()
{
    if (emptyPlaces_ == 0)
        return;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < elements_.size(); ++at) {
        if (stamps_[at] == 0)
            continue;
        if (kept != at) {
            elements_[kept] = std::move(elements_[at]);
            stamps_[kept] = stamps_[at];
        }
        ++kept;
    }
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(kept), elements_.end());
    stamps_.resize(kept);
    emptyPlaces_ = 0;
    Reindex();
}

// While sectionsKnown_ is false nothing is noted, because the search in Remove will find the
// element anyway.
void ElementStore::NoteSection(const Element& element)
{
    if (sectionsKnown_ && element.record.header.typeID == API_SectElemID)
        sections_.insert(element.record.header.guid);
}

// Empty places are skipped, or their blank records would be indexed as elements.
void ElementStore::Reindex()
{
    index_.Clear();
    index_.Reserve(Size());
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (stamps_[i] != 0)
            index_.Set(elements_[i].record.header.guid, i);
}

}  // namespace HostModel

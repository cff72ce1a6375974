// The host's stores that find their entries through indexes: attributes by name and identifier,
// solid links by their elements, classification systems and items by identifier, elements by
// identifier. Whatever is added, renamed, removed or copied, a look-up finds
// what a walk over the entries would, and the entries keep their order.

#include "model/Attributes.hpp"
#include "model/Classifications.hpp"
#include "model/ElementStore.hpp"
#include "model/SolidLinks.hpp"

#include "Records/ElementEditing.hpp"

#include "GSRoot/Guid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Changes the host's stores directly, without a running host, and checks their look-ups against
// results the tests work out on their own. Where order matters, a test keeps or builds a plain
// list of what should be left and compares the whole store with it. Each test also copies a store
// and checks the copy, since an index that still led into the original would go unnoticed
// otherwise. Attributes, solid links, classifications and elements have one test each.
HostModel::Attribute Layer(const std::string& name)
{
    HostModel::Attribute layer;
    ZeroFill(layer.record);
    layer.record.header.typeID = API_LayerID;
    layer.name = name;
    return layer;
}

// Gives the names in the order the store lists its layers, so that a position in the result can be
// compared with an index.
std::vector<std::string> LayerNames(const HostModel::AttributeStore& attributes)
{
    std::vector<std::string> names;
    for (const HostModel::Attribute* layer : attributes.OfType(API_LayerID))
        names.push_back(layer->name);
    return names;
}

TEST(HostStoreLookupsTest, AttributesAreFoundByNameAndIdentifierThroughChanges)
{
    HostModel::AttributeStore attributes;
    std::vector<API_Guid> guids;
    // Indexes start at 1, so "Layer i" gets index i + 1, while its identifier is at position i of
    // the list.
    for (int i = 0; i < 40; ++i)
        guids.push_back(attributes.Add(Layer("Layer " + std::to_string(i))).record.header.guid);
    attributes.Add(Layer("Layer 5"));  // a name given twice: the lower index is found
    // Index 8 is "Layer 7", whose identifier is guids[7].
    HostModel::Attribute* renamed = attributes.Find(API_LayerID, 8);
    // Changes a copy and hands it over whole, so the store still has the old name at hand when it
    // replaces the entry. Index and identifier stay the same.
    HostModel::Attribute changed = *renamed;
    changed.name = "Renamed";
    attributes.Replace(*renamed, changed);
    // Index 13 is "Layer 12". The second removal must report that nothing was there.
    EXPECT_TRUE(attributes.Remove(API_LayerID, 13));
    EXPECT_FALSE(attributes.Remove(API_LayerID, 13));

    HostModel::AttributeStore copy = attributes;
    // Index 2 is "Layer 1"; the original must still find it afterwards.
    copy.Remove(API_LayerID, 2);  // the copy is apart
    for (const HostModel::AttributeStore* store : {&attributes, &copy}) {
        // Two layers have this name, at index 6 and at index 41.
        EXPECT_EQ(store->FindByName(API_LayerID, "Layer 5")->record.header.index, 6);
        EXPECT_EQ(store->FindByName(API_LayerID, "Layer 6")->record.header.guid, guids[6]);
        EXPECT_EQ(store->FindByName(API_LayerID, "Renamed")->record.header.guid, guids[7]);
        EXPECT_EQ(store->FindByName(API_LayerID, "Layer 7"), nullptr) << "renamed";
        EXPECT_EQ(store->FindByName(API_LayerID, "Layer 12"), nullptr) << "removed";
        EXPECT_EQ(store->FindByGuid(guids[12]), nullptr) << "removed";
        EXPECT_EQ(store->FindByGuid(guids[39])->name, "Layer 39");
        EXPECT_EQ(store->FindByName(API_LinetypeID, "Layer 3"), nullptr) << "names are per type";
    }
    EXPECT_EQ(attributes.FindByName(API_LayerID, "Layer 1")->record.header.index, 2);
    EXPECT_EQ(copy.FindByName(API_LayerID, "Layer 1"), nullptr);
    // 40 layers and the duplicate, less the removed one.
    EXPECT_EQ(attributes.Count(API_LayerID), 40u);
    EXPECT_EQ(LayerNames(attributes)[7], "Renamed");
    // Position 12 held index 13; with that gone, index 14 has moved up, which is "Layer 13".
    EXPECT_EQ(LayerNames(attributes)[12], "Layer 13") << "in index order, the removed one gone";
    // The highest index is 41. The gap at 13 is not filled again, so a removed index does not come
    // back for another layer.
    EXPECT_EQ(attributes.Add(Layer("Next")).record.header.index, 42) << "one above the highest";

    // A removed duplicate leaves the other findable.
    EXPECT_TRUE(attributes.Remove(API_LayerID, 6));
    EXPECT_EQ(attributes.FindByName(API_LayerID, "Layer 5")->record.header.index, 41);
}

API_Guid NewGuid()
{
    return GSGuid2APIGuid(GS::Guid::Generate());
}

TEST(HostStoreLookupsTest, SolidLinksKeepTheirOrderThroughRemovals)
{
    HostModel::SolidLinks links;
    std::vector<API_Guid> targets;
    std::vector<API_Guid> operators;
    for (int i = 0; i < 6; ++i) {
        targets.push_back(NewGuid());
        operators.push_back(NewGuid());
    }
    // Every target with every operator, target by target.
    for (const API_Guid& target : targets)
        for (const API_Guid& operatorElement : operators)
            links.Add({target, operatorElement, APISolid_Subtraction, 0});
    // A scattered third of them go, and most of one target's, last first.
    std::vector<std::pair<std::size_t, std::size_t>> removed;
    // 7t + 3o leaves the same remainder by 3 as t does, so targets 0 and 3 lose all six operators.
    // Target 2 also loses operators 0 to 4 and target 4 loses 0 to 2: 20 of the 36 links go and 16
    // stay.
    for (std::size_t t = 0; t < targets.size(); ++t)
        for (std::size_t o = 0; o < operators.size(); ++o)
            if ((t * 7 + o * 3) % 3 == 0 || (t == 2 && o < 5) || (t == 4 && o < 3))
                removed.emplace_back(t, o);
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        EXPECT_TRUE(links.Remove(targets[it->first], operators[it->second]));
    // The first removed pair is target 0 with operator 0. It must be reported as missing before it
    // is added again below.
    EXPECT_FALSE(links.Remove(targets[removed[0].first], operators[removed[0].second]));
    links.Add({targets[0], operators[0], APISolid_Addition, 1});  // back, at the end

    const auto isRemoved = [&](std::size_t t, std::size_t o) {
        return std::find(removed.begin(), removed.end(), std::make_pair(t, o)) != removed.end();
    };
    HostModel::SolidLinks copy = links;
    for (const HostModel::SolidLinks* store : {&links, &copy}) {
        std::vector<std::pair<API_Guid, API_Guid>> expected;
        for (std::size_t t = 0; t < targets.size(); ++t)
            for (std::size_t o = 0; o < operators.size(); ++o)
                if (!isRemoved(t, o))
                    expected.emplace_back(targets[t], operators[o]);
        // The link made again still counts as removed in the list, so the loops skip it and it has
        // to be added by hand, at the end where the store should have it.
        expected.emplace_back(targets[0], operators[0]);
        std::vector<std::pair<API_Guid, API_Guid>> all;
        for (const HostModel::SolidLink& link : store->All())
            all.emplace_back(link.target, link.operatorElement);
        EXPECT_EQ(all, expected);

        // Only operator 5 is left for this target.
        std::vector<API_Guid> ofTarget2;
        for (std::size_t o = 0; o < operators.size(); ++o)
            if (!isRemoved(2, o))
                ofTarget2.push_back(operators[o]);
        EXPECT_EQ(store->OperatorsOf(targets[2]), ofTarget2);
        // Operator 0 is left with targets 1 and 5, followed by target 0, whose link was added
        // last.
        EXPECT_EQ(store->TargetsOf(operators[0]).back(), targets[0]) << "the link made again comes last";
        EXPECT_EQ(store->Find(targets[0], operators[0])->operation, APISolid_Addition);
        // The second removed pair is target 0 with operator 1, which was not added again, unlike
        // the first.
        EXPECT_EQ(store->Find(targets[removed[1].first], operators[removed[1].second]), nullptr);
    }

    // Links of elements that go, go with them.
    links.Forget({operators[5]});
    for (const HostModel::SolidLink& link : links.All())
        EXPECT_NE(link.operatorElement, operators[5]);
    EXPECT_TRUE(links.TargetsOf(operators[5]).empty());
    EXPECT_FALSE(links.OperatorsOf(targets[1]).empty());
}

// Writes siblings with a space between them and children in brackets after their parent, calling
// itself for each level. A with the child A1, followed by B, gives "A(A1) B".
std::string TreeText(const HostModel::ClassificationItems& items)
{
    std::string text;
    for (const HostModel::ClassificationItem& item : items)
        text += (text.empty() ? "" : " ") + item.id + (item.children.empty() ? "" : "(" + TreeText(item.children) + ")");
    return text;
}

// A copy's indexes lead into the copy's own trees: what is added, removed or classified in one
// store leaves the other as it was.
TEST(HostStoreLookupsTest, ClassificationCopiesFindTheirOwnItems)
{
    HostModel::ClassificationStore store;
    HostModel::ClassificationSystem made;
    made.guid = NewGuid();
    made.name = "System";
    made.version = "1";
    HostModel::ClassificationSystem& system = store.AddSystem(made);
    // Returns the identifier and not the item, because identifiers mean the same in every copy
    // while a reference would lead into one store only.
    const auto add = [&](HostModel::ClassificationStore& in, HostModel::ClassificationItems& siblings, const std::string& id,
                         HostModel::ClassificationItems::iterator before) {
        // Looks the system up in the store given. Using the outer reference would hand the
        // original's system to a copy.
        HostModel::ClassificationSystem& owner = *in.FindSystem(system.guid);
        return in.AddItem(owner, siblings, before, {NewGuid(), id, "", "", {}}).guid;
    };
    const API_Guid a = add(store, system.items, "A", system.items.end());
    const API_Guid c = add(store, system.items, "C", system.items.end());
    // Inserted before C although created after it, so the order is A B C and differs from the
    // order of creation.
    const API_Guid b = add(store, system.items, "B", store.FindItem(c).at);
    const API_Guid a1 = add(store, store.FindItem(a).Item().children, "A1", store.FindItem(a).Item().children.end());
    const API_Guid element = NewGuid();
    // The element is classified with the child and not with A itself, so removing A later has to
    // reach it through the subtree.
    store.SetItemOfElement(element, a1);

    HostModel::ClassificationStore copy = store;
    HostModel::ClassificationStore assigned;
    // Copy construction and copy assignment are separate operations and both have to give indexes
    // of their own, so both are tried.
    assigned = copy;
    EXPECT_TRUE(copy.RemoveItem(a));
    // The position comes from the copy's own look-up; an iterator from the original would not
    // belong to the list it is inserted into.
    add(copy, copy.FindSystem(system.guid)->items, "D", copy.FindItem(b).at);

    EXPECT_EQ(TreeText(copy.FindSystem(system.guid)->items), "D B C");
    EXPECT_EQ(copy.FindItem(a1).system, nullptr) << "the subtree went with its item";
    EXPECT_EQ(copy.ItemOfElement(element, system.guid), APINULLGuid);
    EXPECT_FALSE(copy.HasItemId(*copy.FindSystem(system.guid), "A1"));
    for (HostModel::ClassificationStore* kept : {&store, &assigned}) {
        EXPECT_EQ(TreeText(kept->FindSystem(system.guid)->items), "A(A1) B C");
        EXPECT_EQ(kept->FindItem(a1).Item().id, "A1");
        // Compares addresses: the system reached through the item must be the one in this very
        // store, not an equal one in the store it was copied from.
        EXPECT_EQ(kept->FindItem(a1).system, kept->FindSystem(system.guid));
        EXPECT_EQ(kept->ItemOfElement(element, system.guid), a1);
        EXPECT_TRUE(kept->HasItemId(*kept->FindSystem(system.guid), "A1"));
        EXPECT_FALSE(kept->HasItemId(*kept->FindSystem(system.guid), "D"));
        EXPECT_NE(kept->FindSystemNamed("System", "1"), nullptr);
    }
    // Uses the identifier of the record the system was made from. The reference obtained from the
    // store must not be used after this.
    EXPECT_TRUE(store.RemoveSystem(made.guid));
    EXPECT_EQ(store.FindSystemNamed("System", "1"), nullptr);
    // The assigned store still finds its item after the store it stems from has lost the whole
    // system.
    EXPECT_EQ(assigned.FindItem(b).Item().id, "B");
}

// The second argument is stored according to the type: as the parent of a section element or the
// owner of an object. Other types ignore it.
HostModel::Element StoreElement(API_ElemTypeID type, const API_Guid& shows = APINULLGuid)
{
    HostModel::Element element;
    ZeroFill(element.record);
    element.record.header.typeID = type;
    element.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
    if (type == API_SectElemID)
        element.record.sectElem.parentGuid = shows;
    if (type == API_ObjectID)
        element.record.object.owner = shows;
    return element;
}

// Elements removed one by one leave empty places that are closed up along the way: through it
// all the store lists the rest in creation order, finds each by identifier and counts them; a
// removed element takes what it hosts and the section elements that show it (and those showing
// them) along.
TEST(HostStoreLookupsTest, ElementsRemovedOneByOneLeaveTheRestListedInOrder)
{
    HostModel::ElementStore store;
    std::vector<API_Guid> expected;
    // Records the identifier in the same step as the addition, so the list of expected elements
    // keeps the order of creation.
    const auto add = [&](HostModel::Element element) { expected.push_back(store.Add(std::move(element)).record.header.guid); };
    // Every third element is a wall, so position 3 is a wall and position 20, used further down,
    // is a text.
    for (int i = 0; i < 30; ++i)
        add(StoreElement(i % 3 == 0 ? API_WallID : API_TextID));
    const API_Guid wall = expected[3];
    // Starts a chain: the wall hosts this object, a section element shows the object and another
    // shows that section element. Removing the wall must follow it to the end.
    add(StoreElement(API_ObjectID, wall));
    const API_Guid object = expected.back();
    add(StoreElement(API_SectElemID, object));
    const API_Guid sectionOfObject = expected.back();
    add(StoreElement(API_SectElemID, sectionOfObject));  // shows the section element before it
    const API_Guid sectionOfSection = expected.back();
    const API_Guid shownText = expected[20];
    add(StoreElement(API_SectElemID, shownText));
    const API_Guid sectionOfText = expected.back();
    // Elements behind the chain, which have to move up when it goes. The store now holds 44.
    for (int i = 0; i < 10; ++i)
        add(StoreElement(API_TextID));

    const auto expectListed = [&](const HostModel::ElementStore& listed, const char* when) {
        SCOPED_TRACE(when);
        std::vector<API_Guid> guids;
        for (const HostModel::Element& element : listed.All())
            guids.push_back(element.record.header.guid);
        ASSERT_EQ(guids, expected);
        ASSERT_EQ(listed.Size(), expected.size());
        ASSERT_EQ(listed.All().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const HostModel::Element* found = listed.Find(expected[i]);
            ASSERT_TRUE(found != nullptr && found->record.header.guid == expected[i]) << i;
            // The list and the look-up must lead to the same object in memory, not to two with the
            // same identifier.
            ASSERT_EQ(&listed.All()[i], found) << i;
        }
        if (!expected.empty()) {
            ASSERT_EQ(&listed.All().back(), listed.Find(expected.back()));
        }
    };
    // Applies a removal to the expected list. An identifier that is not in it means the test
    // itself has lost track, so that fails as well.
    const auto forget = [&](const API_Guid& guid) {
        const auto found = std::find(expected.begin(), expected.end(), guid);
        ASSERT_NE(found, expected.end());
        expected.erase(found);
    };

    EXPECT_EQ(store.Remove(std::vector<API_Guid>{wall}), 4u) << "the wall, its object and the two section elements";
    for (const API_Guid& gone : {wall, object, sectionOfObject, sectionOfSection})
        forget(gone);
    expectListed(store, "a wall with what it hosts removed");
    EXPECT_TRUE(store.HostedBy(wall).empty());

    store.MoveToEnd(expected[5]);
    // Added at the end before the old place is erased, because afterwards position 5 would hold
    // another element.
    expected.push_back(expected[5]);
    expected.erase(expected.begin() + 5);
    expectListed(store, "an element moved to the end");

    // Every other element from the front: more places empty than elements left on the way.
    std::vector<API_Guid> removals;
    // 40 elements are expected at this point. Of the 20 at even positions the section of the text
    // is left out, since removing it on its own would change the counts below.
    for (std::size_t i = 0; i < expected.size(); i += 2)
        if (expected[i] != sectionOfText)  // it goes with its text
            removals.push_back(expected[i]);
    // Makes sure that the text really is among the removals; otherwise the case with two elements
    // going at once would not be tested.
    ASSERT_NE(std::find(removals.begin(), removals.end(), shownText), removals.end());
    for (const API_Guid& guid : removals) {
        const bool showsText = guid == shownText;
        // The identifier is given twice but counts once. The text gives 2 because its section
        // element goes along.
        EXPECT_EQ(store.Remove(std::vector<API_Guid>{guid, guid}), showsText ? 2u : 1u);
        forget(guid);
        if (showsText)
            forget(sectionOfText);
        EXPECT_FALSE(store.Contains(guid));
        EXPECT_FALSE(store.Remove(guid)) << "removed once";
        expectListed(store, "after a removal");
        // Copied after every removal, so that a copy is checked at each stage of the store and not
        // only at the end.
        const HostModel::ElementStore copy = store;
        expectListed(copy, "a copy");
    }
    EXPECT_EQ(std::count(expected.begin(), expected.end(), sectionOfText), 0) << "went with the text it shows";
    // Adding and moving must still work after so many removals, with the new element behind the
    // rest.
    add(StoreElement(API_TextID));
    store.MoveToEnd(expected.front());
    expected.push_back(expected.front());
    expected.erase(expected.begin());
    expectListed(store, "added and moved after the removals");
}

}  // namespace

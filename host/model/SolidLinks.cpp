/*
 * Keeps links in a flat list and finds them through two indexes of list positions, one by target
 * and one by operator. Add enters a position in both, Remove and Forget mark a place as removed,
 * and Reindex closes the gaps and rebuilds both indexes. A caller has to look with Find before
 * Add, since Add does not refuse a second link for a pair. The JSON reader fills a separate
 * SolidLinks and hands it over once the whole list has passed.
 */
#include "model/SolidLinks.hpp"

#include "Records/ElementEditing.hpp"

#include "GSRoot/Guid.hpp"

#include <algorithm>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// The first character sits in the highest byte, so the shifts run 24, 16, 8, 0: 0x53535542 gives
// "SSUB". SolidLinksFromJson packs the text in the same order.
std::string CodeText(GSType code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

}  // namespace

bool IsSolidOperation(GSType operation)
{
    for (GSType known : {APISolid_Subtraction, APISolid_SubtractionUpwards, APISolid_SubtractionDownwards, APISolid_Intersection,
                         APISolid_Addition})
        if (operation == known)
            return true;
    return false;
}

// The answer points into links_, so do not hold it across Add, Remove, Forget or Clear, which can
// move or drop the entries.
const SolidLink* SolidLinks::Find(const API_Guid& target, const API_Guid& operatorElement) const
{
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end())
        return nullptr;
    for (std::size_t index : found->second)
        if (links_[index].operatorElement == operatorElement)
            return &links_[index];
    return nullptr;
}

void SolidLinks::Add(const SolidLink& link)
{
    // Both indexes take the size before the push, which is the place the link is about to get.
    // removed_ grows along to stay parallel to links_.
    byTarget_[link.target].push_back(links_.size());
    byOperator_[link.operatorElement].push_back(links_.size());
    links_.push_back(link);
    removed_.push_back(false);
}

bool SolidLinks::Remove(const API_Guid& target, const API_Guid& operatorElement)
{
    const auto ofTarget = byTarget_.find(target);
    if (ofTarget == byTarget_.end())
        return false;
    std::vector<std::size_t>& targetLinks = ofTarget->second;
    const auto found = std::find_if(targetLinks.begin(), targetLinks.end(),
                                    [&](std::size_t at) { return links_[at].operatorElement == operatorElement; });
    if (found == targetLinks.end())
        return false;
    const std::size_t at = *found;
    targetLinks.erase(found);
    if (targetLinks.empty())
        byTarget_.erase(ofTarget);
    // A missing entry needs no check: Add enters a link in both indexes, so one found by its
    // target is also listed under its operator.
    const auto ofOperator = byOperator_.find(operatorElement);
    std::vector<std::size_t>& operatorLinks = ofOperator->second;
    operatorLinks.erase(std::find(operatorLinks.begin(), operatorLinks.end(), at));
    if (operatorLinks.empty())
        byOperator_.erase(ofOperator);
    removed_[at] = true;
    // Compacts once more than half the places are marked: with 4 links the first two removals just
    // mark (2 * 2 is not above 4), the third makes 3 * 2 = 6 and rebuilds.
    if (++removedCount_ * 2 > links_.size())
        Reindex();
    return true;
}

std::vector<SolidLink> SolidLinks::All() const
{
    std::vector<SolidLink> all;
    all.reserve(links_.size() - removedCount_);
    for (std::size_t i = 0; i < links_.size(); ++i)
        if (!removed_[i])
            all.push_back(links_[i]);
    return all;
}

std::vector<API_Guid> SolidLinks::OperatorsOf(const API_Guid& target) const
{
    return OthersOf(byTarget_, target, &SolidLink::operatorElement);
}

std::vector<API_Guid> SolidLinks::TargetsOf(const API_Guid& operatorElement) const
{
    return OthersOf(byOperator_, operatorElement, &SolidLink::target);
}

// The member pointer chooses which end of the link to return. removed_ needs no check, as the
// indexes list no removed link.
std::vector<API_Guid> SolidLinks::OthersOf(const LinkIndex& index, const API_Guid& element, API_Guid SolidLink::*other) const
{
    std::vector<API_Guid> others;
    if (const auto found = index.find(element); found != index.end())
        for (std::size_t at : found->second)
            others.push_back(links_[at].*other);
    return others;
}

void SolidLinks::Forget(const std::unordered_set<API_Guid>& removed)
{
    bool forgot = false;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        // A link with both ends in the set is counted once and one removed earlier is passed over,
        // so removedCount_ keeps matching the marks.
        if (!removed_[i] && (removed.count(links_[i].target) != 0 || removed.count(links_[i].operatorElement) != 0)) {
            removed_[i] = true;
            ++removedCount_;
            forgot = true;
        }
    }
    // The indexes still list the links just marked; this one rebuild after the scan takes them
    // out.
    if (forgot)
        Reindex();
}

void SolidLinks::Clear()
{
    links_.clear();
    removed_.clear();
    removedCount_ = 0;
    byTarget_.clear();
    byOperator_.clear();
}

// Drops the removed links and indexes the others where they now stand.
void SolidLinks::Reindex()
{
    if (removedCount_ > 0) {
        std::size_t kept = 0;
        // kept never runs ahead of i, so a link moves down onto a place already read, and creation
        // order stays.
        for (std::size_t i = 0; i < links_.size(); ++i)
            if (!removed_[i])
                links_[kept++] = links_[i];
        links_.resize(kept);
        removed_.assign(kept, false);
        removedCount_ = 0;
    }
    byTarget_.clear();
    byOperator_.clear();
    for (std::size_t i = 0; i < links_.size(); ++i) {
        byTarget_[links_[i].target].push_back(i);
        byOperator_[links_[i].operatorElement].push_back(i);
    }
}

// On failure links stays as it was. A document without the member succeeds and leaves links empty.
bool SolidLinksFromJson(const Json& document, const std::function<bool(const API_Guid&)>& isElement, SolidLinks& links, std::string& error)
{
    SolidLinks result;
    const auto found = document.find("solidLinks");
    if (found != document.end()) {
        if (!found->is_array()) {
            error = "The project's \"solidLinks\" is not a list.";
            return false;
        }
        for (std::size_t i = 0; i < found->size(); ++i) {
            const Json& item = (*found)[i];
            const std::string where = "Solid link " + std::to_string(i + 1);
            SolidLink link;
            bool ok = item.is_object();
            for (auto [member, guid] : {std::pair{"target", &link.target}, std::pair{"operator", &link.operatorElement}}) {
                GS::Guid parsed;
                ok = ok && item.contains(member) && item[member].is_string() &&
                     parsed.ConvertFromString(item[member].get<std::string>().c_str());
                if (ok)
                    *guid = GSGuid2APIGuid(parsed);
            }
            if (!ok || link.target == link.operatorElement) {
                error = where + " does not join two elements.";
                return false;
            }
            const std::string operation = item.value("operation", std::string("SSUB"));
            // A text of another length leaves the operation at 0, which the check below refuses.
            // "SSUB" builds up as 0x53, 0x5353, 0x535355, 0x53535542.
            if (operation.size() == 4)
                for (const char c : operation)
                    link.operation = (link.operation << 8) | static_cast<unsigned char>(c);
            if (!IsSolidOperation(link.operation)) {
                error = where + " has an operation the host does not know.";
                return false;
            }
            if (item.contains("flags")) {
                const Json& flags = item["flags"];
                // The range is tested in 64 bits before narrowing, so -1 and 4294967296 are
                // refused rather than wrapped.
                if (!flags.is_number_integer() || flags.get<Int64>() < 0 || flags.get<Int64>() > static_cast<Int64>(UINT32_MAX)) {
                    error = where + " has flags that are not a 32-bit number.";
                    return false;
                }
                link.flags = static_cast<UInt32>(flags.get<Int64>());
            }
            if (result.Find(link.target, link.operatorElement) != nullptr) {
                error = where + " joins two elements a link joins already.";
                return false;
            }
            // A link of an element the project does not have went with that element.
            if (isElement(link.target) && isElement(link.operatorElement))
                result.Add(link);
        }
    }
    links = std::move(result);
    return true;
}

// Writes the list even when it is empty, in the order of All, so creation order survives a save
// and load.
void SolidLinksToJson(const SolidLinks& links, Json& document)
{
    Json list = Json::array();
    for (const SolidLink& link : links.All())
        list.push_back({{"target", GuidText(link.target)},
                        {"operator", GuidText(link.operatorElement)},
                        {"operation", CodeText(link.operation)},
                        {"flags", link.flags}});
    document["solidLinks"] = list;
}

}  // namespace HostModel

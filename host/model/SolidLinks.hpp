#pragma once

// The solid element operation links of the project: an operator element cuts, intersects or
// adds to a target element. One link per target and operator, kept in creation order.

#include "ApiTypes.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HostModel {

struct SolidLink {
    API_Guid target{};
    API_Guid operatorElement{};
    GSType operation = 0;  // 'SSUB', 'SSUU', 'SSUD', 'SINT' or 'SADD'
    UInt32 flags = 0;
};

bool IsSolidOperation(GSType operation);

class SolidLinks {
public:
    const SolidLink* Find(const API_Guid& target, const API_Guid& operatorElement) const;
    void Add(const SolidLink& link);
    bool Remove(const API_Guid& target, const API_Guid& operatorElement);
    // In creation order.
    std::vector<API_Guid> OperatorsOf(const API_Guid& target) const;
    std::vector<API_Guid> TargetsOf(const API_Guid& operatorElement) const;
    // Links of removed elements go.
    void Forget(const std::unordered_set<API_Guid>& removed);
    // In creation order.
    std::vector<SolidLink> All() const;
    void Clear();

private:
    // Where each element's links stand in links_, by the element's role.
    using LinkIndex = std::unordered_map<API_Guid, std::vector<std::size_t>>;
    void Reindex();
    // The other side of the element's links through that index, in creation order.
    std::vector<API_Guid> OthersOf(const LinkIndex& index, const API_Guid& element, API_Guid SolidLink::*other) const;
    // A removed link stays in its place, marked, until half the places are such: so removing one
    // costs what its two elements' links cost, not what all links do.
    std::vector<SolidLink> links_;
    std::vector<bool> removed_;
    std::size_t removedCount_ = 0;
    LinkIndex byTarget_;  // of the links not removed
    LinkIndex byOperator_;
};

// The project file's "solidLinks": {"target", "operator", "operation" (four characters),
// "flags"}, one link per pair; a link of an element the project does not have (isElement) is
// dropped, as it would be had the element been deleted.
bool SolidLinksFromJson(const nlohmann::ordered_json& document, const std::function<bool(const API_Guid&)>& isElement,
                        SolidLinks& links, std::string& error);
void SolidLinksToJson(const SolidLinks& links, nlohmann::ordered_json& document);

}  // namespace HostModel

#pragma once

// The project's issues (markups): each with its comments and the elements attached to it, each
// element under one kind. Issues and comments keep the order they were made in.

#include "Records/MarkUps.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostModel {

struct MarkUpComment {
    API_Guid guid{};
    std::string author;
    std::string text;
    API_MarkUpCommentStatusID status = APIComment_Unknown;
    Int64 creaTime = 0;
};

struct MarkUpAttachment {
    API_Guid element{};
    API_MarkUpComponentTypeID kind = APIMarkUpComponent_Creation;
};

struct MarkUp {
    API_Guid guid{};
    std::string name;
    API_Guid parent{};
    Int64 creaTime = 0;
    Int64 modiTime = 0;
    std::string tagText;
    API_Guid tagTextElement{};
    bool tagTextElementVisible = true;
    std::vector<MarkUpComment> comments;
    std::vector<MarkUpAttachment> attachments;  // in the order attached
};

class MarkUpStore {
public:
    const std::vector<MarkUp>& All() const { return markUps_; }
    MarkUp* Find(const API_Guid& guid);
    const MarkUp* Find(const API_Guid& guid) const;
    void Add(MarkUp markUp) { markUps_.push_back(std::move(markUp)); }
    // Removes the issue; its children become top-level issues.
    void Remove(const API_Guid& guid);

private:
    std::vector<MarkUp> markUps_;
};

// The words of the attachment kinds ("Creation", "Highlight", "Deletion", "Modification").
const char* MarkUpComponentName(API_MarkUpComponentTypeID kind);
bool MarkUpComponentFromName(const std::string& name, API_MarkUpComponentTypeID& kind);

// The project file's "markUps": [{"guid", "name", "parent"?, "creaTime", "modiTime", "tagText",
// "tagTextElement"?, "tagTextElementVisible", "comments": [{"guid", "author", "text", "status"
// (0 to 3), "creaTime"}], "elements": [{"element", "kind"}]}]. Reading checks that identifiers
// are unique and that parents are issues of the file.
nlohmann::ordered_json MarkUpsToJson(const MarkUpStore& markUps);
bool MarkUpsFromJson(const nlohmann::ordered_json& document, MarkUpStore& markUps, std::string& error);

}  // namespace HostModel

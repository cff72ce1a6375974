/*
 * Keeps the issues of a project and carries them to and from the JSON list in the project file.
 * Looking up and removing work on the store directly. Writing walks the store in its own order,
 * while reading builds a second store, checks it as a whole and hands it over only when everything
 * holds. The two directions mirror each other: null identifiers travel as JSON null and component
 * kinds as words from one shared table, so a change to one side needs the same change on the
 * other.
 */
#include "model/MarkUps.hpp"

#include "model/JsonText.hpp"

#include <algorithm>
#include <array>
#include <set>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// The position of a word is the numeric value of its API_MarkUpComponentTypeID, since both
// conversions cast between index and enum. Reordering the words would change the meaning of saved
// files.
constexpr std::array<const char*, 4> kComponentNames = {"Creation", "Highlight", "Deletion", "Modification"};

// One body serves both Find overloads: the return type follows the constness of the store, giving
// MarkUp* or const MarkUp*. The result points at the stored issue itself, not at a copy, and is
// null when no issue matches.
template <typename Store>
auto FindIn(Store& markUps, const API_Guid& guid) -> decltype(&markUps.front())
{
    const auto found = std::find_if(markUps.begin(), markUps.end(), [&](const MarkUp& m) { return m.guid == guid; });
    return found != markUps.end() ? &*found : nullptr;
}

Json OptionalGuid(const API_Guid& guid)
{
    return guid == APINULLGuid ? Json() : Json(GuidJsonText(guid));
}

// An optional identifier member: absent or null gives the null identifier.
bool ReadOptionalGuid(const Json& object, const char* member, API_Guid& guid)
{
    guid = APINULLGuid;
    if (!object.contains(member) || object[member].is_null())
        return true;
    return ReadGuidJsonText(object[member], guid);
}

// An absent member leaves the caller's value as it was. Unlike an optional identifier, a null is
// refused here, and so is a number with a fraction such as 12.5.
bool ReadTime(const Json& object, const char* member, Int64& time)
{
    if (!object.contains(member))
        return true;
    if (!object[member].is_number_integer())
        return false;
    time = object[member].get<Int64>();
    return true;
}

bool CommentFromJson(const Json& entry, MarkUpComment& comment)
{
    if (!entry.is_object() || !entry.contains("guid") || !ReadGuidJsonText(entry["guid"], comment.guid) ||
        !ReadOptionalText(entry, "author", comment.author) || !ReadOptionalText(entry, "text", comment.text) ||
        !ReadTime(entry, "creaTime", comment.creaTime))
        return false;
    if (entry.contains("status")) {
        if (!entry["status"].is_number_integer())
            return false;
        comment.status = static_cast<API_MarkUpCommentStatusID>(entry["status"].get<Int32>());
    }
    return true;
}

// The order of the tests matters: the kind must be known to be a string before get<std::string>,
// which throws on any other type.
bool AttachmentFromJson(const Json& entry, MarkUpAttachment& attachment)
{
    return entry.is_object() && entry.contains("element") && ReadGuidJsonText(entry["element"], attachment.element) &&
           entry.contains("kind") && entry["kind"].is_string() && MarkUpComponentFromName(entry["kind"].get<std::string>(), attachment.kind);
}

}  // namespace

MarkUp* MarkUpStore::Find(const API_Guid& guid)
{
    return FindIn(markUps_, guid);
}

const MarkUp* MarkUpStore::Find(const API_Guid& guid) const
{
    return FindIn(markUps_, guid);
}

void MarkUpStore::Remove(const API_Guid& guid)
{
    std::erase_if(markUps_, [&](const MarkUp& m) { return m.guid == guid; });
    // Children of the removed issue move to the top level. A parent left dangling would make
    // MarkUpsFromJson refuse the project once it was saved.
    for (MarkUp& markUp : markUps_)
        if (markUp.parent == guid)
            markUp.parent = APINULLGuid;
}

const char* MarkUpComponentName(API_MarkUpComponentTypeID kind)
{
    // The unsigned cast turns a negative kind into a huge index, so the single comparison below
    // covers both ends; -1 and 4 both give "Creation".
    const auto index = static_cast<std::size_t>(kind);
    return index < kComponentNames.size() ? kComponentNames[index] : "Creation";
}

bool MarkUpComponentFromName(const std::string& name, API_MarkUpComponentTypeID& kind)
{
    const auto found = std::find(kComponentNames.begin(), kComponentNames.end(), name);
    if (found == kComponentNames.end())
        return false;
    kind = static_cast<API_MarkUpComponentTypeID>(found - kComponentNames.begin());
    return true;
}

Json MarkUpsToJson(const MarkUpStore& markUps)
{
    Json list = Json::array();
    for (const MarkUp& markUp : markUps.All()) {
        Json comments = Json::array();
        for (const MarkUpComment& comment : markUp.comments)
            comments.push_back({{"guid", GuidJsonText(comment.guid)},
                                {"author", comment.author},
                                {"text", comment.text},
                                {"status", static_cast<Int32>(comment.status)},
                                {"creaTime", comment.creaTime}});
        Json elements = Json::array();
        for (const MarkUpAttachment& attachment : markUp.attachments)
            elements.push_back({{"element", GuidJsonText(attachment.element)}, {"kind", MarkUpComponentName(attachment.kind)}});
        list.push_back({{"guid", GuidJsonText(markUp.guid)},
                        {"name", markUp.name},
                        {"parent", OptionalGuid(markUp.parent)},
                        {"creaTime", markUp.creaTime},
                        {"modiTime", markUp.modiTime},
                        {"tagText", markUp.tagText},
                        {"tagTextElement", OptionalGuid(markUp.tagTextElement)},
                        {"tagTextElementVisible", markUp.tagTextElementVisible},
                        {"comments", std::move(comments)},
                        {"elements", std::move(elements)}});
    }
    return list;
}

// On failure the caller's store stays untouched and error says which entry was wrong, counting
// from one: the entry at index 0 is "Issue 1".
bool MarkUpsFromJson(const Json& document, MarkUpStore& markUps, std::string& error)
{
    if (!document.is_array()) {
        error = "The project's \"markUps\" is not a list.";
        return false;
    }
    MarkUpStore result;
    // Shared by issues and comments across the whole list, so a comment may not reuse the
    // identifier of another comment or of an issue.
    std::set<API_Guid> guids;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const Json& entry = document[i];
        const std::string which = "Issue " + std::to_string(i + 1);
        MarkUp markUp;
        if (!entry.is_object() || !entry.contains("guid") || !ReadGuidJsonText(entry["guid"], markUp.guid) ||
            !ReadOptionalText(entry, "name", markUp.name) || !ReadOptionalGuid(entry, "parent", markUp.parent) ||
            !ReadTime(entry, "creaTime", markUp.creaTime) || !ReadTime(entry, "modiTime", markUp.modiTime) ||
            !ReadOptionalText(entry, "tagText", markUp.tagText) || !ReadOptionalGuid(entry, "tagTextElement", markUp.tagTextElement)) {
            error = which + " is not an object with a \"guid\" and texts, identifiers and times where it has them.";
            return false;
        }
        if (entry.contains("tagTextElementVisible")) {
            if (!entry["tagTextElementVisible"].is_boolean()) {
                error = which + "'s \"tagTextElementVisible\" is not true or false.";
                return false;
            }
            markUp.tagTextElementVisible = entry["tagTextElementVisible"].get<bool>();
        }
        // Checked before the loops below, because iterating a JSON object would silently walk its
        // member values.
        for (const char* list : {"comments", "elements"})
            if (entry.contains(list) && !entry[list].is_array()) {
                error = which + "'s \"" + list + "\" is not a list.";
                return false;
            }
        for (const Json& item : entry.value("comments", Json::array())) {
            MarkUpComment& comment = markUp.comments.emplace_back();
            // The identifier is inserted only after the comment has parsed; insert reports false
            // in second when it was already taken.
            if (!CommentFromJson(item, comment) || !guids.insert(comment.guid).second) {
                error = which + " has a comment that is no {\"guid\", \"author\", \"text\", \"status\", \"creaTime\"} of an identifier of its own.";
                return false;
            }
        }
        for (const Json& item : entry.value("elements", Json::array())) {
            MarkUpAttachment attachment;
            if (!AttachmentFromJson(item, attachment)) {
                error = which + " has an element that is no {\"element\", \"kind\"} with a kind of \"Creation\", \"Highlight\", "
                                "\"Deletion\" or \"Modification\".";
                return false;
            }
            // An element is attached to an issue once, and the first entry wins: listed as
            // "Creation" and then as "Deletion", it stays "Creation" without an error.
            if (std::none_of(markUp.attachments.begin(), markUp.attachments.end(),
                             [&](const MarkUpAttachment& kept) { return kept.element == attachment.element; }))
                markUp.attachments.push_back(attachment);
        }
        if (!guids.insert(markUp.guid).second) {
            error = which + " repeats an identifier.";
            return false;
        }
        result.Add(std::move(markUp));
    }
    // Parents are checked only after all issues are in, so a child may come before its parent in
    // the list.
    for (const MarkUp& markUp : result.All())
        if (markUp.parent != APINULLGuid && (markUp.parent == markUp.guid || result.Find(markUp.parent) == nullptr)) {
            error = "Issue \"" + markUp.name + "\" has a parent that is no other issue of the project.";
            return false;
        }
    markUps = std::move(result);
    return true;
}

}  // namespace HostModel

#pragma once

// The project's keynotes: a tree of folders and items under one technical root folder. Children
// keep their order; keys (and titles) need not be unique among siblings. Each item keeps the
// autotext tokens through which a label's text shows its fields.

#include "ApiTypes.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

namespace HostModel {

struct KeynoteItem {
    API_Guid guid{};
    std::string key;
    std::string title;
    std::string description;
    std::string reference;
    // The tokens of the key, title, description and reference, in that order.
    std::array<std::string, 4> autoTextTokens;
};

struct KeynoteFolder {
    API_Guid guid{};
    std::string key;
    std::string title;
    std::string reference;
    std::vector<KeynoteFolder> folders;
    std::vector<KeynoteItem> items;
};

// The tokens the host gives a new item.
std::array<std::string, 4> DefaultKeynoteTokens(const API_Guid& item);
// What the user interface shows for a folder or item: its key and title.
std::string KeynoteUIText(const std::string& key, const std::string& title);

class KeynoteTree {
public:
    // A tree of an empty root folder with an identifier of its own.
    KeynoteTree();

    KeynoteFolder& Root() { return root_; }
    const KeynoteFolder& Root() const { return root_; }

    // The folder, the root included; null when the tree has none such.
    KeynoteFolder* FindFolder(const API_Guid& guid);
    // The folder that holds the folder directly; null for the root and unknown folders.
    KeynoteFolder* ParentOf(const API_Guid& folder);
    // The folder that holds the item directly; null when the tree has no such item.
    KeynoteFolder* HolderOf(const API_Guid& item);
    KeynoteItem* FindItem(const API_Guid& guid);
    // Whether a folder or item of the tree has the identifier.
    bool Contains(const API_Guid& guid) const;

    friend bool KeynotesFromJson(const nlohmann::ordered_json& document, KeynoteTree& tree, std::string& error);

private:
    KeynoteFolder root_;
};

// The project file's "keynotes": the root folder {"guid", "key", "title", "reference",
// "folders": [folder, ...], "items": [{"guid", "key", "title", "description", "reference",
// "autoTextTokens": {"key", "title", "description", "reference"}}, ...]}, each folder alike. Texts
// left out read as empty, tokens left out as the ones the host gives a new item.
nlohmann::ordered_json KeynotesToJson(const KeynoteTree& tree);
bool KeynotesFromJson(const nlohmann::ordered_json& document, KeynoteTree& tree, std::string& error);

}  // namespace HostModel

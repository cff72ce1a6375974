#pragma once

// The project's keynotes as the host's keynote interface offers them to an add-on: a manager made
// for the add-on answers the root folder of the keynote tree and the autotext tokens of items;
// folders list their own sub-folders and items, in the host's order, and add, remove and rename
// them. A folder or item object holds what the host answered when it was read (its identifier
// and texts) and changes it as its own setters succeed. Each call goes to the host through its
// host operation; a refusal comes back as an Error carrying the host's code. Archicad 27 offers
// no keynote interface: there every call answers 0x81060387.

#include "ACAPI/Result.hpp"
#include "HostOperations.hpp"

#include <utility>
#include <vector>

namespace ACAPI::Keynote {

namespace Detail {

inline Error KeynoteError(GSErrCode code, const char* what)
{
    return Error{code, GS::UniString(what)};
}

// The result of a setter's host call: the object keeps the text once the host took it.
inline Result<void> TextSet(GSErrCode code, const GS::UniString& text, GS::UniString& kept, const char* what)
{
    if (code != NoError)
        return Result<void>::Err(KeynoteError(code, what));
    kept = text;
    return Result<void>::Ok();
}

}  // namespace Detail

class KeynoteItem {
public:
    KeynoteItem(const API_Guid& addOnGuid, API_KeynoteRecord record) : addOnGuid_(addOnGuid), record_(std::move(record)) {}

    const API_Guid& GetId() const { return record_.guid; }
    const GS::UniString& GetKey() const { return record_.key; }
    const GS::UniString& GetTitle() const { return record_.title; }
    const GS::UniString& GetDescription() const { return record_.description; }
    const GS::UniString& GetReference() const { return record_.reference; }
    const GS::UniString& GetUIText() const { return record_.uiText; }

    Result<void> SetKey(const GS::UniString& key) { return Set(API_KeynoteField::Key, key, record_.key); }
    Result<void> SetTitle(const GS::UniString& title) { return Set(API_KeynoteField::Title, title, record_.title); }
    Result<void> SetDescription(const GS::UniString& description)
    {
        return Set(API_KeynoteField::Description, description, record_.description);
    }
    Result<void> SetReference(const GS::UniString& reference) { return Set(API_KeynoteField::Reference, reference, record_.reference); }

private:
    Result<void> Set(API_KeynoteField field, const GS::UniString& text, GS::UniString& kept)
    {
        return Detail::TextSet(HostKeynoteItemTextSet(&addOnGuid_, &record_.guid, field, &text), text, kept,
                               "The keynote item could not be changed.");
    }

    API_Guid addOnGuid_;
    API_KeynoteRecord record_;
};

class KeynoteFolder {
public:
    KeynoteFolder(const API_Guid& addOnGuid, API_KeynoteRecord record) : addOnGuid_(addOnGuid), record_(std::move(record)) {}

    const API_Guid& GetId() const { return record_.guid; }
    const GS::UniString& GetKey() const { return record_.key; }
    const GS::UniString& GetTitle() const { return record_.title; }
    const GS::UniString& GetReference() const { return record_.reference; }
    const GS::UniString& GetUIText() const { return record_.uiText; }

    Result<std::vector<KeynoteFolder>> GetDirectSubFolders() const
    {
        return List<KeynoteFolder>(HostKeynoteSubFoldersGet, "The sub-folders could not be listed.");
    }

    Result<std::vector<KeynoteItem>> GetDirectItems() const { return List<KeynoteItem>(HostKeynoteItemsGet, "The items could not be listed."); }

    Result<KeynoteFolder> GetParentFolder() const
    {
        API_KeynoteRecord parent{};
        if (const GSErrCode err = HostKeynoteParentFolderGet(&addOnGuid_, &record_.guid, &parent); err != NoError)
            return Result<KeynoteFolder>::Err(Detail::KeynoteError(err, "The parent folder could not be read."));
        return Result<KeynoteFolder>::Ok(KeynoteFolder(addOnGuid_, std::move(parent)));
    }

    Result<KeynoteFolder> AddSubFolder(const GS::UniString& key, const GS::UniString& title)
    {
        API_KeynoteRecord created{};
        if (const GSErrCode err = HostKeynoteSubFolderAdd(&addOnGuid_, &record_.guid, &key, &title, &created); err != NoError)
            return Result<KeynoteFolder>::Err(Detail::KeynoteError(err, "The sub-folder could not be added."));
        return Result<KeynoteFolder>::Ok(KeynoteFolder(addOnGuid_, std::move(created)));
    }

    Result<KeynoteItem> AddItem(const GS::UniString& key)
    {
        API_KeynoteRecord created{};
        if (const GSErrCode err = HostKeynoteItemAdd(&addOnGuid_, &record_.guid, &key, &created); err != NoError)
            return Result<KeynoteItem>::Err(Detail::KeynoteError(err, "The item could not be added."));
        return Result<KeynoteItem>::Ok(KeynoteItem(addOnGuid_, std::move(created)));
    }

    // Removes the first sub-folder with that key and title, with all it holds.
    Result<void> RemoveSubFolder(const GS::UniString& key, const GS::UniString& title)
    {
        return ResultOfCode(HostKeynoteSubFolderRemove(&addOnGuid_, &record_.guid, &key, &title), "The sub-folder could not be removed.");
    }

    // Removes the first item with that key.
    Result<void> RemoveItem(const GS::UniString& key)
    {
        return ResultOfCode(HostKeynoteItemRemove(&addOnGuid_, &record_.guid, &key), "The item could not be removed.");
    }

    Result<void> SetKey(const GS::UniString& key) { return Set(API_KeynoteField::Key, key, record_.key); }
    Result<void> SetTitle(const GS::UniString& title) { return Set(API_KeynoteField::Title, title, record_.title); }
    Result<void> SetReference(const GS::UniString& reference) { return Set(API_KeynoteField::Reference, reference, record_.reference); }

private:
    // The children the host operation lists, each made an object of its own.
    template <typename Child, typename Operation>
    Result<std::vector<Child>> List(const Operation& operation, const char* what) const
    {
        GS::Array<API_KeynoteRecord> records;
        if (const GSErrCode err = operation(&addOnGuid_, &record_.guid, &records); err != NoError)
            return Result<std::vector<Child>>::Err(Detail::KeynoteError(err, what));
        std::vector<Child> children;
        children.reserve(records.GetSize());
        for (API_KeynoteRecord& record : records)
            children.emplace_back(addOnGuid_, std::move(record));
        return Result<std::vector<Child>>::Ok(std::move(children));
    }

    Result<void> Set(API_KeynoteField field, const GS::UniString& text, GS::UniString& kept)
    {
        return Detail::TextSet(HostKeynoteFolderTextSet(&addOnGuid_, &record_.guid, field, &text), text, kept,
                               "The keynote folder could not be changed.");
    }

    API_Guid addOnGuid_;
    API_KeynoteRecord record_;
};

class KeynoteManager {
public:
    // Which field of an item an autotext token shows.
    enum class AutoTextTokenSelector : Int32 {
        Key = static_cast<Int32>(API_KeynoteField::Key),
        Title = static_cast<Int32>(API_KeynoteField::Title),
        Description = static_cast<Int32>(API_KeynoteField::Description),
        Reference = static_cast<Int32>(API_KeynoteField::Reference),
    };

    static Result<KeynoteManager> Create(const API_Guid& addOnGuid)
    {
        if (const GSErrCode err = HostKeynoteManagerOpen(&addOnGuid); err != NoError)
            return Result<KeynoteManager>::Err(Detail::KeynoteError(err, "The keynotes are not available."));
        return Result<KeynoteManager>::Ok(KeynoteManager(addOnGuid));
    }

    Result<KeynoteFolder> GetRootFolder() const
    {
        API_KeynoteRecord root{};
        if (const GSErrCode err = HostKeynoteRootFolderGet(&addOnGuid_, &root); err != NoError)
            return Result<KeynoteFolder>::Err(Detail::KeynoteError(err, "The root folder could not be read."));
        return Result<KeynoteFolder>::Ok(KeynoteFolder(addOnGuid_, std::move(root)));
    }

    Result<GS::UniString> GetAutoTextTokenFor(const API_Guid& item, AutoTextTokenSelector selector) const
    {
        GS::UniString token;
        if (const GSErrCode err = HostKeynoteAutoTextTokenGet(&addOnGuid_, &item, static_cast<API_KeynoteField>(selector), &token);
            err != NoError)
            return Result<GS::UniString>::Err(Detail::KeynoteError(err, "The item has no such autotext token."));
        return Result<GS::UniString>::Ok(std::move(token));
    }

private:
    explicit KeynoteManager(const API_Guid& addOnGuid) : addOnGuid_(addOnGuid) {}

    API_Guid addOnGuid_;
};

}  // namespace ACAPI::Keynote

// Host operations that make, change, rename and delete favourites, and the favourite files:
// JSON documents {"favorites": [...]} of the project file's favourite entries. A ".prefs" path is
// one such file with every favourite exported; any other path is a folder holding one file per
// favourite, its folders as sub-folders.

#include "Host.hpp"
#include "model/JsonText.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"

#include "IO/NativeFiles.hpp"
#include "IO/WholeFile.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The answer of HostFavoritesImport under StopAtConflict when a name is already taken.
constexpr GSErrCode kImportNameConflict = static_cast<GSErrCode>(0x810600E4);
// Must stay in lower case, because IsFavoriteFilePath compares it with a lower-cased extension.
constexpr const char* kFavoriteFileExtension = ".prefs";

// The policy arrives as a plain Int32 and is checked as a range from the first to the last value,
// so the values must stay contiguous.
enum ConflictPolicy : Int32 { StopAtConflict = 0, SkipConflict = 1, OverwriteConflict = 2, AppendConflict = 3 };

// The favourite store keys and compares names as UTF-8, so names from callers pass through here
// before a lookup.
std::string Utf8(const GS::UniString& text)
{
    return text.ToUtf8();
}

// The favourite's classifications, category values and property values from the record's
// parts (those it holds present); false when a property is of no definition of the project or
// its value does not fit it.
bool TakeSettings(const FavoriteRecord& record, HostModel::ToolSettings& settings)
{
    // An absent part leaves the settings as they are, while a part that is present but empty
    // clears them. The same holds for the two parts below.
    if (record.classifications.has_value()) {
        settings.classifications.clear();
        for (const API_ClassificationPair& pair : *record.classifications)
            settings.classifications.push_back(pair);
    }
    if (record.elemCategoryValues.has_value()) {
        settings.categoryValues.clear();
        for (const API_ElemCategoryValue& value : *record.elemCategoryValues)
            settings.categoryValues.push_back(value);
    }
    if (record.properties.has_value()) {
        const HostModel::PropertyStore& store = TheHost().project.properties;
        // Values are cleared and refilled in place, so a false answer can leave the settings half
        // changed. Callers therefore pass the settings of a local favourite and drop it on
        // failure.
        settings.properties.clear();
        for (const API_Property& property : *record.properties) {
            const HostModel::PropertyDefinition* definition = store.FindDefinition(property.definition.guid);
            if (definition == nullptr)
                return false;
            HostModel::PropertyValue value = HostModel::PropertyValueFromRecord(property.value, *definition);
            if (!HostModel::ValueFitsDefinition(value, *definition))
                return false;
            // Keyed by the definition's guid, so a property listed twice keeps its last value.
            settings.properties[definition->guid] = std::move(value);
        }
    }
    return true;
}

// Parts such as segments have no favourites of their own, so sub-element types are refused even
// when the host supports them.
bool IsFavoriteElementType(API_ElemTypeID type)
{
    return HostModel::IsSupportedElementType(type) && !HostModel::IsSubElementType(type);
}

// What the host's change callers all check first.
GSErrCode CheckChangeAllowed()
{
    // Changes are accepted only while an undo step is open.
    return TheHost().undoStepOpen ? NoError : APIERR_REFUSEDCMD;
}

// Looks at the text of the path only, not at the disk, and ignores case: "Doors.PREFS" counts as a
// favourite file.
bool IsFavoriteFilePath(const std::filesystem::path& path)
{
    std::string extension = IO::Utf8PathText(path.extension());
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes of UTF-8 text can have where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == kFavoriteFileExtension;
}

// A name as one file or folder name: characters no file system takes become '_', and a name
// that would step out of its folder ("", ".", "..") gets one more '_'.
std::string SafeFileName(const std::string& name)
{
    std::string safe;
    // "A/B: 1" becomes "A_B_ 1". The cast keeps the bytes of non-ASCII UTF-8 characters, which a
    // signed char would make negative and so smaller than 0x20.
    for (const char c : name)
        safe += (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) ? '_' : c;
    if (safe.empty() || safe == "." || safe == "..")
        safe += '_';
    return safe;
}

// Writes the same document shape ReadFavoriteFile demands, an object with the key "favorites".
// Both export forms go through here.
GSErrCode WriteFavoriteFile(const std::filesystem::path& path, const HostModel::FavoriteStore& favorites)
{
    const nlohmann::ordered_json document = {{"favorites", HostModel::FavoritesToJson(favorites, TheHost().project.properties)}};
    const std::string text = document.dump(2) + '\n';
    return IO::WriteWholeFile(IO::Utf8PathText(path), text.data(), text.size());
}

// One file per favourite below the folder, in its folders; a second favourite whose name comes
// out as the same file name gets " (2)", " (3)", ... before the extension.
GSErrCode WriteFavoriteFolder(const std::filesystem::path& folder, const std::vector<const HostModel::Favorite*>& favorites)
{
    // Holds the paths of this run only, so a file already on disk from an earlier export does not
    // lead to a numbered name.
    std::set<std::filesystem::path> written;
    for (const HostModel::Favorite* favorite : favorites) {
        std::filesystem::path place = folder;
        for (const std::string& name : favorite->folder)
            place /= IO::NativePath(SafeFileName(name));
        // A folder that already exists is no error here, so favourites can share one. The
        // error_code form reports failures without throwing.
        std::error_code error;
        std::filesystem::create_directories(place, error);
        if (error)
            return IO::ErrIO;
        const std::string stem = SafeFileName(favorite->name);
        std::filesystem::path file = place / IO::NativePath(stem + kFavoriteFileExtension);
        // The favourites "A:B" and "A?B" both come out as "A_B", so the first is written as
        // "A_B.prefs" and the second as "A_B (2).prefs". Numbering starts anew in each folder,
        // because whole paths are compared.
        for (int n = 2; written.contains(file); ++n)
            file = place / IO::NativePath(stem + " (" + std::to_string(n) + ")" + kFavoriteFileExtension);
        written.insert(file);
        // A store of just this favourite lets the single-file writer serve the folder form too.
        // The favourite is copied because its folder is cleared.
        HostModel::FavoriteStore one;
        HostModel::Favorite alone = *favorite;
        alone.folder.clear();  // the sub-folders say where it lies
        one.Add(std::move(alone));
        // The first failure ends the export; files written before it stay on disk.
        if (const GSErrCode err = WriteFavoriteFile(file, one); err != NoError)
            return err;
    }
    return NoError;
}

// A favourite file's favourites; APIERR_GENERAL for a file that is no favourite file (or names
// a favourite with the empty name).
GSErrCode ReadFavoriteFile(const std::filesystem::path& path, HostModel::FavoriteStore& favorites)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return IO::ErrIO;
    std::stringstream content;
    content << file.rdbuf();
    nlohmann::ordered_json document;
    std::string reason;
    // The order of the tests matters: the document is looked into only once it has parsed and is
    // known to be an object.
    if (!HostModel::ParseJsonText(content.str(), document, reason) || !document.is_object() || !document.contains("favorites"))
        return APIERR_GENERAL;
    if (!HostModel::FavoritesFromJson(document["favorites"], TheHost().project.properties, favorites, reason))
        return APIERR_GENERAL;
    // The project takes no favourite without a name.
    const auto& read = favorites.All();
    // A single unnamed favourite refuses the whole file. The store may already be filled at that
    // point, so callers must not use it after an error.
    if (std::any_of(read.begin(), read.end(), [](const HostModel::Favorite& favorite) { return favorite.name.empty(); }))
        return APIERR_GENERAL;
    return NoError;
}

// What an import brings: the favourites in the order read, each with the folders it is to lie
// in below the target folder.
GSErrCode ReadFavoritesToImport(const std::filesystem::path& path, bool importFolders, std::vector<HostModel::Favorite>& read)
{
    std::error_code error;
    // With the error_code form a path that does not exist simply answers false, and the test for a
    // regular file below turns it into APIERR_NOTFOUND.
    if (!std::filesystem::is_directory(path, error)) {
        if (!std::filesystem::is_regular_file(path, error))
            return APIERR_NOTFOUND;
        // A file named directly is read whatever its extension; only the search through a folder
        // goes by the extension.
        HostModel::FavoriteStore favorites;
        if (const GSErrCode err = ReadFavoriteFile(path, favorites); err != NoError)
            return err;
        // Favourites from a single file keep the folders written in it, and importFolders is not
        // consulted on this path.
        read = favorites.All();
        return NoError;
    }
    std::vector<std::filesystem::path> files;
    // A failing step sets the error and ends the loop, so the error is tested again after it;
    // otherwise a partly listed folder would pass as complete.
    for (std::filesystem::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && IsFavoriteFilePath(it->path()))
            files.push_back(it->path());
    if (error)
        return IO::ErrIO;
    std::sort(files.begin(), files.end());  // the same order on every system
    for (const std::filesystem::path& file : files) {
        HostModel::FavoriteStore favorites;
        // One unreadable file fails the whole import. The project is still unchanged then, because
        // favourites are added only after all files are read.
        if (const GSErrCode err = ReadFavoriteFile(file, favorites); err != NoError)
            return err;
        std::vector<std::string> folder;
        // The sub-folders are taken from the file's place below the import path: "A/B/x.prefs"
        // gives the folders A and B. A file directly in the import path yields ".", which is
        // skipped.
        if (importFolders)
            for (const std::filesystem::path& name : file.parent_path().lexically_relative(path))
                if (name != ".")
                    folder.push_back(IO::Utf8PathText(name));
        for (HostModel::Favorite favorite : favorites.All()) {
            // Replaces any folder written in the file. Without importFolders the list is empty,
            // and the favourite lands directly in the target folder.
            favorite.folder = folder;
            read.push_back(std::move(favorite));
        }
    }
    return NoError;
}

// Returns the name itself when it is free, otherwise the first free numbered one: with "Door" and
// "Door (2)" taken, the answer is "Door (3)".
std::string FreeName(const HostModel::FavoriteStore& store, const std::string& name)
{
    std::string candidate = name;
    for (int n = 2; store.Find(candidate) != nullptr; ++n)
        candidate = name + " (" + std::to_string(n) + ")";
    return candidate;
}

}  // namespace

// Builds the favourite in a local and adds it as the last step, so a refusal leaves the store
// unchanged. Arguments are checked before the undo step, so a bad record answers APIERR_BADPARS
// even when no step is open.
GSErrCode HostFavoriteCreate(API_Token, const FavoriteRecord* favorite)
{
    if (favorite == nullptr || favorite->name.IsEmpty() || !IsFavoriteElementType(favorite->element.header.typeID))
        return APIERR_BADPARS;
    if (const GSErrCode err = CheckChangeAllowed(); err != NoError)
        return err;
    HostModel::FavoriteStore& store = TheHost().project.favorites;
    if (store.Find(Utf8(favorite->name)) != nullptr)
        return APIERR_NAMEALREADYUSED;
    HostModel::Favorite made;
    made.name = Utf8(favorite->name);
    made.element.record = favorite->element;
    // The record may come from a placed element, whose guid must not stay in the favourite.
    made.element.record.header.guid = APINULLGuid;
    if (favorite->memo.has_value() && !TakeSettingsMemo(*favorite->memo, made.element.memo))
        return APIERR_BADPARS;
    if (!TakeSettings(*favorite, made.settings))
        return APIERR_BADPARS;
    if (favorite->folder.has_value())
        for (const GS::UniString& name : *favorite->folder)
            made.folder.push_back(Utf8(name));
    store.Add(std::move(made));
    return NoError;
}

// The name in the record selects the favourite and is not changed here; HostFavoriteRename does
// that. A memo can only be replaced as a whole, so a memo mask other than 0 is refused.
GSErrCode HostFavoriteChange(API_Token, const FavoriteRecord* favorite, const API_Element* mask, UInt64 memoMask)
{
    if (favorite == nullptr || !IsFavoriteElementType(favorite->element.header.typeID) || memoMask != 0)
        return APIERR_BADPARS;
    if (const GSErrCode err = CheckChangeAllowed(); err != NoError)
        return err;
    HostModel::Favorite* found = TheHost().project.favorites.FindForChange(Utf8(favorite->name));
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // Everything is taken into a copy first, so that a refusal leaves the favourite as it was.
    HostModel::Favorite changed = *found;
    if (mask == nullptr) {
        changed.element.record = favorite->element;
    } else {
        auto* target = reinterpret_cast<unsigned char*>(&changed.element.record);
        const auto* source = reinterpret_cast<const unsigned char*>(&favorite->element);
        const auto* marks = reinterpret_cast<const unsigned char*>(mask);
        // The mask has the layout of the record and is read byte by byte: mask bytes 00 FF FF 00
        // take over the second and third byte only. A mask byte of any value but 0xFF leaves the
        // old byte.
        for (std::size_t i = 0; i < sizeof(API_Element); ++i)
            if (marks[i] == 0xFF)
                target[i] = source[i];
    }
    // Has to follow the copying above, since both ways can bring in the guid of the caller's
    // element.
    changed.element.record.header.guid = APINULLGuid;
    if (favorite->memo.has_value()) {
        // The memo is taken into an empty one, so nothing of the old memo is mixed into the new.
        HostModel::ElementMemo taken;
        if (!TakeSettingsMemo(*favorite->memo, taken))
            return APIERR_BADPARS;
        changed.element.memo = std::move(taken);
    }
    if (!TakeSettings(*favorite, changed.settings))
        return APIERR_BADPARS;
    // An absent folder keeps the favourite where it is, while an empty list moves it to the top
    // level.
    if (favorite->folder.has_value()) {
        changed.folder.clear();
        for (const GS::UniString& name : *favorite->folder)
            changed.folder.push_back(Utf8(name));
    }
    *found = std::move(changed);
    return NoError;
}

GSErrCode HostFavoriteRename(API_Token, const GS::UniString* oldName, const GS::UniString* newName)
{
    if (oldName == nullptr || newName == nullptr || newName->IsEmpty())
        return APIERR_BADPARS;
    if (const GSErrCode err = CheckChangeAllowed(); err != NoError)
        return err;
    HostModel::FavoriteStore& store = TheHost().project.favorites;
    HostModel::Favorite* found = store.FindForChange(Utf8(*oldName));
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // Renaming a favourite to its present name is let through, as the lookup would otherwise find
    // the favourite itself and report a conflict.
    if (*oldName != *newName && store.Find(Utf8(*newName)) != nullptr)
        return APIERR_NAMEALREADYUSED;
    found->name = Utf8(*newName);
    return NoError;
}

GSErrCode HostFavoriteDelete(API_Token, const GS::UniString* name)
{
    if (name == nullptr)
        return APIERR_BADPARS;
    if (const GSErrCode err = CheckChangeAllowed(); err != NoError)
        return err;
    // Remove tells whether there was such a favourite, so no lookup is needed beforehand.
    return TheHost().project.favorites.Remove(Utf8(*name)) ? NoError : APIERR_NOTFOUND;
}

// Every favourite, or the named ones in the order named (a name the project lacks: nothing is
// written and 0x81060065).
GSErrCode HostFavoritesExport(API_Token, const IO::Location* location, const GS::Array<GS::UniString>* names)
{
    if (location == nullptr || location->IsEmpty())
        return APIERR_BADPARS;
    const HostModel::FavoriteStore& store = TheHost().project.favorites;
    // Holds pointers into the project's store, which must not change until the export is done.
    std::vector<const HostModel::Favorite*> chosen;
    // A null list means every favourite, while an empty list chooses none and, for a ".prefs"
    // path, gives a file with no favourites.
    if (names == nullptr) {
        for (const HostModel::Favorite& favorite : store.All())
            chosen.push_back(&favorite);
    } else {
        for (const GS::UniString& name : *names) {
            const HostModel::Favorite* found = store.Find(Utf8(name));
            if (found == nullptr)
                return APIERR_NOTFOUND;
            // A favourite named twice is exported once, at its first place; comparing pointers is
            // enough because both lookups reach the same stored object.
            if (std::find(chosen.begin(), chosen.end(), found) == chosen.end())
                chosen.push_back(found);
        }
    }
    const std::filesystem::path path = IO::NativePath(location->ToNativePath());
    if (!IsFavoriteFilePath(path))
        return WriteFavoriteFolder(path, chosen);
    HostModel::FavoriteStore exported;
    // Whole copies are added, so in the single file each favourite keeps its folders.
    for (const HostModel::Favorite* favorite : chosen)
        exported.Add(*favorite);
    return WriteFavoriteFile(path, exported);
}

GSErrCode HostFavoritesImport(API_Token, const IO::Location* location, const GS::Array<GS::UniString>* targetFolder, bool importFolders,
                              Int32 conflictPolicy, GS::UniString* firstConflictName)
{
    if (location == nullptr || location->IsEmpty())
        return APIERR_BADPARS;
    if (conflictPolicy < StopAtConflict || conflictPolicy > AppendConflict)
        return APIERR_BADPARS;
    std::vector<HostModel::Favorite> read;
    // Everything is read before the store is touched, so a read error leaves the project as it
    // was.
    if (const GSErrCode err = ReadFavoritesToImport(IO::NativePath(location->ToNativePath()), importFolders, read); err != NoError)
        return err;
    std::vector<std::string> target;
    if (targetFolder != nullptr)
        for (const GS::UniString& name : *targetFolder)
            target.push_back(Utf8(name));
    HostModel::FavoriteStore& store = TheHost().project.favorites;
    if (conflictPolicy == StopAtConflict) {
        // Nothing is imported when any name is taken, in the project or earlier in the import.
        std::set<std::string> names;
        // The insertion answers false in its second member for a name already met, which catches
        // duplicates within the import. Two files that both hold "Door" stop it even if the
        // project has none.
        for (const HostModel::Favorite& favorite : read)
            if (store.Find(favorite.name) != nullptr || !names.insert(favorite.name).second) {
                // The caller may pass null when the name is of no interest.
                if (firstConflictName != nullptr)
                    *firstConflictName = GS::UniString(favorite.name.c_str(), CC_UTF8);
                return kImportNameConflict;
            }
    }
    for (HostModel::Favorite& favorite : read) {
        // The target goes in front of the favourite's own folders: target T and own folder A give
        // T, A.
        favorite.folder.insert(favorite.folder.begin(), target.begin(), target.end());
        // Looked up anew in each round, so favourites added earlier in this import count as taken
        // too. Of two with the same name, OverwriteConflict leaves the later one, AppendConflict
        // keeps both and SkipConflict, which has no branch below, keeps the first.
        HostModel::Favorite* taken = store.FindForChange(favorite.name);
        if (taken == nullptr) {
            store.Add(std::move(favorite));
        } else if (conflictPolicy == OverwriteConflict) {
            *taken = std::move(favorite);
        } else if (conflictPolicy == AppendConflict) {
            // The free name is sought in the store as it stands now, so several imported
            // favourites with one name get rising numbers.
            favorite.name = FreeName(store, favorite.name);
            store.Add(std::move(favorite));
        }
    }
    return NoError;
}

}  // namespace HostImplementation

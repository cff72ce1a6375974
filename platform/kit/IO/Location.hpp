#pragma once

// IO::Location: where a file or folder is, as a sequence of names below the root (or below the
// current folder for a relative location). IO::FileSystem answers what is there.
//
// Locations keep their text normalised: single separators, no separator at the end (but for
// the root itself), so that two spellings of one place compare equal.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/UniString.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace IO {

// Error codes of the file kit.
inline constexpr GSErrCode ErrParam = static_cast<GSErrCode>(0x82010001);      // empty location or unusable name
inline constexpr GSErrCode ErrNoLastName = static_cast<GSErrCode>(0x82010002); // nothing left to remove
inline constexpr GSErrCode ErrIO = static_cast<GSErrCode>(0x82010003);         // the file system refused the query

// One name inside a folder: not empty, no separator, neither "." nor "..".
class Name {
public:
    Name() = default;
    explicit Name(const GS::UniString& text) : text_(text) {}
    explicit Name(const char* utf8) : text_(utf8, CC_UTF8) {}

    bool IsValid() const;
    const GS::UniString& ToString() const { return text_; }
    // What follows the last '.', without it; empty when there is no '.' or the only one starts
    // the name (".profile" has none).
    GS::UniString GetExtension() const;

private:
    GS::UniString text_;
};

// A path below some folder, as a list of names. It may not climb out of that folder by its own
// text: an empty text, an absolute path, an empty name (a doubled or trailing separator), "." or
// ".." make it invalid (ErrParam from GetStatus). Either slash separates names on Windows.
class RelativeLocation {
public:
    explicit RelativeLocation(const GS::UniString& path);
    GSErrCode GetStatus() const { return status_; }
    const std::vector<Name>& GetNames() const { return names_; }

private:
    std::vector<Name> names_;
    GSErrCode status_ = NoError;
};

class Location {
public:
    Location() = default;
    explicit Location(const GS::UniString& path);
    explicit Location(std::string_view utf8Path);
    explicit Location(const char* utf8Path) : Location(std::string_view(utf8Path)) {}

    bool IsEmpty() const { return path_.IsEmpty(); }

    // Adds one name at the end; ErrParam (location unchanged) for an empty location or an
    // invalid name.
    GSErrCode AppendToLocal(const Name& name);
    // Adds the relative location's names; ErrParam (location unchanged) for an empty location or
    // an invalid relative one.
    GSErrCode AppendToLocal(const RelativeLocation& relative);
    // Removes the last name; ErrParam for an empty location, ErrNoLastName when only the root
    // or a single relative name is left (an empty location means no location at all).
    GSErrCode DeleteLastLocalName();
    GSErrCode GetLastLocalName(Name* name) const;

    // The text shown to the user: the path as it stands.
    GSErrCode ToDisplayText(GS::UniString* text) const;
    // The path for the operating system's file calls (UTF-8; the Windows side hands the
    // system its UTF-16 form).
    std::string ToNativePath() const { return path_.ToUtf8(); }

    // A location on a server may carry the name of the user who reaches it through it (a
    // shared project's location does); a location of a local file carries none.
    void SetUserName(const GS::UniString& userName) { userName_ = userName; }
    GSErrCode GetUserName(GS::UniString* userName) const;

    // A hash of the path alone (not of the user name), the same in every process, so that
    // folders named after a location are found again.
    UInt32 GenerateHashValue() const { return path_.GenerateHashValue(); }

    friend bool operator==(const Location&, const Location&) = default;

private:
    GS::UniString path_;
    GS::UniString userName_;
};

class FileSystem {
public:
    // Places the running program knows about itself.
    enum SpecialLocation : Int32 {
        ApplicationFile = 1,  // the executable file of the running application
    };

    // ErrParam for a null output or a location this kit does not know, ErrIO when the system
    // does not tell.
    GSErrCode GetSpecialLocation(SpecialLocation which, Location* location) const;

    // Whether anything (a file or a folder) is at the location. NoError with *result false
    // when nothing is there; ErrParam for an empty location, ErrIO when the question cannot be
    // answered (no permission to look, a path too long, a loop of links).
    GSErrCode Contains(const Location& location, bool* result) const;
    // Whether the location, with every symbolic link of what exists of it followed, lies inside
    // the folder (the folder itself does not count); ErrParam for an empty location, ErrIO when
    // the folder cannot be resolved.
    GSErrCode IsInside(const Location& folder, const Location& location, bool* result) const;
    // Creates the folder and every folder above it that is missing; NoError also when it is
    // there. ErrParam for an empty location, ErrIO when a folder cannot be made (or a file
    // stands in the way).
    GSErrCode CreateFolderTree(const Location& folder) const;
    // Copies a file to a new file, written whole or not at all; an existing target (a symbolic
    // link too) is left as it is and answers ErrExists. ErrParam for an empty location, ErrIO
    // when the source cannot be read or the target written.
    GSErrCode Copy(const Location& from, const Location& to) const;
};

// Something is already at the location.
inline constexpr GSErrCode ErrExists = static_cast<GSErrCode>(0x82010006);

inline constexpr FileSystem fileSystem{};

}  // namespace IO

#pragma once

// BCF 2.1 archives of issues: a zip archive with "bcf.version" and one folder per topic, holding
// the topic's "markup.bcf" and a viewpoint "viewpoint.bcfv" that names the IFC GlobalIds of the
// topic's elements. The kind under which an element is attached rides in the viewpoint's
// colouring: one colour per kind; an element that is only selected reads as highlighted.
//
// Archives are made and read in memory. Reading refuses an archive that cannot be unpacked
// safely: more than kBcfMaxEntries entries, an entry name that is absolute or climbs out of the
// archive's folder, or more unpacked bytes than kBcfMaxEntryBytes in one entry or
// kBcfMaxArchiveBytes in all.

#include "ApiTypes.hpp"
#include "Records/MarkUps.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace HostModel {

inline constexpr std::size_t kBcfMaxEntries = 4096;
inline constexpr std::uint64_t kBcfMaxEntryBytes = 16u << 20;
inline constexpr std::uint64_t kBcfMaxArchiveBytes = 64u << 20;

struct BcfComponent {
    API_Guid ifcGuid{};
    API_MarkUpComponentTypeID kind = APIMarkUpComponent_Highlight;
};

struct BcfComment {
    API_Guid guid{};
    std::string author;
    std::string text;
    Int64 date = 0;  // seconds since 1970 (UTC)
};

struct BcfTopic {
    API_Guid guid{};
    std::string title;
    API_Guid relatedTopic{};  // the parent issue; null: none
    Int64 created = 0;
    Int64 modified = 0;
    std::string labels;  // the tag text
    std::vector<BcfComment> comments;
    std::vector<BcfComponent> components;
};

// The archive's bytes; false only when the zip library fails.
bool WriteBcfArchive(const std::vector<BcfTopic>& topics, std::string& archive);
// The topics in the order their markups lie in the archive; false and why for anything but a
// BCF 2.1 archive that is safe to unpack.
bool ReadBcfArchive(std::string_view archive, std::vector<BcfTopic>& topics, std::string& why);

// Whether an entry name stays inside the archive's folder: relative, without a drive, and no
// step ".." (with either separator).
bool IsSafeArchiveEntryName(std::string_view name);

// "2026-12-28T06:21:33Z" and back; reading also takes fractions of a second and offsets
// ("+01:00"); false for anything else.
std::string BcfDateText(Int64 seconds);
bool BcfDateFromText(std::string_view text, Int64& seconds);

}  // namespace HostModel

/*
 * Writes BCF 2.1 topics into a zip archive held in memory and reads such archives back.
 * WriteBcfArchive builds the XML of the version entry and of each topic's folder, then packs all
 * of it; ReadBcfArchive unpacks every entry into a map under size and name limits, checks the
 * version and only then parses the markups, which pull in their viewpoints from the map. A
 * component's kind travels as a colour of the viewpoint, and dates travel as UTC text. The two
 * libzip deleters and the hand-overs of ownership between source and archive decide who frees
 * what, so their order matters.
 */
#include "model/BcfArchives.hpp"

#include "model/Ifc.hpp"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

namespace HostModel {

namespace {

constexpr const char* kVersionEntry = "bcf.version";
constexpr const char* kMarkupName = "markup.bcf";
constexpr const char* kViewpointName = "viewpoint.bcfv";

// The colour of each attachment kind in a viewpoint, by kind.
constexpr std::array<const char*, 4> kKindColors = {"FF00FF00", "FFFFFF00", "FFFF0000", "FF0000FF"};

// Lower case throughout, so that a topic's folder name and the Guid attributes in its XML are
// spelled alike.
std::string GuidText(const API_Guid& guid)
{
    std::string text = APIGuidToString(guid).ToUtf8();
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Writes guid only on success, so a caller may ignore the answer and keep the value it had, as the
// related topic in ReadMarkup does.
bool GuidFromText(const char* text, API_Guid& guid)
{
    GS::Guid read;
    if (text == nullptr || !read.ConvertFromString(text))
        return false;
    guid = GSGuid2APIGuid(read);
    return true;
}

std::string XmlText(const pugi::xml_document& document)
{
    std::ostringstream out;
    // The encoding given here must stay the one that AddDeclaration names in the document.
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Must come before the root element is appended, since an XML declaration stands first. As the
// document then has its own, pugixml adds no default one when saving.
pugi::xml_node AddDeclaration(pugi::xml_document& document)
{
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    return declaration;
}

void AddTextChild(pugi::xml_node parent, const char* name, const std::string& text)
{
    // pugixml copies the text and escapes characters such as & and < when saving, so callers pass
    // it raw.
    parent.append_child(name).text().set(text.c_str());
}

std::string VersionXml()
{
    pugi::xml_document document;
    AddDeclaration(document);
    pugi::xml_node version = document.append_child("Version");
    version.append_attribute("VersionId") = "2.1";
    AddTextChild(version, "DetailedVersion", "2.1");
    return XmlText(document);
}

// viewpointGuid must be the one given to ViewpointXml for the same topic: it ties the Viewpoints
// element to the viewpoint's own document. It is used only with withViewpoint.
std::string MarkupXml(const BcfTopic& topic, bool withViewpoint, const std::string& viewpointGuid)
{
    pugi::xml_document document;
    AddDeclaration(document);
    pugi::xml_node markup = document.append_child("Markup");
    pugi::xml_node node = markup.append_child("Topic");
    node.append_attribute("Guid") = GuidText(topic.guid).c_str();
    node.append_attribute("TopicType") = "Issue";
    // Type and status are the same for every topic; ReadMarkup does not read them back.
    node.append_attribute("TopicStatus") = "Open";
    AddTextChild(node, "Title", topic.title);
    AddTextChild(node, "CreationDate", BcfDateText(topic.created));
    AddTextChild(node, "ModifiedDate", BcfDateText(topic.modified));
    if (!topic.labels.empty())
        AddTextChild(node, "Labels", topic.labels);
    if (topic.relatedTopic != APINULLGuid)
        node.append_child("RelatedTopic").append_attribute("Guid") = GuidText(topic.relatedTopic).c_str();
    for (const BcfComment& comment : topic.comments) {
        // The outer Comment element is the entry, and the inner one of the same name holds its
        // text.
        pugi::xml_node entry = markup.append_child("Comment");
        entry.append_attribute("Guid") = GuidText(comment.guid).c_str();
        AddTextChild(entry, "Date", BcfDateText(comment.date));
        AddTextChild(entry, "Author", comment.author);
        AddTextChild(entry, "Comment", comment.text);
    }
    if (withViewpoint) {
        pugi::xml_node viewpoints = markup.append_child("Viewpoints");
        viewpoints.append_attribute("Guid") = viewpointGuid.c_str();
        // The name is relative to the topic's folder; ReadMarkup puts the folder in front again to
        // find the entry.
        AddTextChild(viewpoints, "Viewpoint", kViewpointName);
    }
    return XmlText(document);
}

// Each component is listed in the selection, and once more under the colour of its kind. Reading
// takes the components from the selection and uses the colours only to find their kinds, so a
// component missing from the selection would be lost.
std::string ViewpointXml(const BcfTopic& topic, const std::string& viewpointGuid)
{
    pugi::xml_document document;
    AddDeclaration(document);
    pugi::xml_node info = document.append_child("VisualizationInfo");
    info.append_attribute("Guid") = viewpointGuid.c_str();
    pugi::xml_node components = info.append_child("Components");
    pugi::xml_node selection = components.append_child("Selection");
    for (const BcfComponent& component : topic.components)
        selection.append_child("Component").append_attribute("IfcGuid") = IfcGlobalIdText(component.ifcGuid).c_str();
    // Elements are visible unless listed otherwise, so selecting the components hides nothing
    // else.
    components.append_child("Visibility").append_attribute("DefaultVisibility") = true;
    pugi::xml_node coloring = components.append_child("Coloring");
    for (std::size_t kind = 0; kind < kKindColors.size(); ++kind) {
        // Stays an empty handle until the first component of this kind turns up, so a kind without
        // components leaves no empty Color element. With kinds 0, 2, 0 the result is two Color
        // elements, the first holding two components.
        pugi::xml_node color;
        for (const BcfComponent& component : topic.components) {
            if (static_cast<std::size_t>(component.kind) != kind)
                continue;
            if (!color) {
                color = coloring.append_child("Color");
                color.append_attribute("Color") = kKindColors[kind];
            }
            color.append_child("Component").append_attribute("IfcGuid") = IfcGlobalIdText(component.ifcGuid).c_str();
        }
    }
    return XmlText(document);
}

// ---- Writing

struct ArchiveDeleter {
    // Drops the archive without writing it, which is what each early return needs. After a
    // successful zip_close the handle is already freed, so it must be released before this runs.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct SourceDeleter {
    // Gives up one reference; the source itself goes when its last reference does.
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDeleter>;
using SourcePtr = std::unique_ptr<zip_source_t, SourceDeleter>;

bool AddEntry(zip_t* archive, const std::string& name, const std::string& content)
{
    // The final 0 leaves the memory with the caller: libzip neither copies nor frees content.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (source == nullptr)
        return false;
    // On success the archive owns the source, on failure it is still ours and must be freed here.
    // With the overwrite flag an entry of the same name is replaced instead of refused, so of two
    // topics with one GUID the later markup stays.
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

// Reads the whole source from its start. A size that is not known, or fewer bytes than that size,
// counts as failure, so bytes is complete when the answer is true.
bool ReadSource(zip_source_t* source, std::string& bytes)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(source) != 0)
        return false;
    bytes.assign(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = bytes.empty() ? 0 : zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    return read == static_cast<zip_int64_t>(stat.size);
}

// ---- Reading

struct FileDeleter {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// size is what the archive's directory claims; true means that the entry unpacked to exactly that
// many bytes.
bool ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, std::string& content)
{
    std::unique_ptr<zip_file_t, FileDeleter> file(zip_fopen_index(archive, index, 0));
    if (!file)
        return false;
    // One byte more than the header says: an entry that unpacks to more is refused.
    content.assign(static_cast<std::size_t>(size) + 1, '\0');
    zip_uint64_t total = 0;
    // zip_fread may give less than asked, so it is called until the end or a full buffer. For a
    // size of 5 the buffer holds 6: an entry of 5 bytes ends with total 5, a longer one fills it
    // to 6, a shorter one stops below 5, and only the first passes.
    while (total < content.size()) {
        const zip_int64_t read = zip_fread(file.get(), content.data() + total, content.size() - total);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        total += static_cast<zip_uint64_t>(read);
    }
    if (total != size)
        return false;
    content.resize(static_cast<std::size_t>(size));
    return true;
}

// pugixml works on its own copy, so content need not outlive the document. Text without any
// element counts as no document.
bool ParseXml(const std::string& content, pugi::xml_document& document)
{
    return static_cast<bool>(document.load_buffer(content.data(), content.size(), pugi::parse_default, pugi::encoding_auto));
}

// A missing element reads as empty text and, like an unreadable date, gives 0; a bad date does not
// make the topic fail.
Int64 DateOf(pugi::xml_node node)
{
    Int64 seconds = 0;
    return BcfDateFromText(node.text().as_string(), seconds) ? seconds : 0;
}

// Adds to components without clearing them, so several viewpoints of one topic gather in one list.
bool ReadViewpoint(const std::string& content, std::vector<BcfComponent>& components, std::string& why)
{
    pugi::xml_document document;
    if (!ParseXml(content, document)) {
        why = "a viewpoint is no XML document";
        return false;
    }
    pugi::xml_node parts = document.child("VisualizationInfo").child("Components");
    // Maps the IFC GUID text to its kind before the selection is read. emplace keeps the first
    // entry, so a component listed under two known colours takes the one that comes first in the
    // document.
    std::map<std::string, API_MarkUpComponentTypeID> kinds;
    for (pugi::xml_node color : parts.child("Coloring").children("Color"))
        for (std::size_t kind = 0; kind < kKindColors.size(); ++kind)
            if (std::strcmp(color.attribute("Color").as_string(), kKindColors[kind]) == 0)
                for (pugi::xml_node component : color.children("Component"))
                    kinds.emplace(component.attribute("IfcGuid").as_string(), static_cast<API_MarkUpComponentTypeID>(kind));
    for (pugi::xml_node component : parts.child("Selection").children("Component")) {
        const std::string text = component.attribute("IfcGuid").as_string();
        BcfComponent read;
        if (!IfcGlobalIdFromText(text, read.ifcGuid))
            continue;  // an element of no IFC identity links to nothing
        // A component without a known colour keeps the kind that a new BcfComponent has.
        if (const auto kind = kinds.find(text); kind != kinds.end())
            read.kind = kind->second;
        components.push_back(read);
    }
    return true;
}

// Fails on a markup without a readable topic GUID or with a viewpoint that is not among the
// entries; softer gaps, such as a missing title or date, leave empty text or 0. On failure topic
// may be partly filled, so the caller must drop it.
bool ReadMarkup(const std::string& folder, const std::string& content, const std::map<std::string, std::string>& entries, BcfTopic& topic,
                std::string& why)
{
    pugi::xml_document document;
    if (!ParseXml(content, document)) {
        why = "the markup of '" + folder + "' is no XML document";
        return false;
    }
    pugi::xml_node markup = document.child("Markup");
    pugi::xml_node node = markup.child("Topic");
    if (!node || !GuidFromText(node.attribute("Guid").as_string(), topic.guid)) {
        why = "the markup of '" + folder + "' has no topic with a GUID";
        return false;
    }
    topic.title = node.child("Title").text().as_string();
    topic.created = DateOf(node.child("CreationDate"));
    topic.modified = DateOf(node.child("ModifiedDate"));
    topic.labels = node.child("Labels").text().as_string();
    if (pugi::xml_node related = node.child("RelatedTopic"))
        GuidFromText(related.attribute("Guid").as_string(), topic.relatedTopic);
    for (pugi::xml_node entry : markup.children("Comment")) {
        BcfComment comment;
        // A comment without a readable GUID is kept under a new one, so reading the same archive
        // twice gives it different GUIDs.
        if (!GuidFromText(entry.attribute("Guid").as_string(), comment.guid))
            comment.guid = GSGuid2APIGuid(GS::Guid::Generate());
        comment.author = entry.child("Author").text().as_string();
        comment.text = entry.child("Comment").text().as_string();
        comment.date = DateOf(entry.child("Date"));
        topic.comments.push_back(std::move(comment));
    }
    for (pugi::xml_node viewpoints : markup.children("Viewpoints")) {
        const std::string file = viewpoints.child("Viewpoint").text().as_string();
        if (file.empty())
            continue;
        // Entry names are matched exactly, with the folder in front, so a viewpoint is looked up
        // only below its own topic's folder.
        const auto found = entries.find(folder + "/" + file);
        if (found == entries.end()) {
            why = "the viewpoint '" + file + "' of '" + folder + "' is missing";
            return false;
        }
        if (!ReadViewpoint(found->second, topic.components, why))
            return false;
    }
    return true;
}

// Days since 1970-01-01 of a civil date, and back.
Int64 DaysFromCivil(Int64 year, unsigned month, unsigned day)
{
    const std::chrono::sys_days days = std::chrono::year_month_day{std::chrono::year{static_cast<int>(year)}, std::chrono::month{month},
                                                                   std::chrono::day{day}};
    // Days before 1970 come out negative: 1969-12-31 gives -1.
    return days.time_since_epoch().count();
}

// Takes exactly digits characters off the front of text, and leaves text as it was on failure. The
// end check refuses a number that stops early: "7:" read as two digits fails at the colon.
bool ReadNumber(std::string_view& text, std::size_t digits, int& value)
{
    if (text.size() < digits)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
    if (error != std::errc{} || end != text.data() + digits)
        return false;
    text.remove_prefix(digits);
    return true;
}

// Takes c off the front of text, or leaves text alone and answers false.
bool Expect(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

// Refuses names that could point outside the folder they are unpacked to: absolute ones, ones with
// a colon as in a drive letter, and ones with ".." as a whole part. Both slashes count as
// separators, whatever the platform.
bool IsSafeArchiveEntryName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes. After a closing
        // slash start equals the size, which still gives a valid empty part.
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string BcfDateText(Int64 seconds)
{
    const std::chrono::sys_seconds time{std::chrono::seconds{seconds}};
    // floor rounds towards the past, so the clock part stays between 0 and 86399 even before 1970:
    // -1 becomes day -1 and clock 86399, written as 1969-12-31T23:59:59Z.
    const std::chrono::sys_days days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{days};
    const Int64 clock = (time - days).count();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(clock / 3600), static_cast<long long>(clock / 60 % 60),
                  static_cast<long long>(clock % 60));
    return text;
}

// Reads from left to right, each step taking its part off text, so anything left at the end is an
// error. seconds is written only on success.
bool BcfDateFromText(std::string_view text, Int64& seconds)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, 4, year) || !Expect(text, '-') || !ReadNumber(text, 2, month) || !Expect(text, '-') || !ReadNumber(text, 2, day) ||
        !Expect(text, 'T') || !ReadNumber(text, 2, hour) || !Expect(text, ':') || !ReadNumber(text, 2, minute) || !Expect(text, ':') ||
        !ReadNumber(text, 2, second))
        return false;
    // Second 60 is let through for leap seconds and counts into the next minute: 23:59:60 equals
    // the following midnight.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    // Fractions of a second are checked for digits and then dropped, since the result counts whole
    // seconds.
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        if (digits == 0)
            return false;
        text.remove_prefix(digits);
    }
    // A time without a zone counts as UTC, the same as one ending in Z.
    Int64 offset = 0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const Int64 sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
        int offsetHours = 0, offsetMinutes = 0;
        if (!ReadNumber(text, 2, offsetHours) || !Expect(text, ':') || !ReadNumber(text, 2, offsetMinutes))
            return false;
        offset = sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else if (!text.empty() && text.front() == 'Z') {
        text.remove_prefix(1);
    }
    if (!text.empty())
        return false;
    // The offset is how far local time is ahead of UTC, so it is subtracted:
    // 1970-01-01T01:00:00+02:00 gives 3600 - 7200 = -3600, an hour before the epoch.
    seconds = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return true;
}

// No topics still give an archive with the version entry. archive is written only in the last
// step, after the zip is complete.
bool WriteBcfArchive(const std::vector<BcfTopic>& topics, std::string& archive)
{
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer)
        return false;
    // The archive is written into the buffer, which outlives it.
    zip_source_keep(buffer.get());
    zip_error_init(&error);
    // On success the archive takes over the extra reference and gives it up when closed or
    // discarded; our own in buffer keeps the finished bytes readable afterwards.
    ArchivePtr zip(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(buffer.get());  // the reference kept for the archive
        return false;
    }
    // The library reads the contents when the archive is closed: they live until then.
    std::vector<std::pair<std::string, std::string>> entries;
    entries.emplace_back(kVersionEntry, VersionXml());
    for (const BcfTopic& topic : topics) {
        const std::string folder = GuidText(topic.guid);
        const bool withViewpoint = !topic.components.empty();
        // One GUID per topic goes into both the markup and the viewpoint document, which must
        // agree.
        const std::string viewpointGuid = GuidText(GSGuid2APIGuid(GS::Guid::Generate()));
        entries.emplace_back(folder + "/" + kMarkupName, MarkupXml(topic, withViewpoint, viewpointGuid));
        if (withViewpoint)
            entries.emplace_back(folder + "/" + kViewpointName, ViewpointXml(topic, viewpointGuid));
    }
    // Runs only once the list is complete: growing the vector may move its strings, while the
    // archive already points into their memory.
    for (const auto& [name, content] : entries)
        if (!AddEntry(zip.get(), name, content))
            return false;
    // A failed close leaves the archive open, and the deleter then discards it. After a successful
    // one the handle is gone, so it is released without being freed again.
    if (zip_close(zip.get()) != 0)
        return false;
    static_cast<void>(zip.release());
    return ReadSource(buffer.get(), archive);
}

// topics is replaced only when the whole archive has been read; on failure it keeps its content
// and why tells the reason.
bool ReadBcfArchive(std::string_view bytes, std::vector<BcfTopic>& topics, std::string& why)
{
    if (bytes.size() > kBcfMaxArchiveBytes) {
        why = "the file is larger than an archive may be";
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source points into bytes without copying them, so bytes must stay alive until the
    // archive is closed at the end of this call.
    SourcePtr source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
    zip_error_fini(&error);
    if (!source) {
        why = "the archive cannot be read";
        return false;
    }
    zip_error_init(&error);
    ArchivePtr zip(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!zip) {
        why = "the file is no zip archive";
        return false;  // the source is still ours
    }
    static_cast<void>(source.release());  // the archive owns it now
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > kBcfMaxEntries) {
        why = "the archive has more entries than allowed";
        return false;
    }
    std::map<std::string, std::string> entries;
    std::vector<std::string> markups;  // the topics' folders in archive order
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), i, 0, &stat) != 0 || (stat.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE)) {
            why = "an entry of the archive cannot be read";
            return false;
        }
        const std::string name = stat.name;
        if (!IsSafeArchiveEntryName(name)) {
            why = "the entry name '" + name + "' leaves the archive's folder";
            return false;
        }
        if (name.back() == '/')
            continue;  // a folder
        // total never passes kBcfMaxArchiveBytes, so the subtraction cannot wrap. Both limits are
        // checked against the stated size before any memory is taken for the content.
        if (stat.size > kBcfMaxEntryBytes || stat.size > kBcfMaxArchiveBytes - total) {
            why = "the archive unpacks to more than allowed";
            return false;
        }
        total += stat.size;
        std::string content;
        if (!ReadEntry(zip.get(), i, stat.size, content)) {
            why = "the entry '" + name + "' cannot be unpacked";
            return false;
        }
        const std::size_t slash = name.find('/');
        // Only a markup directly inside a top folder makes a topic: "a/markup.bcf" counts,
        // "a/b/markup.bcf" does not. The folder need not be named after the topic, whose GUID
        // comes from the XML.
        if (slash != std::string::npos && name.substr(slash + 1) == kMarkupName)
            markups.push_back(name.substr(0, slash));
        entries.emplace(name, std::move(content));
    }
    const auto version = entries.find(kVersionEntry);
    pugi::xml_document versionDocument;
    // Three characters are compared, so a longer version text that begins with 2.1 passes too.
    if (version == entries.end() || !ParseXml(version->second, versionDocument) ||
        std::string_view(versionDocument.child("Version").attribute("VersionId").as_string()).substr(0, 3) != "2.1") {
        why = "the archive is no BCF 2.1 file";
        return false;
    }
    std::vector<BcfTopic> read;
    for (const std::string& folder : markups) {
        BcfTopic topic;
        // at() finds the entry, because a folder enters markups only together with its markup's
        // content.
        if (!ReadMarkup(folder, entries.at(folder + "/" + kMarkupName), entries, topic, why))
            return false;
        read.push_back(std::move(topic));
    }
    topics = std::move(read);
    return true;
}

}  // namespace HostModel

// Host operations that write issues to BCF files and read them back. The archive is made and read
// whole in memory (model/BcfArchives): nothing of it is ever unpacked to disk.

#include "Host.hpp"
#include "model/BcfArchives.hpp"
#include "model/Ifc.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "IO/Location.hpp"
#include "IO/NativeFiles.hpp"
#include "IO/WholeFile.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

std::string PathOf(const IO::Location& location)
{
    return location.ToNativePath();
}

// The file's bytes, no more than an archive may hold; false when it cannot be read or is larger.
GSErrCode ReadArchiveFile(const std::string& path, std::string& bytes)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(IO::OpenNativeFile(path, "rb"), &std::fclose);
    if (!file)
        return APIERR_NOTFOUND;
    bytes.clear();
    char buffer[65536];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        if (bytes.size() + read > HostModel::kBcfMaxArchiveBytes)
            return APIERR_GENERAL;
        bytes.append(buffer, read);
    }
    return std::ferror(file.get()) != 0 ? IO::ErrIO : NoError;
}

HostModel::BcfTopic TopicOf(const HostModel::MarkUp& markUp, bool useExternalId)
{
    const HostModel::Project& project = TheHost().project;
    HostModel::BcfTopic topic;
    topic.guid = markUp.guid;
    topic.title = markUp.name;
    topic.relatedTopic = markUp.parent;
    topic.created = markUp.creaTime;
    topic.modified = markUp.modiTime;
    topic.labels = markUp.tagText;
    for (const HostModel::MarkUpComment& comment : markUp.comments)
        topic.comments.push_back({comment.guid, comment.author, comment.text, comment.creaTime});
    for (const HostModel::MarkUpAttachment& attachment : markUp.attachments) {
        const HostModel::Element* element = project.elements.Find(attachment.element);
        if (element == nullptr || !HostModel::HasIfcObject(*element))
            continue;  // deleted since, or of no IFC identity to name it by
        const HostModel::ElementIfcIds ids = HostModel::IfcIdsOf(project.ifc, *element);
        topic.components.push_back({useExternalId && ids.externalId != APINULLGuid ? ids.externalId : ids.globalId, attachment.kind});
    }
    return topic;
}

// The project's elements by either of their IFC GlobalIds.
std::map<API_Guid, API_Guid> ElementsByIfcGuid()
{
    const HostModel::Project& project = TheHost().project;
    std::map<API_Guid, API_Guid> found;
    for (const HostModel::Element& element : project.elements.All()) {
        if (!HostModel::HasIfcObject(element))
            continue;
        const HostModel::ElementIfcIds ids = HostModel::IfcIdsOf(project.ifc, element);
        found.emplace(ids.globalId, element.record.header.guid);
        if (ids.externalId != APINULLGuid)
            found.emplace(ids.externalId, element.record.header.guid);
    }
    return found;
}

HostModel::MarkUp MarkUpOf(const HostModel::BcfTopic& topic, const std::map<API_Guid, API_Guid>& elements)
{
    HostModel::MarkUp markUp;
    markUp.guid = topic.guid;
    markUp.name = topic.title;
    markUp.parent = topic.relatedTopic;
    markUp.creaTime = topic.created;
    markUp.modiTime = topic.modified;
    markUp.tagText = topic.labels;
    for (const HostModel::BcfComment& comment : topic.comments)
        markUp.comments.push_back({comment.guid, comment.author, comment.text, APIComment_Unknown, comment.date});
    for (const HostModel::BcfComponent& component : topic.components) {
        const auto element = elements.find(component.ifcGuid);
        if (element == elements.end())
            continue;
        const auto kept = std::find_if(markUp.attachments.begin(), markUp.attachments.end(),
                                       [&](const HostModel::MarkUpAttachment& a) { return a.element == element->second; });
        if (kept == markUp.attachments.end())
            markUp.attachments.push_back({element->second, component.kind});
    }
    return markUp;
}

// The host's relations as the import's provider sees them, and back into the project.
IfcRelationTablesByModel RelationsByModel()
{
    IfcRelationTablesByModel relations;
    for (const HostModel::ModelRelations& entry : TheHost().project.ifc.importedRelations)
        relations.Put(GS::UniString(entry.model.c_str(), CC_UTF8), HostModel::RelationTablesOf(entry.relations));
    return relations;
}

void KeepRelations(const IfcRelationTablesByModel& relations)
{
    std::vector<HostModel::ModelRelations> kept;
    for (const auto& [model, tables] : relations)
        kept.push_back({model.ToUtf8(), HostModel::IfcRelationsOf(tables)});
    TheHost().project.ifc.importedRelations = std::move(kept);
}

}  // namespace

GSErrCode HostMarkUpsExportToBcf(API_Token, const IO::Location* file, const GS::Array<API_Guid>* markUps, bool useExternalId,
                                 bool /*alignBySurveyPoint: the viewpoints carry no camera to align*/)
{
    if (file == nullptr || markUps == nullptr || !IO::NamesAFileToWrite(PathOf(*file)))
        return APIERR_BADPARS;
    const HostModel::MarkUpStore& store = TheHost().project.markUps;
    std::vector<HostModel::BcfTopic> topics;
    for (const API_Guid& guid : *markUps) {
        const HostModel::MarkUp* markUp = store.Find(guid);
        if (markUp == nullptr)
            return APIERR_NOTFOUND;
        if (std::none_of(topics.begin(), topics.end(), [&](const HostModel::BcfTopic& t) { return t.guid == guid; }))
            topics.push_back(TopicOf(*markUp, useExternalId));
    }
    std::string archive;
    if (!HostModel::WriteBcfArchive(topics, archive))
        return APIERR_GENERAL;
    return IO::WriteWholeFile(PathOf(*file), archive.data(), archive.size());
}

// Every topic of the file or none: a topic of an issue the project has replaces it; a parent the
// project does not have after the import leaves the issue at the top level.
GSErrCode HostMarkUpsImportFromBcf(API_Token, const IO::Location* file, bool /*flag*/, IfcRelationTablesProvider provider, void* providerData,
                                   Int32 /*reserved*/, bool /*alignBySurveyPoint: the viewpoints carry no camera to align*/)
{
    DevHost::Host& host = TheHost();
    if (file == nullptr || provider == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    std::string bytes;
    if (const GSErrCode err = ReadArchiveFile(PathOf(*file), bytes); err != NoError)
        return err;
    std::vector<HostModel::BcfTopic> topics;
    std::string why;
    if (!HostModel::ReadBcfArchive(bytes, topics, why))
        return APIERR_GENERAL;

    IfcRelationTablesByModel relations = RelationsByModel();
    if (const GSErrCode err = provider(&relations, providerData); err != NoError)
        return err;
    KeepRelations(relations);

    const std::map<API_Guid, API_Guid> elements = ElementsByIfcGuid();
    HostModel::MarkUpStore& store = host.project.markUps;
    for (const HostModel::BcfTopic& topic : topics) {
        HostModel::MarkUp markUp = MarkUpOf(topic, elements);
        if (HostModel::MarkUp* kept = store.Find(markUp.guid); kept != nullptr)
            *kept = std::move(markUp);
        else
            store.Add(std::move(markUp));
    }
    for (const HostModel::BcfTopic& topic : topics)
        if (HostModel::MarkUp* markUp = store.Find(topic.guid); markUp->parent == markUp->guid || store.Find(markUp->parent) == nullptr)
            markUp->parent = APINULLGuid;
    return NoError;
}

}  // namespace HostImplementation

#pragma once

// The 3D window's projection, sun and story range, and the project's 3D Documents: each keeps
// its own projection, fills, vectorial effects, copy of the 3D filter and cutting planes.

#include "Records/CutPlanes.hpp"
#include "Records/View3D.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostModel {

struct Project;

struct StoryRange {
    Int16 firstStory = 0;
    Int16 lastStory = 0;
    bool allStories = true;
    bool trimToStoryRange = false;

    bool Shows(Int16 story) const { return allStories || (story >= firstStory && story <= lastStory); }
};

// A parallel view from above with the sun kept as given, for projects that say nothing else.
API_3DProjectionInfo DefaultProjection();
// Materials shaded on the uncut surfaces; shadows in the first fill and pens.
API_3DDocumentFills DefaultDocumentFills();
API_3DDocumentDefaults DefaultDocumentDefaults();
// What the host takes as fills: one of the three uncut fill types, pens 0 to 255, an index of
// at least 0.
bool FillsAreValid(const API_3DDocumentFills& fills);

// The 3D window's cutting planes: whether it cuts, and the planes (kept while it does not).
struct CutPlanes3D {
    bool on = false;
    std::vector<API_3DCutShapeType> planes;
};

struct View3D {
    API_3DProjectionInfo projection = DefaultProjection();
    StoryRange storyRange;
    CutPlanes3D cutPlanes;
};

struct Document3D {
    API_Guid database{};
    API_3DProjectionInfo projection = DefaultProjection();
    API_3DDocumentFills fills = DefaultDocumentFills();
    UInt16 effects = 0;
    std::vector<API_ElemTypeID> hiddenIn3D;
    StoryRange storyRange;
    std::vector<API_3DCutPlane> cutPlanes;
};

struct Documents3D {
    API_3DDocumentDefaults defaults = DefaultDocumentDefaults();
    std::vector<Document3D> documents;

    Document3D* Find(const API_Guid& database);
    const Document3D* Find(const API_Guid& database) const;
};

// The 3D filter record from the element types hidden and the story range, and back.
void FillFilter(const std::vector<API_ElemTypeID>& hiddenIn3D, const StoryRange& range, API_3DFilter& filter);
void TakeFilter(const API_3DFilter& filter, std::vector<API_ElemTypeID>& hiddenIn3D, StoryRange& range);

// A new 3D Document of the database: what the 3D window shows now, with the defaults' fills and
// sun shadow switches.
Document3D NewDocument3D(const Project& project, const API_Guid& database);

// The project file's "view3D" and "documents3D" members. Reading needs the project's databases
// already read: every 3D Document database gets its settings (from the defaults when the file
// has none for it), and settings must belong to a 3D Document database.
bool Views3DFromJson(const nlohmann::ordered_json& document, Project& project, std::string& error);
void Views3DToJson(const Project& project, nlohmann::ordered_json& document);

}  // namespace HostModel

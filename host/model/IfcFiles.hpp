#pragma once

// The project's IFC files as this host writes and reads them: its own small format (a JSON
// document) holding the project's name, its stories and the building's elements. The IFC
// export and the host's IFC add-on write it; the IFC add-on opens and merges it.

#include "ApiTypes.hpp"
#include "model/Project.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace HostModel {

struct IfcFileOptions {
    std::string translator;   // the export translator's name; empty: none is named
    std::string fileType;     // "ifc", "ifcxml", ...; empty: none is named
    bool entireModel = true;  // false: the element types the 3D filter hides stay out
};

// The building goes into IFC: the model's elements but drafting (hatches, texts, pictures,
// drawings), each with the names of its IFC properties and, so that the file can be opened or
// merged again, its record in the project file format.
nlohmann::ordered_json IfcFileOf(const Project& project, const IfcFileOptions& options);

// Written beside the target and renamed over it, so a failed write leaves no half file: 0, or
// the file kit's IO::ErrIO.
GSErrCode WriteIfcFile(const std::string& path, const nlohmann::ordered_json& document);

// An IFC file this host wrote: APIERR_NOTFOUND when there is no such file, IO::ErrIO when it
// cannot be read, APIERR_BADPARS when it is not an IFC file of this host.
GSErrCode ReadIfcFile(const std::string& path, nlohmann::ordered_json& document);

// Opening an IFC file makes a new untitled project from the host's template with the file's
// name, stories and elements. False, with the reason, when they do not make a project.
bool ProjectFromIfcFile(const nlohmann::ordered_json& file, Project& project, std::string& error);

// Merging adds the file's elements that the project does not have yet (by identifier) to the
// project. False, with the reason, when they do not fit it (a story the project lacks, an
// attribute it does not have); the project is unchanged then.
bool MergeIfcFile(const nlohmann::ordered_json& file, Project& project, std::string& error);

}  // namespace HostModel

#pragma once

// The settings of a 3D Document as the own commands read and write them: the holder that
// releases what a read hands over, the readers of the shadow fill and the uncut surfaces, and
// the answer that describes a document.

#include "HostOperationList.hpp"

#include "GSRoot/ObjectState.hpp"

namespace Ombravo {

// One read of a 3D Document's settings. The host hands over a memory handle with them; it is
// released when the holder reads again, is released, or goes.
class DocumentSettingsHolder {
public:
    DocumentSettingsHolder();
    ~DocumentSettingsHolder();
    DocumentSettingsHolder(const DocumentSettingsHolder&) = delete;
    DocumentSettingsHolder& operator=(const DocumentSettingsHolder&) = delete;

    GSErrCode Read(const API_Guid& database);
    GSErrCode Write(const API_Guid& database) const;
    void Release();

    API_3DDocumentSettings& Settings() { return settings_; }
    const API_3DDocumentSettings& Settings() const { return settings_; }

private:
    API_3DDocumentSettings settings_;
};

// "fillIndex", "fillPen", "backgroundPen" and "contourPen", each when given.
void ReadShadowFill(const GS::ObjectState& shadowFill, API_3DDocumentFills& fills);

// "fillUncutSurfaces", then "uncutSurfaces" ("fill", "fillType", "pen"), so that the object's
// "fill" wins. True when either member was given.
bool ReadUncutSurfaces(const GS::ObjectState& request, API_3DDocumentFills& fills);

// "penColor", "materialShaded", "materialNotShaded"; "other" for any other number.
const char* UncutFillTypeName(Int32 fillType);

// Sets "success": true and, when the document's settings read afresh, adds "effects3D",
// "shadowFill", "fillUncutSurfaces", "uncutSurfaces" and "isPerspective".
void DocumentSettingsToJson(GS::ObjectState& answer, const API_Guid& database);

}  // namespace Ombravo

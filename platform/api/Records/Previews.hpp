#pragma once

// The preview picture of an element, drawn by the host.

#include "GSRoot/MemoryHandles.hpp"
#include "Graphix/NativeImage.hpp"

enum API_PreviewViewKind : Int32 {
    APIPreview_2D = 0,
    APIPreview_3D = 1,
    APIPreview_Section = 2,
};

// image stays the caller's; the host hands back in drawing the drawing it rendered from, a
// handle the caller releases whatever the call answered.
struct API_ElemPreviewPars {
    API_PreviewViewKind viewKind;
    NewDisplay::NativeImage* image;
    GSHandle drawing;
};

#pragma once

// The add-on's palette: its fixed identifier, the holder that creates it on first use, and its
// registration with the host's registry of modeless windows.

#include "GSRoot/Guid.hpp"

#include <memory>

class OmbravoPalette;

// Defined with the add-on's other load-time objects (Src/AddOnStatics.cpp).
extern const GS::Guid PaletteGuid;
extern std::shared_ptr<OmbravoPalette> PaletteHolder;

// The 32-bit wrap-around sum of the identifier's four 32-bit words in memory order.
UInt32 PaletteReferenceId(const GS::Guid& paletteGuid);

GSErrCode RegisterPalette();
GSErrCode PaletteControlCallback(Int32 referenceId, Int32 message, UInt8* answer);

#pragma once

// Resource modules: the resources compiled into an add-on library (strings, identity record,
// files, icons). An add-on opens its own module from the image linked into it; the host opens
// the same resources from the library file without loading it.
//
// A resource's data is stored as the resource tools wrote it; a string list ("STRS") is a
// 32-bit little-endian byte count followed by NUL-terminated UTF-8 texts numbered from 1.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/MemoryHandles.hpp"
#include "GSRoot/UniString.hpp"

#include <string>

struct ResourceModuleTag;
using GSResModule = const ResourceModuleTag*;

// Name of the library section that holds the resource image (a PE image keeps only 8
// characters of a section name).
#ifdef _WIN32
inline constexpr const char* kResourceSectionName = ".ombrsrc";
#else
inline constexpr const char* kResourceSectionName = "ombravo_rsrc";
#endif

// Both answer nullptr when the image is not a readable resource image.
GSResModule RSOpenModuleFromImage(const void* image, USize size);
GSResModule RSOpenModuleFromFile(const char* libraryPath);  // UTF-8 path
void RSCloseModule(GSResModule module);
Int32 RSGetOpenModuleCount();

// A new handle holding a copy of the resource's data, or nullptr when the module lacks it.
// Every call is counted, so tests can see how often resources are read.
GSHandle RSLoadResource_ParamAdapter(GSType resourceType, GSResModule module, GSResID resourceId);
// String `index` (from 1) of string list resource `resourceId`; false and `text` unchanged when absent.
bool RSGetIndString_ParamAdapter(GS::UniString* text, GSResID resourceId, Int32 index, GSResModule module);

Int64 RSGetLoadCount();

// Copy of the resource's data for callers outside the add-on; false when absent.
bool RSGetResourceData(GSResModule module, GSType resourceType, GSResID resourceId, std::string& data);

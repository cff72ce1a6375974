#include "Vexal/Framework/SchemaDefinitions.hpp"

#include "HostInterface.hpp"
#include "RS/Resources.hpp"

#include <algorithm>
#include <cstring>

GS::UniString LoadTextResource(GSResID resourceId)
{
    GSHandle handle = RSLoadResource_ParamAdapter(MakeFourCharCode("FILE"), HostOwnResourceModuleGet(), resourceId);
    if (handle == nullptr)
        return {};
    // The stored resource is a 32-bit little-endian byte count, the text, and a terminator
    // that the count leaves out.
    const GSSize size = BMGetHandleSize(handle);
    GS::UniString text;
    if (size >= 4) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*handle);
        const std::size_t count = UInt32(bytes[0]) | (UInt32(bytes[1]) << 8) | (UInt32(bytes[2]) << 16) | (UInt32(bytes[3]) << 24);
        const std::size_t available = std::min<std::size_t>(count, static_cast<std::size_t>(size) - 4);
        text = GS::UniString(*handle + 4, static_cast<USize>(available), CC_Default);
    }
    BMKillHandle(&handle);
    return text;
}

const GS::UniString& GetCommonSchemaDefinitions()
{
    // An unreadable resource still answers a document, one without definitions, so that the
    // host's call never fails on it; the resource is part of every build.
    static const GS::UniString definitions = [] {
        GS::UniString text = LoadTextResource(kCommonSchemaDefinitionsResId);
        return text.IsEmpty() ? GS::UniString("{}") : text;
    }();
    return definitions;
}

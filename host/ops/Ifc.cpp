// Host operations of IFC: the export translators, the export itself (a project save of file
// type 35, written in this host's own small format) and the IFC properties kept on elements.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include <unistd.h>

namespace HostImplementation {

using DevHost::TheHost;
using Json = nlohmann::ordered_json;

namespace {

// The identifier handles of the translators stay the host's: one per translator, made when it is
// first listed and kept until the host ends, so that every list hands out the same handle.
class TranslatorHandles {
public:
    ~TranslatorHandles()
    {
        for (auto& [id, handle] : handles_)
            BMKillHandle(&handle);
    }

    GSHandle Of(const std::string& id)
    {
        GSHandle& handle = handles_[id];
        if (handle == nullptr) {
            handle = BMAllocateHandle(static_cast<GSSize>(id.size()), 0, 0);
            if (handle != nullptr)
                std::memcpy(*handle, id.data(), id.size());
        }
        return handle;
    }

private:
    std::map<std::string, GSHandle> handles_;
};

TranslatorHandles& Handles()
{
    static TranslatorHandles handles;
    return handles;
}

std::string HandleText(GSConstHandle handle)
{
    return handle == nullptr ? std::string() : std::string(*handle, static_cast<std::size_t>(BMGetHandleSize(handle)));
}

void CopyToBuffer(const std::string& utf8, API_UniCharBuffer256& buffer)
{
    const std::u16string units = GS::Utf8ToUtf16(utf8);
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, units.data(), std::min<std::size_t>(units.size(), 255) * sizeof(char16_t));
}

std::string FromBuffer(const API_UniCharBuffer256& buffer)
{
    std::size_t length = 0;
    while (length < 256 && buffer[length] != 0)
        ++length;
    return GS::Utf16ToUtf8(std::u16string_view(buffer, length));
}

const HostModel::IfcTranslator* TranslatorOf(const API_IFCTranslatorIdentifier& identifier)
{
    const std::string id = HandleText(identifier.innerReference);
    for (const HostModel::IfcTranslator& translator : TheHost().project.ifc.translators)
        if (translator.id == id)
            return &translator;
    return nullptr;
}

Json IfcFileOf(const HostModel::Project& project, const HostModel::IfcTranslator& translator, bool entireModel)
{
    Json elements = Json::array();
    for (const HostModel::Element& element : project.elements.All()) {
        const API_ElemTypeID type = element.record.header.typeID;
        if (element.database != APINULLGuid || type == API_HatchID || type == API_TextID || type == API_PictureID ||
            type == API_DrawingID)
            continue;  // only the building goes into IFC
        if (!entireModel && std::find(project.hiddenIn3D.begin(), project.hiddenIn3D.end(), type) != project.hiddenIn3D.end())
            continue;
        Json properties = Json::array();
        if (const auto* kept = project.ifc.PropertiesOf(element.record.header.guid))
            for (const HostModel::IfcProperty& property : *kept)
                properties.push_back({{"propertySet", property.propertySet}, {"name", property.name},
                                      {"kind", HostModel::IfcPropertyKindName(property.kind)}});
        elements.push_back({{"guid", APIGuid2GSGuid(element.record.header.guid).ToString().ToStdString()},
                            {"type", HostModel::ElementTypeName(type)},
                            {"elementId", element.elementId},
                            {"properties", properties}});
    }
    return {{"format", "Ombravo development host IFC"}, {"version", 1}, {"translator", translator.name},
            {"project", project.name}, {"elements", elements}};
}

// Written beside the target and renamed over it, so a failed export leaves no half file.
GSErrCode WriteIfcFile(const std::string& path, const Json& document)
{
    const std::string temporary = path + ".exporting-" + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return IO::ErrIO;
        file << document.dump(2) << '\n';
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return IO::ErrIO;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return IO::ErrIO;
    }
    return NoError;
}

}  // namespace

GSErrCode HostIfcExportTranslatorsGet(API_Token, GS::Array<API_IFCTranslatorIdentifier>* translators)
{
    if (translators == nullptr)
        return APIERR_BADPARS;
    GS::Array<API_IFCTranslatorIdentifier> list;
    for (const HostModel::IfcTranslator& translator : TheHost().project.ifc.translators) {
        API_IFCTranslatorIdentifier identifier;
        ZeroFill(identifier);
        identifier.innerReference = Handles().Of(translator.id);
        if (identifier.innerReference == nullptr)
            return APIERR_MEMFULL;
        CopyToBuffer(translator.name, identifier.name);
        list.Push(identifier);
    }
    *translators = std::move(list);
    return NoError;
}

// Only an IFC export is a save this host offers.
GSErrCode HostProjectSaveAs(API_Token, const API_FileSavePars* file, const void* typeSpecificPars, Int32 /*flags*/)
{
    if (file == nullptr || file->file == nullptr || file->file->IsEmpty() || typeSpecificPars == nullptr)
        return APIERR_BADPARS;
    if (file->fileTypeID != APIFType_IfcFile)
        return APIERR_BADPARS;
    const auto& ifc = *static_cast<const API_SavePars_Ifc*>(typeSpecificPars);
    if (ifc.fileFormat != 0 || (ifc.elementsToExport != 0 && ifc.elementsToExport != 1))
        return APIERR_BADPARS;
    const HostModel::IfcTranslator* translator = TranslatorOf(ifc.translator);
    if (translator == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    return WriteIfcFile(file->file->ToNativePath(), IfcFileOf(project, *translator, ifc.elementsToExport == 1));
}

GSErrCode HostElementIfcPropertiesGet(API_Token, const API_Guid* element, bool storedOnly, GS::Array<API_IFCProperty>* properties)
{
    if (element == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    if (project.FindElementInCurrentDatabase(*element) == nullptr)
        return APIERR_NOTFOUND;
    GS::Array<API_IFCProperty> list;
    if (const auto* kept = project.ifc.PropertiesOf(*element)) {
        for (const HostModel::IfcProperty& property : *kept) {
            if (storedOnly && !property.stored)
                continue;
            API_IFCProperty record;
            ZeroFill(record);
            CopyToBuffer(property.propertySet, record.propertySetName);
            CopyToBuffer(property.name, record.propertyName);
            CopyToBuffer(property.description, record.description);
            record.kind = property.kind;
            const HostModel::IfcValue& value = property.nominal;
            CopyToBuffer(value.valueType, record.nominalValue.valueType);
            record.nominalValue.primitiveType = value.primitive;
            record.nominalValue.intValue = value.integer;
            record.nominalValue.doubleValue = value.real;
            record.nominalValue.boolValue = value.boolean;
            record.nominalValue.logicalValue = value.logical;
            CopyToBuffer(value.text, record.nominalValue.stringValue);
            list.Push(record);
        }
    }
    *properties = std::move(list);
    return NoError;
}

// Writes a single-value property onto the element, inside an undo step; a property of the same
// set and name is replaced.
GSErrCode HostElementIfcPropertySet(API_Token, const API_Guid* element, const API_IFCProperty* property)
{
    DevHost::Host& host = TheHost();
    if (element == nullptr || property == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    if (host.project.FindElementInCurrentDatabase(*element) == nullptr)
        return APIERR_NOTFOUND;
    HostModel::IfcProperty kept;
    kept.propertySet = FromBuffer(property->propertySetName);
    kept.name = FromBuffer(property->propertyName);
    kept.description = FromBuffer(property->description);
    kept.kind = property->kind;
    if (kept.propertySet.empty() || kept.name.empty() || kept.kind != API_IFCPropertySingleValueKind)
        return APIERR_BADPARS;
    const API_IFCPropertyValue& value = property->nominalValue;
    kept.nominal.valueType = FromBuffer(value.valueType);
    kept.nominal.primitive = value.primitiveType;
    switch (value.primitiveType) {
        case API_IFCPropertyIntegerValue: kept.nominal.integer = value.intValue; break;
        case API_IFCPropertyRealValue:
            if (!std::isfinite(value.doubleValue))
                return APIERR_BADPARS;
            kept.nominal.real = value.doubleValue;
            break;
        case API_IFCPropertyBooleanValue: kept.nominal.boolean = value.boolValue; break;
        case API_IFCPropertyLogicalValue:
            if (value.logicalValue < 0 || value.logicalValue > 2)
                return APIERR_BADPARS;
            kept.nominal.logical = value.logicalValue;
            break;
        case API_IFCPropertyStringValue: kept.nominal.text = FromBuffer(value.stringValue); break;
        default: return APIERR_BADPARS;
    }
    if (kept.nominal.valueType.empty())
        return APIERR_BADPARS;
    host.project.ifc.Put(*element, kept);
    return NoError;
}

}  // namespace HostImplementation

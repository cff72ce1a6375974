// Host operations of IFC: the export translators, the export itself (a project save of file
// type 35, written in this host's own small format), the IFC properties kept on elements, and
// the IFC objects of elements with their identifiers and types (through the object-style
// accessor, and through the classic operations of Archicad 27).

#include "Host.hpp"
#include "model/IfcFiles.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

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

void FillValue(const HostModel::IfcValue& value, API_IFCPropertyValue& record)
{
    CopyToBuffer(value.valueType, record.valueType);
    record.primitiveType = value.primitive;
    record.intValue = value.integer;
    record.doubleValue = value.real;
    record.boolValue = value.boolean;
    record.logicalValue = value.logical;
    CopyToBuffer(value.text, record.stringValue);
    record.absent = value.absent;
}

// The project keeps no more values per list than a record carries (kMaxIfcPropertyValues).
Int32 FillValues(const std::vector<HostModel::IfcValue>& values, API_IFCPropertyValue (&records)[API_IFCPropertyMaxValues])
{
    const std::size_t count = std::min<std::size_t>(values.size(), API_IFCPropertyMaxValues);
    for (std::size_t i = 0; i < count; ++i)
        FillValue(values[i], records[i]);
    return static_cast<Int32>(count);
}

// The properties of an element in the host's order, every one or only those kept on the element.
GSErrCode PropertyRecordsOf(const API_Guid& element, bool storedOnly, GS::Array<API_IFCProperty>& properties)
{
    GS::Array<API_IFCProperty> list;
    if (const auto* kept = TheHost().project.ifc.PropertiesOf(element)) {
        for (const HostModel::IfcProperty& property : *kept) {
            if (storedOnly && !property.stored)
                continue;
            API_IFCProperty& record = list.PushNew();
            ZeroFill(record);
            CopyToBuffer(property.propertySet, record.propertySetName);
            CopyToBuffer(property.name, record.propertyName);
            CopyToBuffer(property.description, record.description);
            record.kind = property.kind;
            FillValue(property.nominal, record.nominalValue);
            record.valueCount = FillValues(property.values, record.values);
            record.definedValueCount = FillValues(property.definedValues, record.definedValues);
            FillValue(property.lowerBound, record.lowerBoundValue);
            FillValue(property.upperBound, record.upperBoundValue);
            FillValue(property.setPoint, record.setPointValue);
        }
    }
    properties = std::move(list);
    return NoError;
}

// The element of an IFC object, when the current database still shows it and it has one.
const HostModel::Element* ElementWithIfcObject(const API_Guid& guid)
{
    const HostModel::Element* element = TheHost().project.FindElementInCurrentDatabase(guid);
    return element != nullptr && HostModel::HasIfcObject(*element) ? element : nullptr;
}

// The accessor's calls name the add-on they are made for: the one the host gives the loaded
// add-on (which follows from its identity resource alone).
bool IsTheAddOn(const API_Guid* addOnGuid)
{
    if (addOnGuid == nullptr)
        return false;
    API_Guid own;
    ZeroFill(own);
    const auto context = reinterpret_cast<API_RegistrationContext>(&own);
    return HostAddOnGuidGet(context, TheHost().Token(), &own) == NoError && own == *addOnGuid;
}

// The model's elements with an IFC object whose own GlobalId is globalId or whose external one
// is externalId (a null identifier matches nothing), in the project's order.
std::vector<API_Guid> ElementsWithIfcIds(const API_Guid& globalId, const API_Guid& externalId)
{
    const HostModel::Project& project = TheHost().project;
    // An element's GlobalId is its own identifier unless the project gives it another: the
    // candidates are the element of that identifier and the elements the project gives ids.
    std::vector<const HostModel::Element*> candidates;
    if (globalId != APINULLGuid)
        if (const HostModel::Element* element = project.elements.Find(globalId))
            candidates.push_back(element);
    for (const HostModel::ElementIfcIdentity& identity : project.ifc.identities)
        if (const HostModel::Element* element = project.elements.Find(identity.element))
            candidates.push_back(element);
    // In the order of the project's elements, each once: the store keeps them in one list.
    std::sort(candidates.begin(), candidates.end(), std::less<const HostModel::Element*>());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const API_Guid database = project.CurrentElementDatabase();
    std::vector<API_Guid> found;
    for (const HostModel::Element* element : candidates) {
        if (element->database != database || !HostModel::HasIfcObject(*element))
            continue;
        const HostModel::ElementIfcIds ids = HostModel::IfcIdsOf(project.ifc, *element);
        if ((globalId != APINULLGuid && ids.globalId == globalId) || (externalId != APINULLGuid && ids.externalId == externalId))
            found.push_back(element->record.header.guid);
    }
    return found;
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
    HostModel::IfcFileOptions options;
    options.translator = translator->name;
    options.entireModel = ifc.elementsToExport == 1;
    return HostModel::WriteIfcFile(file->file->ToNativePath(), HostModel::IfcFileOf(TheHost().project, options));
}

GSErrCode HostElementIfcPropertiesGet(API_Token, const API_Guid* element, bool storedOnly, GS::Array<API_IFCProperty>* properties)
{
    if (element == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    if (TheHost().project.FindElementInCurrentDatabase(*element) == nullptr)
        return APIERR_NOTFOUND;
    return PropertyRecordsOf(*element, storedOnly, *properties);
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

GSErrCode HostIfcObjectsByGlobalIdFind(API_Token, const API_Guid* addOnGuid, const GS::UniString* globalId,
                                       GS::Array<API_IFCObjectID>* objects)
{
    if (!IsTheAddOn(addOnGuid) || globalId == nullptr || objects == nullptr)
        return APIERR_BADPARS;
    API_Guid id;
    ZeroFill(id);
    if (!HostModel::IfcGlobalIdFromText(globalId->ToUtf8(), id))
        return APIERR_BADPARS;
    GS::Array<API_IFCObjectID> found;
    for (const API_Guid& element : ElementsWithIfcIds(id, id))
        found.Push(API_IFCObjectID{element});
    *objects = std::move(found);
    return NoError;
}

GSErrCode HostIfcObjectElementGet(API_Token, const API_Guid* addOnGuid, const API_IFCObjectID* object, API_Guid* element)
{
    if (!IsTheAddOn(addOnGuid) || object == nullptr || element == nullptr)
        return APIERR_BADPARS;
    if (ElementWithIfcObject(object->value) == nullptr)
        return APIERR_NOTFOUND;
    *element = object->value;
    return NoError;
}

GSErrCode HostIfcElementObjectCreate(API_Token, const API_Guid* addOnGuid, const API_Elem_Head* head, API_IFCObjectID* object)
{
    if (!IsTheAddOn(addOnGuid) || head == nullptr || object == nullptr)
        return APIERR_BADPARS;
    if (ElementWithIfcObject(head->guid) == nullptr)
        return APIERR_NOTFOUND;
    object->value = head->guid;
    return NoError;
}

GSErrCode HostIfcObjectTextGet(API_Token, const API_Guid* addOnGuid, const API_IFCObjectID* object, API_IFCObjectText which,
                               GS::UniString* text)
{
    if (!IsTheAddOn(addOnGuid) || object == nullptr || text == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* element = ElementWithIfcObject(object->value);
    if (element == nullptr)
        return APIERR_NOTFOUND;
    const HostModel::IfcData& ifc = TheHost().project.ifc;
    std::string answer;
    switch (which) {
        case API_IFCObjectGlobalId: answer = HostModel::IfcGlobalIdText(HostModel::IfcIdsOf(ifc, *element).globalId); break;
        case API_IFCObjectExternalGlobalId: {
            const API_Guid external = HostModel::IfcIdsOf(ifc, *element).externalId;
            if (external == APINULLGuid)
                return APIERR_NOTFOUND;  // not imported
            answer = HostModel::IfcGlobalIdText(external);
            break;
        }
        case API_IFCObjectEntityType: answer = HostModel::IfcTypeOf(ifc, *element); break;
        case API_IFCObjectTypeObjectType:
            answer = HostModel::IfcTypeObjectTypeOf(ifc, *element);
            if (answer.empty())
                return APIERR_NOTFOUND;  // no type object
            break;
        default: return APIERR_BADPARS;
    }
    *text = GS::UniString(answer.c_str(), CC_UTF8);
    return NoError;
}

GSErrCode HostIfcObjectPropertiesGet(API_Token, const API_IFCObjectID* object, bool localOnly, GS::Array<API_IFCProperty>* properties)
{
    if (object == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    if (ElementWithIfcObject(object->value) == nullptr)
        return APIERR_NOTFOUND;
    return PropertyRecordsOf(object->value, localOnly, *properties);
}

GSErrCode HostElementsByIfcIdGet(API_Token, const API_Guid* ifcId, const API_Guid* externalIfcId, GS::Array<API_Guid>* elements)
{
    if (ifcId == nullptr || externalIfcId == nullptr || elements == nullptr)
        return APIERR_BADPARS;
    if (*ifcId == APINULLGuid && *externalIfcId == APINULLGuid)
        return APIERR_BADPARS;
    *elements = GS::Array<API_Guid>(ElementsWithIfcIds(*ifcId, *externalIfcId));
    return NoError;
}

// An element without an external identifier answers the null one.
GSErrCode HostElementIfcIdsGet(API_Token, const API_Guid* element, API_Guid* ifcId, API_Guid* externalIfcId)
{
    if (element == nullptr || ifcId == nullptr || externalIfcId == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = ElementWithIfcObject(*element);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    const HostModel::ElementIfcIds ids = HostModel::IfcIdsOf(TheHost().project.ifc, *found);
    *ifcId = ids.globalId;
    *externalIfcId = ids.externalId;
    return NoError;
}

// An element without a type object answers the empty text for it.
GSErrCode HostElementIfcTypeGet(API_Token, const API_Guid* element, GS::UniString* ifcType, GS::UniString* typeObjectIfcType)
{
    if (element == nullptr || ifcType == nullptr || typeObjectIfcType == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = ElementWithIfcObject(*element);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    const HostModel::IfcData& ifc = TheHost().project.ifc;
    *ifcType = GS::UniString(HostModel::IfcTypeOf(ifc, *found).c_str(), CC_UTF8);
    *typeObjectIfcType = GS::UniString(HostModel::IfcTypeObjectTypeOf(ifc, *found).c_str(), CC_UTF8);
    return NoError;
}

// The project file's fixtures of the translator; a translator without any answers empty tables.
GSErrCode HostIfcRelationsGet(API_Token, const API_IFCTranslatorIdentifier* translator, IfcRelationTables* tables)
{
    if (translator == nullptr || tables == nullptr)
        return APIERR_BADPARS;
    const HostModel::IfcTranslator* found = TranslatorOf(*translator);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *tables = IfcRelationTables{};
    const std::vector<HostModel::TranslatorRelations>& all = TheHost().project.ifc.relations;
    const auto entry = std::find_if(all.begin(), all.end(), [&](const HostModel::TranslatorRelations& r) { return r.translator == found->id; });
    if (entry != all.end())
        *tables = HostModel::RelationTablesOf(entry->relations);
    return NoError;
}

}  // namespace HostImplementation

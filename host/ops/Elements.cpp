// Host operations of the elements: records, headers, memos and element IDs.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cstring>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// A zero-filled kit handle holding copies of the items; nullptr for none.
template <typename T>
T** HandleOf(const T* items, std::size_t count)
{
    if (count == 0)
        return nullptr;
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(count * sizeof(T)), ALLOCATE_CLEAR, 0);
    if (handle != nullptr)
        std::memcpy(*handle, items, count * sizeof(T));
    return reinterpret_cast<T**>(handle);
}

template <typename T>
void Kill(T**& handle)
{
    GSHandle raw = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&raw);
    handle = nullptr;
}

}  // namespace

GSErrCode HostElementGet(API_Token, API_Element* element, UInt32 /*mask*/)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.elements.Find(element->header.guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *element = found->record;
    return NoError;
}

GSErrCode HostElementHeaderGet(API_Token, API_Elem_Head* head)
{
    if (head == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.elements.Find(head->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *head = found->record.header;
    return NoError;
}

GSErrCode HostElementMemoGet(API_Token, const API_Guid* guid, API_ElementMemo* memo, UInt64 mask)
{
    if (guid == nullptr || memo == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.elements.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    const HostModel::ElementMemo& source = found->memo;
    if ((mask & APIMemoMask_Polygon) != 0 && source.HasPolygon()) {
        memo->coords = HandleOf(source.coords.data(), source.coords.size());
        memo->pends = HandleOf(source.ringEnds.data(), source.ringEnds.size());
        memo->parcs = HandleOf(source.arcs.data(), source.arcs.size());
    }
    if ((mask & APIMemoMask_MeshPolyZ) != 0)
        memo->meshPolyZ = HandleOf(source.meshPolyZ.data(), source.meshPolyZ.size());
    if ((mask & APIMemoMask_MeshLevel) != 0) {
        memo->meshLevelCoords = HandleOf(source.meshLevelCoords.data(), source.meshLevelCoords.size());
        memo->meshLevelEnds = HandleOf(source.meshLevelEnds.data(), source.meshLevelEnds.size());
    }
    if ((mask & APIMemoMask_TextContent) != 0 && source.textContent.has_value())
        memo->textContent = new GS::UniString(*source.textContent);
    if ((mask & APIMemoMask_Paragraph) != 0 && !source.paragraphs.empty()) {
        std::vector<API_ParagraphType> paragraphs(source.paragraphs.size());
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            const HostModel::Paragraph& p = source.paragraphs[i];
            paragraphs[i] = API_ParagraphType{p.from, p.range, p.just, HandleOf(p.tabs.data(), p.tabs.size()),
                                              HandleOf(p.runs.data(), p.runs.size()),
                                              HandleOf(p.eolPositions.data(), p.eolPositions.size())};
        }
        memo->paragraphs = HandleOf(paragraphs.data(), paragraphs.size());
    }
    if ((mask & APIMemoMask_Picture) != 0 && !source.picture.empty())
        memo->pictHdl = HandleOf(source.picture.data(), source.picture.size());
    return NoError;
}

GSErrCode HostElementMemoDispose(API_Token, API_ElementMemo* memo)
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    Kill(memo->coords);
    Kill(memo->pends);
    Kill(memo->parcs);
    Kill(memo->meshPolyZ);
    Kill(memo->meshLevelCoords);
    Kill(memo->meshLevelEnds);
    delete memo->textContent;
    memo->textContent = nullptr;
    if (memo->paragraphs != nullptr) {
        const auto count = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo->paragraphs))) /
                           sizeof(API_ParagraphType);
        for (std::size_t i = 0; i < count; ++i) {
            API_ParagraphType& paragraph = (*memo->paragraphs)[i];
            Kill(paragraph.tab);
            Kill(paragraph.run);
            Kill(paragraph.eolPos);
        }
        Kill(memo->paragraphs);
    }
    Kill(memo->pictHdl);
    return NoError;
}

GSErrCode HostElementIdTextGet(API_Token, const API_Guid* guid, GS::UniString* elementId)
{
    if (guid == nullptr || elementId == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.elements.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *elementId = GS::UniString(found->elementId.c_str(), CC_UTF8);
    return NoError;
}

GSErrCode HostElementIdTextSet(API_Token, const API_Guid* guid, const GS::UniString* elementId)
{
    if (guid == nullptr || elementId == nullptr)
        return APIERR_BADPARS;
    HostModel::Element* found = TheHost().project.elements.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    found->elementId = elementId->ToUtf8();
    return NoError;
}

}  // namespace HostImplementation

// Host operations of Drawing elements: the box of what a drawing draws, and its decomposition
// into drawing primitives.

#include "Host.hpp"
#include "model/Drawings.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

namespace {

const HostModel::Element* DrawingInCurrentDatabase(const API_Guid& guid, GSErrCode& err)
{
    const HostModel::Element* found = TheHost().project.FindElementInCurrentDatabase(guid);
    err = found == nullptr ? APIERR_NOTFOUND : found->record.header.typeID != API_DrawingID ? APIERR_BADPARS : NoError;
    return err == NoError ? found : nullptr;
}

}  // namespace

GSErrCode HostDrawingContentBoxGet(API_Token, const API_Guid* drawing, API_Box* box)
{
    if (drawing == nullptr || box == nullptr)
        return APIERR_BADPARS;
    GSErrCode err = NoError;
    const HostModel::Element* found = DrawingInCurrentDatabase(*drawing, err);
    if (found == nullptr)
        return err;
    const std::optional<API_Box> content = HostModel::DrawingContentBox(*found);
    if (!content)
        return APIERR_NOTFOUND;  // it draws nothing
    *box = *content;
    return NoError;
}

// Calls back once per primitive, in drawing order, and stops at the first nonzero answer. A
// test can make the stream break part way ("Host.BreakPrimitiveStream").
GSErrCode HostElementPrimitivesDecompose(API_Token, const API_Elem_Head* head, API_PrimitiveCallback callback)
{
    DevHost::Host& host = TheHost();
    if (head == nullptr || callback == nullptr)
        return APIERR_BADPARS;
    GSErrCode err = NoError;
    const HostModel::Element* found = DrawingInCurrentDatabase(head->guid, err);
    if (found == nullptr)
        return err;  // this host decomposes drawings only
    const std::vector<HostModel::DrawingPrimitive> primitives = HostModel::DecomposeDrawing(*found);
    const std::optional<DevHost::PrimitiveStreamBreak> breakAt = host.primitiveStreamBreak;
    host.primitiveStreamBreak.reset();
    std::size_t sent = 0;
    for (const HostModel::DrawingPrimitive& primitive : primitives) {
        if (breakAt && sent == static_cast<std::size_t>(breakAt->after))
            return breakAt->code;
        const void* first = nullptr;
        const void* second = nullptr;
        if (primitive.hatch)
            first = &*primitive.hatch;
        else if (!primitive.coords.empty()) {
            first = primitive.coords.data();
            second = primitive.ringEnds.empty() ? nullptr : primitive.ringEnds.data();
        }
        if (const GSErrCode answer = callback(&primitive.record, first, second); answer != NoError)
            return answer;
        ++sent;
    }
    return breakAt && sent == static_cast<std::size_t>(breakAt->after) ? breakAt->code : NoError;
}

}  // namespace HostImplementation

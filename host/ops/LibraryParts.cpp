// Host operations of library parts: reading a part of the catalogue by its index or searching it
// by name, its default parameters, and the parameter session of a library part element.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/ParameterLists.hpp"

#include "GSRoot/UniString.hpp"
#include "IO/Location.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Fills the record from the part; the location is a new one, the caller's to delete.
GSErrCode FillRecord(const HostModel::LibraryPart& part, API_LibPart& record)
{
    // A part without a stored location gets one made from its file name: "Door.gsm" becomes
    // "Library/Door.gsm". The allocation comes before the record is cleared, so when it fails the
    // caller's record is unchanged.
    IO::Location* location =
        new (std::nothrow) IO::Location(part.location.empty() ? ("Library/" + part.fileName) : part.location);
    if (location == nullptr)
        return APIERR_MEMFULL;
    // This also wipes the index or search texts the caller passed in the same record, so they must
    // have been used by now. An old location pointer is overwritten without being deleted.
    ZeroFill(record);
    record.typeID = part.type;
    record.index = part.index;
    CopyText(GS::Utf8ToUtf16(part.name), record.docu_UName);
    CopyText(GS::Utf8ToUtf16(part.fileName), record.file_UName);
    const std::string unId = part.OwnUnId();
    // Cuts an identifier that is too long for the field and still ends it with a zero.
    std::snprintf(record.ownUNID, sizeof(record.ownUNID), "%s", unId.c_str());
    record.location = location;
    record.isTemplate = false;
    record.isPlaceable = part.isPlaceable;
    return NoError;
}

}  // namespace

// The record serves both ways: its index chooses the part, and then the whole record is filled
// anew.
GSErrCode HostLibraryPartGet(API_Token, API_LibPart* libPart)
{
    if (libPart == nullptr)
        return APIERR_BADPARS;
    const HostModel::LibraryPart* part = TheHost().project.libraryParts.Find(libPart->index);
    if (part == nullptr)
        return APIERR_NOTFOUND;
    return FillRecord(*part, *libPart);
}

GSErrCode HostElementLibraryPartGet(API_Token, const API_Element* element, API_LibPart* libPart)
{
    if (element == nullptr || libPart == nullptr)
        return APIERR_BADPARS;
    const HostModel::LibraryPart* part = TheHost().project.libraryParts.Find(HostModel::LibraryIndexOf(*element));
    if (part == nullptr)
        return APIERR_NOTFOUND;
    if (const GSErrCode err = FillRecord(*part, *libPart); err != NoError)
        return err;
    // This operation hands out no location, but FillRecord has made one, so it is deleted here.
    // Setting it to null keeps the caller from deleting it a second time.
    delete libPart->location;
    libPart->location = nullptr;
    return NoError;
}

// The name is tried first, and the identifier only when the name is empty or finds nothing. An
// unknown name with a known identifier therefore still succeeds; with both empty the result is
// APIERR_NOTFOUND. The two flags have no influence.
GSErrCode HostLibraryPartSearch(API_Token, API_LibPart* libPart, bool, bool)
{
    if (libPart == nullptr)
        return APIERR_BADPARS;
    const HostModel::LibraryPartCatalogue& catalogue = TheHost().project.libraryParts;
    const HostModel::LibraryPart* part = nullptr;
    if (libPart->docu_UName[0] != 0)
        part = catalogue.FindByName(Utf8TextOf(libPart->docu_UName));
    // The length is bounded by the field, which may be filled without a terminator.
    if (part == nullptr && libPart->ownUNID[0] != 0)
        part = catalogue.FindByUnId(std::string(libPart->ownUNID, strnlen(libPart->ownUNID, sizeof(libPart->ownUNID))));
    if (part == nullptr)
        return APIERR_NOTFOUND;
    return FillRecord(*part, *libPart);
}

namespace {

// The sizes A and B a list gives its element: its parameters of those names.
void SizesOf(const HostModel::ParameterList& list, double& a, double& b)
{
    // A size without a matching parameter is left as it came in, so callers must set a and b
    // beforehand. Arrays are passed over even when they are named A or B.
    for (const HostModel::LibraryParameter& parameter : list) {
        if (parameter.IsArray())
            continue;
        if (parameter.name == "A")
            a = parameter.number;
        else if (parameter.name == "B")
            b = parameter.number;
    }
}

// Names are compared exactly, case included. The pointer leads into the list itself, so a change
// made through it is a change of the list.
HostModel::LibraryParameter* FindParameter(HostModel::ParameterList& list, const std::string& name)
{
    auto found = std::find_if(list.begin(), list.end(), [&name](const HostModel::LibraryParameter& p) { return p.name == name; });
    return found == list.end() ? nullptr : &*found;
}

// The text must not be null; the change operation tests that before calling.
std::u16string TextOf(const GS::uchar_t* text)
{
    std::u16string read;
    for (; *text != 0 && read.size() < static_cast<std::size_t>(API_ParameterTextLength); ++text)
        read.push_back(*text);
    return read;
}

// The value list's texts or entries as fresh handles.
bool HandOutValueList(const HostModel::ParameterValueList& list, API_GetParamValuesType& values)
{
    // Texts take precedence when a list has both kinds. With neither, the result is still true and
    // the values keep the zero count and null pointers the caller set.
    if (!list.texts.empty()) {
        GSHandle handle = nullptr;
        if (!TextsIntoHandle(list.texts, handle))
            return false;
        values.strValues = reinterpret_cast<GS::uchar_t**>(handle);
        values.nVals = static_cast<Int32>(list.texts.size());
    } else if (!list.numbers.empty()) {
        // One block holds the entries side by side, for example three entries in 3 *
        // sizeof(API_ParamValueEntry) bytes.
        GSHandle handle = BMAllocateHandle(static_cast<GSSize>(list.numbers.size() * sizeof(API_ParamValueEntry)), ALLOCATE_CLEAR, 0);
        if (handle == nullptr)
            return false;
        auto* entries = reinterpret_cast<API_ParamValueEntry*>(*handle);
        for (std::size_t i = 0; i < list.numbers.size(); ++i) {
            const HostModel::ParameterValueListEntry& from = list.numbers[i];
            API_ParamValueEntry& to = entries[i];
            to.flags = from.flags;
            to.value = from.value;
            to.lowerLimit = from.lowerLimit;
            to.upperLimit = from.upperLimit;
            to.stepBeg = from.stepBegin;
            to.stepVal = from.stepValue;
            CopyText(from.description, to.description);
        }
        // Handle and count are stored together after the block is filled, so a failed allocation
        // never leaves a count without data. The handle then belongs to the caller.
        values.realValues = reinterpret_cast<API_ParamValueEntry**>(handle);
        values.nVals = static_cast<Int32>(list.numbers.size());
    }
    return true;
}

}  // namespace

GSErrCode HostLibraryPartParametersGet(API_Token, Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars)
{
    if (a == nullptr || b == nullptr || addParNum == nullptr || addPars == nullptr)
        return APIERR_BADPARS;
    const HostModel::LibraryPart* part = TheHost().project.libraryParts.Find(libInd);
    if (part == nullptr)
        return APIERR_NOTFOUND;
    // Kept in a local until it is complete, so that on failure none of the four outputs has been
    // written.
    API_AddParType** handle = nullptr;
    if (!HandOutParameters(part->parameters, handle))
        return APIERR_MEMFULL;
    *a = 1.0;
    *b = 1.0;
    // The values of 1.0 set above stand for sizes the part does not define: with a parameter A of
    // 0.9 and no B, the result is 0.9 and 1.0.
    SizesOf(part->parameters, *a, *b);
    *addParNum = static_cast<Int32>(part->parameters.size());
    *addPars = handle;
    return NoError;
}

// Opens the session of an element of the current database that is placed from a part of the
// catalogue; one session at a time.
GSErrCode HostParameterSessionOpen(API_Token, const API_ParamOwnerType* owner)
{
    DevHost::Host& host = TheHost();
    if (owner == nullptr)
        return APIERR_BADPARS;
    // An open session is never replaced; it has to be closed with HostParameterSessionClose first.
    if (host.parameterSession.has_value())
        return APIERR_REFUSEDCMD;
    const HostModel::Element* element = host.project.FindElementInCurrentDatabase(owner->guid);
    if (element == nullptr)
        return APIERR_NOTFOUND;
    if (owner->typeID != element->record.header.typeID)
        return APIERR_BADPARS;
    // An index of -1 means the part the element is placed from; another value names the part
    // directly.
    const Int32 libraryIndex = owner->libInd == -1 ? HostModel::LibraryIndexOf(element->record) : owner->libInd;
    const HostModel::LibraryPart* part = host.project.libraryParts.Find(libraryIndex);
    if (part == nullptr)
        return APIERR_BADPARS;
    // The session holds its own copy of the list, so later changes do not touch the element or the
    // part. The element's parameters are preferred even when the owner named another part; the
    // part's defaults serve only when the element has none.
    host.parameterSession = HostModel::ParameterSession{owner->guid, libraryIndex,
                                                        element->memo.parameters.empty() ? part->parameters : element->memo.parameters};
    return NoError;
}

GSErrCode HostParameterSessionParametersGet(API_Token, API_GetParamsType* params)
{
    DevHost::Host& host = TheHost();
    if (params == nullptr)
        return APIERR_BADPARS;
    if (!host.parameterSession.has_value())
        return APIERR_REFUSEDCMD;
    API_AddParType** handle = nullptr;
    if (!HandOutParameters(host.parameterSession->list, handle))
        return APIERR_MEMFULL;
    // The session stores only the guid, so the element is looked up afresh. If it is no longer
    // there, an empty record takes its place.
    const HostModel::Element* element = host.project.elements.Find(host.parameterSession->element);
    API_Element record = element != nullptr ? element->record : API_Element{};
    // The flag chooses between size A (true) and size B (false). The results may point into the
    // local record, which therefore has to outlive them.
    const double* a = HostModel::LibraryPartSizeField(record, true);
    const double* b = HostModel::LibraryPartSizeField(record, false);
    params->a = a != nullptr ? *a : 1.0;
    params->b = b != nullptr ? *b : 1.0;
    // Runs last so that the session's values win: with 0.9 in the element and a parameter A
    // changed to 1.2, the caller gets 1.2. Without such a parameter the element's field counts,
    // and without that 1.0.
    SizesOf(host.parameterSession->list, params->a, params->b);
    // The caller gives this handle back through HostParameterListDispose.
    params->params = handle;
    return NoError;
}

GSErrCode HostParameterSessionValueListGet(API_Token, API_GetParamValuesType* values)
{
    DevHost::Host& host = TheHost();
    if (values == nullptr)
        return APIERR_BADPARS;
    if (!host.parameterSession.has_value())
        return APIERR_REFUSEDCMD;
    const HostModel::ParameterList& list = host.parameterSession->list;
    // The index is zero-based in the session's list: with five parameters, 0 to 4 are accepted.
    if (values->index < 0 || static_cast<std::size_t>(values->index) >= list.size())
        return APIERR_BADPARS;
    const HostModel::ParameterValueList& valueList = list[static_cast<std::size_t>(values->index)].valueList;
    values->locked = valueList.locked;
    values->canCustom = valueList.customValue;
    // Reset first because HandOutValueList sets at most one of the two handles. A parameter
    // without a value list thus ends with NoError and a count of 0.
    values->nVals = 0;
    values->strValues = nullptr;
    values->realValues = nullptr;
    return HandOutValueList(valueList, *values) ? NoError : APIERR_MEMFULL;
}

// One change: a simple value, or one item of an array (1-based indices). Text values keep
// their first 512 units. The part's rules then recompute the parameters that follow.
GSErrCode HostParameterSessionParameterChange(API_Token, const API_ChangeParamType* change)
{
    DevHost::Host& host = TheHost();
    if (change == nullptr)
        return APIERR_BADPARS;
    if (!host.parameterSession.has_value())
        return APIERR_REFUSEDCMD;
    HostModel::ParameterSession& session = *host.parameterSession;
    const std::string name(change->name, strnlen(change->name, sizeof(change->name)));
    HostModel::LibraryParameter* parameter = FindParameter(session.list, name);
    if (parameter == nullptr)
        return APIERR_NOTFOUND;
    if (parameter->type == HostModel::ParameterType::Separator || parameter->type == HostModel::ParameterType::Dictionary)
        return APIERR_BADPARS;
    // The type decides which input counts: text parameters need uStrValue, and the others take
    // realValue and ignore the string.
    const bool text = HostModel::IsTextParameterType(parameter->type);
    if (text && change->uStrValue == nullptr)
        return APIERR_BADPARS;
    // Both indices at zero mean a simple value. A single one is not enough: 2 and 0 enter this
    // branch and are refused because the second is below 1.
    if (change->ind1 != 0 || change->ind2 != 0) {
        if (!parameter->IsArray() || change->ind1 < 1 || change->ind1 > parameter->dimension1 || change->ind2 < 1 ||
            change->ind2 > parameter->dimension2)
            return APIERR_BADPARS;
        // Items are stored row by row. With 2 rows of 3 columns, indices 2 and 3 give (2 - 1) * 3
        // + (3 - 1) = 5, the last of the six items.
        const std::size_t item = static_cast<std::size_t>(change->ind1 - 1) * static_cast<std::size_t>(parameter->dimension2) +
                                 static_cast<std::size_t>(change->ind2 - 1);
        if (text)
            parameter->texts[item] = TextOf(change->uStrValue);
        else
            parameter->numbers[item] = change->realValue;
    } else {
        // An array cannot be changed as a whole, so a change without indices is refused.
        if (parameter->IsArray())
            return APIERR_BADPARS;
        if (text)
            parameter->text = TextOf(change->uStrValue);
        else
            parameter->number = change->realValue;
    }
    // The rules run after the new value is stored because they work on the list itself. If the
    // part is no longer in the catalogue, the value stays changed and the rules are skipped.
    if (const HostModel::LibraryPart* part = host.project.libraryParts.Find(session.libraryIndex))
        HostModel::ApplyParameterRules(*part, name, session.list);
    return NoError;
}

// Takes lists from both HostLibraryPartParametersGet and HostParameterSessionParametersGet, and
// needs no open session.
GSErrCode HostParameterListDispose(API_Token, API_AddParType*** params)
{
    if (params == nullptr)
        return APIERR_BADPARS;
    ReleaseParameters(*params);
    return NoError;
}

GSErrCode HostParameterSessionClose(API_Token)
{
    DevHost::Host& host = TheHost();
    if (!host.parameterSession.has_value())
        return APIERR_REFUSEDCMD;
    // The session's list goes with it, so parameters that are still wanted must be fetched before
    // closing. A second close is refused.
    host.parameterSession.reset();
    return NoError;
}

}  // namespace HostImplementation

// GDL parameters of library part elements, of the group "Element Commands": reading every
// parameter with its value list, and changing parameters by name or index, single array items
// and whole arrays, through the host's library part parameter session.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Records/LibraryParts.hpp"
#include "Vexal/Framework/AttributeCommandBase.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "GSRoot/ObjectStateProcessor.hpp"

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The typeMod value that marks an array parameter. Reading adds dimension1, dimension2 and item
// descriptions for it; writing accepts a list value or index1/index2 for it alone.
constexpr Int32 kArrayTypeModifier = 2;

// ---- what the host's records hold

template <std::size_t N>
GS::UniString TextOf(const GS::uchar_t (&buffer)[N])
{
    // The array size bounds the search, so a text that fills the whole buffer without a terminator
    // is taken at its full length instead of being read past the end.
    std::size_t length = 0;
    while (length < N && buffer[length] != 0)
        ++length;
    return GS::UniString(std::u16string(buffer, length));
}

template <std::size_t N>
GS::String NameOf(const char (&buffer)[N])
{
    // strnlen stops at N for the same reason. The copy through std::string supplies the terminator
    // that c_str needs when the buffer has none.
    return GS::String(std::string(buffer, strnlen(buffer, N)).c_str());
}

// The records of a parameter list handle.
USize ParameterCount(API_AddParType* const* list)
{
    // A null list counts as zero records, so callers can loop over a list that was not filled
    // without a test of their own.
    return list == nullptr ? 0 : CountOfItems<API_AddParType>(reinterpret_cast<GSConstHandle>(list), INT32_MAX);
}

// count terminated texts one after the other, never read past the handle.
GS::Array<GS::UniString> TextsOf(GSConstHandle handle, USize count)
{
    GS::Array<GS::UniString> texts;
    if (handle == nullptr)
        return texts;
    // The handle size is in bytes and the loop below counts 16-bit units, so both the outer and
    // the inner scan stop at the same limit.
    const std::size_t units = static_cast<std::size_t>(BMGetHandleSize(handle)) / sizeof(GS::uchar_t);
    const auto* at = reinterpret_cast<const GS::uchar_t*>(*handle);
    std::size_t from = 0;
    // For the units "ab", 0, "c", 0 and a count of 3, the first round takes units 0 to 2 and
    // continues at 3, the second takes "c" and continues at 5, which ends the loop. The result
    // holds two texts, so callers must not assume that they get count items. Two terminators in a
    // row give an empty text, which keeps later items in position.
    while (texts.GetSize() < count && from < units) {
        std::size_t end = from;
        while (end < units && at[end] != 0)
            ++end;
        texts.Push(GS::UniString(std::u16string(at + from, end - from)));
        from = end + 1;
    }
    return texts;
}

// Titles count as text here, so they are read from the text member of the value and changed
// through the text buffer just like strings.
bool IsTextType(Int32 typeId)
{
    return typeId == APIParT_CString || typeId == APIParT_Title;
}

// Types whose numbers keep their fraction. NumberInShape uses this on reading,
// SetGdlParameterValue and ReadGdlArrayValue on writing, so moving a type between this list and
// IsIntegerType changes both directions at once.
bool IsRealType(Int32 typeId)
{
    switch (typeId) {
        case APIParT_Length:
        case APIParT_Angle:
        case APIParT_RealNum:
        case APIParT_ColRGB:
        case APIParT_Intens: return true;
        default: return false;
    }
}

// Types whose values are whole numbers, among them the ones for line types, materials, fills, pens
// and profiles. The host's record still carries them as doubles, which is why the writers take a
// double and cut it.
bool IsIntegerType(Int32 typeId)
{
    switch (typeId) {
        case APIParT_Integer:
        case APIParT_LineTyp:
        case APIParT_Mater:
        case APIParT_FillPat:
        case APIParT_PenCol:
        case APIParT_BMat:
        case APIParT_Profile: return true;
        default: return false;
    }
}

GS::UniString ElementText(const API_Guid& guid)
{
    return APIGuidToString(guid);
}

// ---- value writers

void WriteGdlNumberValue(GS::ObjectState& object, const char* member, double value)
{
    object.Add(member, value);
}

void WriteGdlIntegerValue(GS::ObjectState& object, const char* member, double value)
{
    // The cut goes towards zero, not to the nearest number: 2.9 becomes 2 and -2.9 becomes -2.
    object.Add(member, static_cast<Int64>(std::trunc(value)));
}

void WriteGdlLightSwitchValue(GS::ObjectState& object, const char* member, double value)
{
    // The number is cut before the test, so 0.4 gives "Off" and 1.0 gives "On".
    // ReadGdlLightSwitchValue takes the same two words back.
    object.Add(member, static_cast<Int64>(std::trunc(value)) != 0 ? "On" : "Off");
}

void WriteGdlStringValue(GS::ObjectState& object, const char* member, const GS::UniString& value)
{
    object.Add(member, value);
}

void WriteGdlBooleanValue(GS::ObjectState& object, const char* member, double value)
{
    object.Add(member, static_cast<Int64>(std::trunc(value)) != 0);
}

// One number in the shape of its type; no value for a type that has none.
std::optional<GS::ObjectStateValue> NumberInShape(Int32 typeId, double value)
{
    // The writers add to an object under a member name, while array items need a value without a
    // name. The scratch object lets single values and array items go through the same writers.
    GS::ObjectState holder;
    if (IsRealType(typeId))
        WriteGdlNumberValue(holder, "v", value);
    else if (IsIntegerType(typeId))
        WriteGdlIntegerValue(holder, "v", value);
    else if (typeId == APIParT_LightSw)
        WriteGdlLightSwitchValue(holder, "v", value);
    else if (typeId == APIParT_Boolean)
        WriteGdlBooleanValue(holder, "v", value);
    else
        return std::nullopt;
    // Each branch that gets here has added "v", so the pointer is not null. A new branch must add
    // it too or return nullopt.
    return *holder.GetValue("v");
}

// "value" of a parameter: a single value, or every item of an array in row order.
void AddGdlValue(GS::ObjectState& object, const API_AddParType& parameter)
{
    const Int32 typeId = parameter.typeID;
    // Dictionaries and type numbers outside the name table get no "value" member at all. The test
    // compares with the text that GetGdlParameterTypeName returns for a type it has no name for,
    // so the two must be changed together.
    if (typeId == APIParT_Dictionary || GetGdlParameterTypeName(typeId) == "UNKNOWN")
        return;
    if (parameter.typeMod == 0) {
        // A single value sits in the record itself, as text in uStr or as a double in real. Array
        // values sit behind a handle instead, so reading real or uStr for an array would take the
        // wrong member.
        if (IsTextType(typeId))
            WriteGdlStringValue(object, "value", TextOf(parameter.value.uStr));
        else if (std::optional<GS::ObjectStateValue> value = NumberInShape(typeId, parameter.value.real))
            object.Add("value", std::move(*value));
        return;
    }
    // The product is formed in 64 bits because two valid 32-bit dimensions can exceed 32 bits
    // together: 50000 by 50000 is 2500000000. A negative dimension counts as 0 and gives no items.
    const Int64 items = static_cast<Int64>(std::max(0, parameter.dim1)) * static_cast<Int64>(std::max(0, parameter.dim2));
    std::vector<GS::ObjectStateValue> values;
    if (IsTextType(typeId)) {
        // The rows are joined into one flat list. An array with dimension1 2 and dimension2 3
        // gives up to six items, the first three being row one, and the reader needs both
        // dimensions to split them again.
        for (const GS::UniString& text : TextsOf(parameter.value.array, static_cast<USize>(items)))
            values.emplace_back(text);
    } else if (parameter.value.array != nullptr) {
        const USize held = CountOfItems<double>(parameter.value.array, items);
        // The numbers are read in place from the handle's memory, so the loop must not go beyond
        // held, which is counted from the handle and not taken from the dimensions alone.
        const auto* numbers = reinterpret_cast<const double*>(*parameter.value.array);
        for (USize i = 0; i < held; ++i)
            if (std::optional<GS::ObjectStateValue> value = NumberInShape(typeId, numbers[i]))
                values.push_back(std::move(*value));
    }
    // An array gets a "value" member even when its handle is null, as an empty list. A missing
    // "value" therefore points to a type that has no value here, not to an empty array.
    object.Add("value", GS::ObjectStateValue(std::move(values)));
}

// dimension1 x dimension2 item descriptions, when the array carries any.
void AddGdlItemDescriptions(GS::ObjectState& object, const API_AddParType& parameter)
{
    if (parameter.arrayDescriptions == nullptr)
        return;
    const Int64 items = static_cast<Int64>(std::max(0, parameter.dim1)) * static_cast<Int64>(std::max(0, parameter.dim2));
    object.Add("itemDescriptions", TextsOf(parameter.arrayDescriptions, static_cast<USize>(items)));
}

GS::Array<GS::UniString> FlagNames(unsigned char flags)
{
    struct Flag {
        unsigned char bit;
        const char* name;
    };
    static constexpr Flag kFlags[] = {{APIParFlg_Hidden, "Hidden"}, {APIParFlg_SHidden, "HiddenFromScript"},
                                      {APIParFlg_Disabled, "Disabled"}, {APIParFlg_Child, "Child"},
                                      {APIParFlg_Unique, "Unique"}, {APIParFlg_Fixed, "Fixed"},
                                      {APIParFlg_BoldName, "BoldName"}, {APIParFlg_Open, "Open"}};
    // The names come in the order of the table, whatever bits are set. Flags of 0 give an empty
    // list, which AddValueList still writes as "flags".
    GS::Array<GS::UniString> names;
    for (const Flag& flag : kFlags)
        if ((flags & flag.bit) != 0)
            names.Push(flag.name);
    return names;
}

GS::ObjectState PossibleNumericValue(const API_ParamValueEntry& entry)
{
    GS::ObjectState value;
    const Int32 flags = entry.flags;
    // The first branch that matches decides the shape: no flags means one exact value, a bound
    // gives its limit with the comparison as "flag", and a step gives its begin and size without a
    // "value". Flags that match no branch leave just the description, if there is one.
    if (flags == 0)
        value.Add("value", entry.value);
    else if (flags == APIVLVal_LowerBound) {
        value.Add("value", entry.lowerLimit);
        value.Add("flag", "GreaterThan");
    } else if ((flags & APIVLVal_LowerEqual) != 0) {
        value.Add("value", entry.lowerLimit);
        value.Add("flag", "GreaterThanOrEqual");
    } else if (flags == APIVLVal_UpperBound) {
        value.Add("value", entry.upperLimit);
        value.Add("flag", "LessThan");
    } else if ((flags & APIVLVal_UpperEqual) != 0) {
        value.Add("value", entry.upperLimit);
        value.Add("flag", "LessThanOrEqual");
    } else if (flags == APIVLVal_Step) {
        value.Add("flag", "Step");
        value.Add("stepBegin", entry.stepBeg);
        value.Add("stepValue", entry.stepVal);
    }
    const GS::UniString description = TextOf(entry.description);
    if (!description.IsEmpty())
        value.Add("description", description);
    return value;
}

// "isLocked", then "possibleValues" and "canHaveCustomValue" from the session's value list.
void AddValueList(GS::ObjectState& object, const API_AddParType& parameter, const GS::Array<GS::UniString>& flags)
{
    // The host answers for the parameter with this index in the session that is open, so the
    // function works only between opening and closing the session in ParametersOfElement.
    API_GetParamValuesType values;
    ZeroFill(values);
    values.index = parameter.index;
    auto release = [&values] {
        // The handles are copied because the record's fields have other pointer types than
        // BMKillHandle takes. Killing a copy leaves the field as it was, so both fields are set to
        // null by hand. That lets the exit action run again after the early release below without
        // freeing a handle twice.
        GSHandle texts = reinterpret_cast<GSHandle>(values.strValues);
        GSHandle numbers = reinterpret_cast<GSHandle>(values.realValues);
        BMKillHandle(&texts);
        BMKillHandle(&numbers);
        values.strValues = nullptr;
        values.realValues = nullptr;
    };
    const ScopeExitAction releaseAtEnd(release);
    if (HostParameterSessionValueListGet(&values) != NoError) {
        // A failed read counts as an empty list of an unlocked parameter.
        release();
        // The record is cleared as a whole, so whatever a failed call left in locked, nVals or
        // canCustom does not reach the answer.
        ZeroFill(values);
    }
    // These two members are written for each parameter. Further down, a parameter without a value
    // list returns early and has neither "possibleValues" nor "canHaveCustomValue".
    object.Add("isLocked", values.locked);
    object.Add("flags", flags);
    if (values.nVals <= 0)
        return;
    // A pen parameter with a list of exactly 255 entries is answered as if it had no list. Any
    // other count is written out entry by entry.
    if (parameter.typeID == APIParT_PenCol && values.nVals == 255)
        return;
    // Text values take precedence; the numeric entries are looked at when there are no texts. Both
    // kinds end up in the same "possibleValues" member, as plain texts in one case and as objects
    // in the other.
    if (values.strValues != nullptr)
        object.Add("possibleValues", TextsOf(reinterpret_cast<GSConstHandle>(values.strValues), static_cast<USize>(values.nVals)));
    else if (values.realValues != nullptr) {
        GS::Array<GS::ObjectState> possible;
        const USize held = CountOfItems<API_ParamValueEntry>(reinterpret_cast<GSConstHandle>(values.realValues), values.nVals);
        for (USize i = 0; i < held; ++i)
            possible.Push(PossibleNumericValue((*values.realValues)[i]));
        object.Add("possibleValues", possible);
    }
    object.Add("canHaveCustomValue", values.canCustom);
}

// Builds the answer for one parameter while its session is open, as AddValueList asks the host
// again for the value list. The display name comes from the caller because it is taken from the
// library part's defaults, not from this record.
GS::ObjectState ParameterObject(const API_AddParType& parameter, const GS::UniString& displayName)
{
    GS::ObjectState object;
    object.Add("name", NameOf(parameter.name).ToCStr());
    object.Add("displayName", displayName);
    object.Add("index", static_cast<Int32>(parameter.index));
    object.Add("type", GetGdlParameterTypeName(parameter.typeID));
    // The dimensions are written before the value and for arrays alone, so their presence tells a
    // reader that "value" is a flat list to be split into rows.
    if (parameter.typeMod == kArrayTypeModifier) {
        object.Add("dimension1", parameter.dim1);
        object.Add("dimension2", parameter.dim2);
    }
    AddGdlValue(object, parameter);
    if (parameter.typeMod == kArrayTypeModifier)
        AddGdlItemDescriptions(object, parameter);
    const GS::UniString valueDescription = TextOf(parameter.valueDescription);
    if (!valueDescription.IsEmpty())
        object.Add("valueDescription", valueDescription);
    AddValueList(object, parameter, FlagNames(parameter.flags));
    return object;
}

// The library part the element is placed from, as its record names it; -1 for none.
Int32 LibraryPartIndexOf(const API_Element& element)
{
    switch (element.header.typeID) {
        case API_WindowID:
        case API_DoorID: return element.window.openingBase.libInd;
        case API_ObjectID:
        case API_LampID: return element.object.libInd;
        // Other types, skylights among them, yield -1. DefaultDisplayNames then returns an empty
        // list and each parameter gets an empty "displayName", while the rest of its data is still
        // answered.
        default: return -1;
    }
}

// The descriptions of the part's default parameters, by position; empty when it has none.
GS::Array<GS::UniString> DefaultDisplayNames(Int32 libraryIndex)
{
    GS::Array<GS::UniString> names;
    if (libraryIndex < 0)
        return names;
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    API_AddParType** defaults = nullptr;
    // The exit action is set up before the call and holds the pointer by reference, so it frees
    // the list on the failure path as well as after the names are copied. The names own their text
    // and outlive the list.
    const ScopeExitAction dispose([&defaults] { HostParameterListDispose(&defaults); });
    if (HostLibraryPartParametersGet(libraryIndex, &a, &b, &count, &defaults) != NoError)
        return names;
    const USize held = CountOfItems<API_AddParType>(reinterpret_cast<GSConstHandle>(defaults), count);
    // Separators get an entry too. ParametersOfElement looks names up by position in the full
    // list, so leaving them out here would shift each name after the first Separator.
    for (USize i = 0; i < held; ++i)
        names.Push(TextOf((*defaults)[i].uDescname));
    return names;
}

GS::UniString Formatted(const char* format, const GS::UniString& element, const GS::String* name = nullptr, const Int32* number = nullptr)
{
    // Replaces %T by the element, %s by the name and %d by the number, in whatever order the
    // format has them. Inserted text is not scanned again, so a parameter name that contains "%T"
    // stays as it is. A placeholder whose argument is null is copied unchanged.
    std::string text;
    for (const char* at = format; *at != 0; ++at) {
        if (at[0] == '%' && at[1] == 'T') {
            text += element.ToCStr();
            ++at;
        } else if (at[0] == '%' && at[1] == 's' && name != nullptr) {
            text += name->ToCStr();
            ++at;
        } else if (at[0] == '%' && at[1] == 'd' && number != nullptr) {
            text += std::to_string(*number);
            ++at;
        } else
            text += *at;
    }
    return GS::UniString(text.c_str());
}

// Answers one element with either its "parameters" or an error object, the two shapes that the
// response schema allows. The element is read first because the session's owner record needs its
// type.
GS::ObjectState ParametersOfElement(const API_Guid& guid)
{
    const GS::UniString elementText = ElementText(guid);
    API_Element element;
    ZeroFill(element);
    element.header.guid = guid;
    if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
        return CreateErrorResponse(err, Formatted("Not found element with guid %T!", elementText));

    API_ParamOwnerType owner;
    ZeroFill(owner);
    // With no library part named, the guid identifies the owner, so the session works on the
    // values of the placed element and not on the defaults of its part.
    owner.libInd = -1;
    owner.typeID = element.header.typeID;
    owner.guid = guid;
    const GS::UniString failure = Formatted("Failed to get parameters of element with guid %T!", elementText);
    if (const GSErrCode err = HostParameterSessionOpen(&owner); err != NoError)
        return CreateErrorResponse(err, failure);
    // Exit actions run in reverse order of their declaration: the list is disposed of first and
    // the session closed after it. Declaring the list's action after this one keeps that order on
    // each return below.
    const ScopeExitAction close([] { HostParameterSessionClose(); });
    API_GetParamsType params;
    ZeroFill(params);
    const ScopeExitAction dispose([&params] { HostParameterListDispose(&params.params); });
    if (const GSErrCode err = HostParameterSessionParametersGet(&params); err != NoError)
        return CreateErrorResponse(err, failure);

    const GS::Array<GS::UniString> displayNames = DefaultDisplayNames(LibraryPartIndexOf(element));
    GS::Array<GS::ObjectState> parameters;
    const USize count = ParameterCount(params.params);
    // The position counts Separators although they are not answered, in step with the names from
    // DefaultDisplayNames. With a Separator at position 1, the parameter at position 2 still takes
    // name 2. A position beyond the names gets an empty text.
    for (USize position = 0; position < count; ++position) {
        const API_AddParType& parameter = (*params.params)[position];
        if (parameter.typeID == APIParT_Separator)
            continue;
        parameters.Push(ParameterObject(parameter, position < displayNames.GetSize() ? displayNames[position] : GS::UniString()));
    }
    return GS::ObjectState("parameters", parameters);
}

// ---- reading values of a request

// Counts list depths over a "value" and keeps the numbers of a flat list or of rows.
class NumberArrayValueCollector : public GS::ObjectStateProcessor {
public:
    void OnBooleanValue(bool) override { OnNonNumberValue(); }
    void OnIntegerValue(Int64 value) override { OnNumber(static_cast<double>(value)); }
    void OnUnsignedValue(UInt64 value) override { OnNumber(static_cast<double>(value)); }
    void OnDoubleValue(double value) override { OnNumber(value); }
    void OnTextValue(const GS::UniString&) override { OnNonNumberValue(); }
    void OnNullValue() override { OnNonNumberValue(); }
    void ObjectEntered(const GS::String&) override { OnNonNumberValue(); }
    bool IsValid() const override { return valid_; }
    void OnListEntered() override
    {
        // Depth 1 is the value's own list and depth 2 is a row of it, which starts a new entry in
        // rows_ even if it stays empty. A third level makes the whole value invalid.
        ++depth_;
        if (depth_ > 2)
            valid_ = false;
        else if (depth_ == 2)
            rows_.emplace_back();
    }
    void OnListExited() override { --depth_; }

    // The array read: false when it is none.
    bool Result(SetGDLParametersOfElementsCommand::ArrayParameterChange& change) const
    {
        // Numbers in flat_ and entries in rows_ exclude each other. Both empty means an empty
        // list, such as []; both filled means a mix such as [1, [2, 3]]. Either way there is no
        // array to read.
        if (!valid_ || (flat_.empty() == rows_.empty()))
            return false;
        if (!flat_.empty()) {
            // A flat list becomes a single column: [1, 2, 3] gives dimension1 3 and dimension2 1.
            change.dimension1 = static_cast<Int32>(flat_.size());
            change.dimension2 = 1;
            change.numbers = GS::Array<double>(flat_);
            return true;
        }
        // The first row sets the width for all. [[1, 2, 3], [4, 5, 6]] gives 2 by 3 and the
        // numbers 1 to 6 in row order; [[1, 2], [3]] fails at the second row. The numbers are
        // gathered in a local array first, so a failure leaves change as it was.
        const std::size_t width = rows_.front().size();
        if (width == 0)
            return false;
        GS::Array<double> numbers;
        for (const std::vector<double>& row : rows_) {
            if (row.size() != width)
                return false;
            for (double number : row)
                numbers.Push(number);
        }
        change.dimension1 = static_cast<Int32>(rows_.size());
        change.dimension2 = static_cast<Int32>(width);
        change.numbers = std::move(numbers);
        return true;
    }

private:
    void OnNonNumberValue() { valid_ = false; }
    void OnNumber(double value)
    {
        // Numbers are sorted by the depth at which they arrive. At depth 0 the value is a single
        // number and not a list, which makes it invalid here.
        if (depth_ == 1)
            flat_.push_back(value);
        else if (depth_ == 2)
            rows_.back().push_back(value);
        else
            valid_ = false;
    }

    Int32 depth_ = 0;
    bool valid_ = true;
    std::vector<double> flat_;
    std::vector<std::vector<double>> rows_;
};

// A list of rows of equal, non-zero length, or a non-empty flat list, of values of type T;
// each item becomes what convert makes of it.
template <typename T, typename Convert>
bool ReadRowsOrList(const GS::ObjectState& entry, SetGDLParametersOfElementsCommand::ArrayParameterChange& change, Convert&& convert)
{
    // Rows are tried before a flat list. ["a", "b"] and [["a"], ["b"]] both end as 2 by 1, while
    // [["a", "b"]] is 1 by 2.
    GS::Array<GS::Array<T>> rows;
    if (entry.Get("value", rows) && !rows.IsEmpty() && rows[0].GetSize() > 0) {
        const USize width = rows[0].GetSize();
        bool even = true;
        for (const GS::Array<T>& row : rows)
            even = even && row.GetSize() == width;
        // Nothing is written to change until the row lengths are known to be equal. The attempt as
        // a flat list that follows would otherwise append to items already converted.
        if (even) {
            change.dimension1 = static_cast<Int32>(rows.GetSize());
            change.dimension2 = static_cast<Int32>(width);
            for (const GS::Array<T>& row : rows)
                for (const T& item : row)
                    convert(item);
            return true;
        }
    }
    GS::Array<T> list;
    if (!entry.Get("value", list) || list.IsEmpty())
        return false;
    change.dimension1 = static_cast<Int32>(list.GetSize());
    change.dimension2 = 1;
    for (const T& item : list)
        convert(item);
    return true;
}

bool ReadGdlIntegerArray(const GS::ObjectState& entry, SetGDLParametersOfElementsCommand::ArrayParameterChange& change)
{
    // The items are read as integers but kept as doubles, because NewArrayValue builds one kind of
    // handle for all arrays that are not text.
    return ReadRowsOrList<Int32>(entry, change, [&change](Int32 item) { change.numbers.Push(item); });
}

bool ReadGdlLightSwitchArray(const GS::ObjectState& entry, SetGDLParametersOfElementsCommand::ArrayParameterChange& change)
{
    return ReadRowsOrList<GS::UniString>(entry, change, [&change](const GS::UniString& item) { change.numbers.Push(item == "Off" ? 0.0 : 1.0); });
}

bool ReadGdlStringArray(const GS::ObjectState& entry, SetGDLParametersOfElementsCommand::ArrayParameterChange& change)
{
    return ReadRowsOrList<GS::UniString>(entry, change, [&change](const GS::UniString& item) { change.texts.Push(item); });
}

bool ReadGdlBooleanArray(const GS::ObjectState& entry, SetGDLParametersOfElementsCommand::ArrayParameterChange& change)
{
    return ReadRowsOrList<bool>(entry, change, [&change](bool item) { change.numbers.Push(item ? 1.0 : 0.0); });
}

bool ReadGdlRealValue(const GS::ObjectState& entry, double& value)
{
    return entry.Get("value", value);
}

bool ReadGdlIntegerValue(const GS::ObjectState& entry, double& value)
{
    Int32 integer = 0;
    if (!entry.Get("value", integer))
        return false;
    value = integer;
    return true;
}

bool ReadGdlBooleanValue(const GS::ObjectState& entry, double& value)
{
    bool flag = false;
    if (!entry.Get("value", flag))
        return false;
    value = flag ? 1.0 : 0.0;
    return true;
}

bool ReadGdlLightSwitchValue(const GS::ObjectState& entry, double& value)
{
    GS::UniString text;
    // The two words must match exactly, case included; "on" or a boolean is refused and the caller
    // reports the allowed values.
    if (!entry.Get("value", text) || (text != "On" && text != "Off"))
        return false;
    value = text == "On" ? 1.0 : 0.0;
    return true;
}

// The text value, its first 512 units, into the buffer every text change shares.
GS::uchar_t gdlStringValueBuffer[API_ParameterTextLength + 1];

bool ReadGdlStringValue(const GS::ObjectState& entry)
{
    GS::UniString text;
    if (!entry.Get("value", text))
        return false;
    const std::u16string& units = text.ToU16String();
    // Longer texts are cut at the limit without an error. The buffer has one unit more than the
    // limit, so the terminator below fits even when the text is cut.
    const std::size_t count = std::min<std::size_t>(units.size(), API_ParameterTextLength);
    std::memcpy(gdlStringValueBuffer, units.data(), count * sizeof(GS::uchar_t));
    gdlStringValueBuffer[count] = 0;
    return true;
}

// The parameter of that name in the current list, Separators skipped.
const API_AddParType* FindGdlParameterByName(API_AddParType* const* list, const GS::String& name)
{
    // The result points into the list it was given and is invalid once that list is disposed of,
    // which happens after each entry in SetParametersOfElement. If several parameters share a
    // name, the first one is returned.
    const USize count = ParameterCount(list);
    for (USize i = 0; i < count; ++i) {
        const API_AddParType& parameter = (*list)[i];
        if (parameter.typeID != APIParT_Separator && NameOf(parameter.name) == name)
            return &parameter;
    }
    return nullptr;
}

struct ParameterTables {
    std::map<std::string, Int32> typeByName;
    std::map<Int32, GS::String> nameByIndex;
};

ParameterTables BuildTables(API_AddParType* const* list)
{
    // The tables copy names and types, so they stay usable when the list they were built from is
    // disposed of and read again between entries.
    ParameterTables tables;
    const USize count = ParameterCount(list);
    for (USize i = 0; i < count; ++i) {
        const API_AddParType& parameter = (*list)[i];
        if (parameter.typeID == APIParT_Separator)
            continue;
        const GS::String name = NameOf(parameter.name);
        tables.typeByName[name.ToCStr()] = parameter.typeID;
        tables.nameByIndex[parameter.index] = name;
    }
    return tables;
}

using ArrayChanges = std::vector<SetGDLParametersOfElementsCommand::ArrayParameterChange>;

// Handles one entry of a request. A single value or array item goes to the host's session at once;
// a whole array is only checked here and added to pending, for ApplyArrayParameterChanges to put
// in after the last entry. On bad input the result is APIERR_BADPARS with the reason in message.
GSErrCode SetGdlParameterValue(const GS::ObjectState& entry, const API_Guid& guid, API_AddParType* const* list,
                               const ParameterTables& tables, ArrayChanges& pending, GS::UniString& message)
{
    const GS::UniString elementText = ElementText(guid);
    auto invalid = [&message, &elementText](const char* format, const GS::String* name = nullptr, const Int32* number = nullptr) {
        message = Formatted(format, elementText, name, number);
        return APIERR_BADPARS;
    };

    // The name as the host keeps it: 8-bit, at most 31 bytes.
    GS::String name;
    GS::UniString givenName;
    Int32 index = 0;
    // The name has precedence, and an index given next to it is not looked at. An index is turned
    // into a name first, so that everything below works with the name alone.
    if (entry.Get("name", givenName)) {
        char buffer[32] = {};
        // The given name is cut to the same 8-bit form as the names in the tables before it is
        // looked up. Comparing the full text would miss a name that the host keeps in shortened
        // form.
        givenName.CopyToCharBuffer(buffer, sizeof(buffer));
        name = GS::String(buffer);
        if (tables.typeByName.count(name.ToCStr()) == 0)
            return invalid("Invalid input: %s is not a GDL parameter of element %T", &name);
    } else if (entry.Get("index", index)) {
        const auto found = tables.nameByIndex.find(index);
        if (found == tables.nameByIndex.end())
            return invalid("Invalid input: no GDL parameter with index %d for element %T", nullptr, &index);
        name = found->second;
    } else
        return invalid("Invalid input: both name and index are missing, one of them must be set!");

    const GS::ObjectStateValue* value = entry.GetValue("value");
    if (value == nullptr)
        return invalid("Invalid input: value is missing for parameter %s of element %T", &name);
    // The tables date from the start of the request, but the list may have changed since.
    // Dimensions and typeMod are therefore taken from the current record.
    const API_AddParType* parameter = FindGdlParameterByName(list, name);
    if (parameter == nullptr)
        return invalid("Invalid input: %s is not a GDL parameter of element %T", &name);
    const Int32 typeId = tables.typeByName.at(name.ToCStr());
    const bool isArray = parameter->typeMod == kArrayTypeModifier;

    // A list value means the whole array, and index1 and index2 of such an entry have no effect.
    if (value->GetType() == GS::ObjectStateValue::Type::Array) {
        if (!isArray)
            return invalid("Invalid input: %s is not an array parameter of element %T, provide a single value", &name);
        SetGDLParametersOfElementsCommand::ArrayParameterChange change;
        if (!ReadGdlArrayValue(entry, typeId, change))
            return invalid("Invalid input: the given value is not a valid array for parameter %s of element %T (use [v1, v2, ...] for "
                           "one-dimensional and [[v11, v12], [v21, v22]] for two-dimensional arrays)",
                           &name);
        change.name = name;
        // Because whole arrays are put in last, they replace item changes of the same parameter
        // wherever those stand in the request. With the entries A = [1, 2] and then A with index1
        // 1 and value 5, A ends as [1, 2].
        pending.push_back(std::move(change));
        return NoError;
    }

    API_ChangeParamType change;
    // Zeroing leaves ind1 and ind2 at 0 for a parameter that is no array; they are set below when
    // index1 is given.
    ZeroFill(change);
    std::snprintf(change.name, sizeof(change.name), "%s", name.ToCStr());
    if (entry.Contains("index1")) {
        if (!isArray)
            return invalid("Invalid input: %s is not an array parameter of element %T, index1 and index2 are not allowed", &name);
        Int32 index1 = 0;
        // Indices start at 1 and are checked against the array's present size, not against that of
        // a whole array waiting in pending. With dim1 3, the values 1 to 3 pass while 0 and 4 are
        // refused.
        if (!entry.Get("index1", index1) || index1 < 1 || index1 > parameter->dim1)
            return invalid("Invalid input: index1 must be an integer between 1 and %d for array parameter %s of element %T", &name,
                           &parameter->dim1);
        // Without index2 the first column is meant, so index1 alone is enough for a
        // one-dimensional array.
        Int32 index2 = 1;
        if (entry.Contains("index2") && (!entry.Get("index2", index2) || index2 < 1 || index2 > parameter->dim2))
            return invalid("Invalid input: index2 must be an integer between 1 and %d for array parameter %s of element %T", &name,
                           &parameter->dim2);
        change.ind1 = index1;
        change.ind2 = index2;
    } else if (entry.Contains("index2"))
        return invalid("Invalid input: index2 is given without index1 for parameter %s of element %T", &name);
    else if (isArray)
        return invalid("Invalid input: %s is an array parameter of element %T, provide a list value to resize the array or use "
                       "index1/index2 to change a single item",
                       &name);

    // Each value that is not text travels in realValue, including integers, booleans and light
    // switches; text travels in uStrValue. The type decides which JSON value is accepted, so a
    // number is refused for a light switch.
    if (IsRealType(typeId)) {
        if (!ReadGdlRealValue(entry, change.realValue))
            return invalid("Invalid input: the given value is not a real number for parameter %s of element %T", &name);
    } else if (typeId == APIParT_LightSw) {
        if (!ReadGdlLightSwitchValue(entry, change.realValue))
            return invalid("Invalid input: the given value is not 'On' or 'Off' for parameter %s of element %T", &name);
    } else if (IsTextType(typeId)) {
        if (!ReadGdlStringValue(entry))
            return invalid("Invalid input: the given value is not a string for parameter %s of element %T", &name);
        // The change record holds a pointer to the shared buffer and not a copy. The host call
        // below must happen before another text value is read, since that would overwrite it.
        change.uStrValue = gdlStringValueBuffer;
    } else if (typeId == APIParT_Boolean) {
        if (!ReadGdlBooleanValue(entry, change.realValue))
            return invalid("Invalid input: the given value is not a boolean for parameter %s of element %T", &name);
    } else if (IsIntegerType(typeId)) {
        if (!ReadGdlIntegerValue(entry, change.realValue))
            return invalid("Invalid input: the given value is not an integer for parameter %s of element %T", &name);
    } else {
        // A dictionary or a type this add-on does not know: sending a change would reset it.
        return invalid("Invalid input: the value of parameter %s of element %T cannot be set, its type is not supported", &name);
    }

    // The change goes to the open session; the element itself is written at the end of
    // SetParametersOfElement. The host's own error code is passed on, unlike the input errors
    // above.
    if (const GSErrCode err = HostParameterSessionParameterChange(&change); err != NoError) {
        message = Formatted("Failed to change parameter %s of element with guid %T", elementText, &name);
        return err;
    }
    return NoError;
}

// A new handle of the texts one after the other, each terminated, or of the numbers.
GSHandle NewArrayValue(const SetGDLParametersOfElementsCommand::ArrayParameterChange& change, bool texts)
{
    if (texts) {
        // Each text needs one more unit for its terminator: "ab" and "c" take 3 + 2 = 5 units, the
        // layout that TextsOf reads back.
        std::size_t units = 0;
        for (const GS::UniString& text : change.texts)
            units += text.GetLength() + 1;
        // The memory is cleared on allocation and the loop below copies the text units without
        // terminators. The cleared units between the texts are what ends each of them, so the
        // clearing flag must stay.
        GSHandle handle = BMAllocateHandle(static_cast<GSSize>(units * sizeof(GS::uchar_t)), ALLOCATE_CLEAR, 0);
        if (handle == nullptr)
            return nullptr;
        auto* at = reinterpret_cast<GS::uchar_t*>(*handle);
        for (const GS::UniString& text : change.texts) {
            std::memcpy(at, text.ToU16String().data(), text.GetLength() * sizeof(GS::uchar_t));
            at += text.GetLength() + 1;
        }
        return handle;
    }
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(change.numbers.GetSize() * sizeof(double)), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && !change.numbers.IsEmpty())
        std::memcpy(*handle, &change.numbers[0], change.numbers.GetSize() * sizeof(double));
    return handle;
}

// Puts the waiting arrays into the records of the list, not into the session, so it must run on
// the last list read; a later read would lose them. Two changes of one array are applied in turn
// and the later one stays.
GSErrCode ApplyArrayParameterChanges(API_AddParType** list, const ArrayChanges& pending, const API_Guid& guid, GS::UniString& message)
{
    for (const SetGDLParametersOfElementsCommand::ArrayParameterChange& change : pending) {
        API_AddParType* parameter = const_cast<API_AddParType*>(FindGdlParameterByName(list, change.name));
        if (parameter == nullptr || parameter->typeMod != kArrayTypeModifier) {
            message = Formatted("Invalid input: %s is not an array parameter of element %T", ElementText(guid), &change.name);
            return APIERR_BADPARS;
        }
        // The new handle is made before the old one is freed. If memory runs out, the record still
        // holds its old value and the list can be disposed of as usual.
        GSHandle value = NewArrayValue(change, IsTextType(parameter->typeID));
        if (value == nullptr)
            return APIERR_MEMFULL;
        // Item descriptions belong to positions in the old shape, so a change of either dimension
        // drops them. Going from 2 by 3 to 3 by 2 drops them as well, although the number of items
        // stays at six.
        if (parameter->dim1 != change.dimension1 || parameter->dim2 != change.dimension2)
            BMKillHandle(&parameter->arrayDescriptions);
        BMKillHandle(&parameter->value.array);
        // From here the list owns the new handle, and it is freed together with the list by the
        // caller's exit action.
        parameter->value.array = value;
        parameter->dim1 = change.dimension1;
        parameter->dim2 = change.dimension2;
    }
    return NoError;
}

// The entries of "gdlParameters", an entry holding a list "parameters" standing for its objects.
GS::Array<GS::ObjectState> ParameterEntries(const GS::ObjectState& item)
{
    GS::Array<GS::ObjectState> entries;
    for (const GS::ObjectState& entry : GetObjectListFromField(item, "gdlParameters")) {
        // Nested lists are unfolded one level deep and in place: an entry A followed by a group of
        // B and C gives A, B, C. Order matters, as the entries are applied one after the other.
        const GS::ObjectStateValue* nested = entry.GetValue("parameters");
        if (nested != nullptr && nested->GetType() == GS::ObjectStateValue::Type::Array) {
            for (const GS::ObjectState& inner : GetObjectListFromField(entry, "parameters"))
                entries.Push(inner);
        } else
            entries.Push(entry);
    }
    return entries;
}

// Must name the same types as the switch in SetLibraryPartSizes, which does nothing for a type it
// has no case for.
bool HasLibraryPartSizes(API_ElemTypeID type)
{
    switch (type) {
        case API_WindowID:
        case API_DoorID:
        case API_ObjectID:
        case API_LampID:
        case API_SkylightID: return true;
        default: return false;
    }
}

// Writes the sizes A and B into the element's two size fields, marking them.
void SetLibraryPartSizes(API_Element& element, API_Element& mask, double a, double b)
{
    // Each type keeps the two sizes in fields of its own. Each field that is written is also
    // marked in the mask, as the host takes over the marked fields of an element and leaves the
    // others alone.
    switch (element.header.typeID) {
        case API_WindowID:
        case API_DoorID:
            element.window.openingBase.width = a;
            element.window.openingBase.height = b;
            ChangeMaskSet(mask.window.openingBase, &API_OpeningBaseType::width);
            ChangeMaskSet(mask.window.openingBase, &API_OpeningBaseType::height);
            break;
        case API_ObjectID:
        case API_LampID:
            element.object.xRatio = a;
            element.object.yRatio = b;
            ChangeMaskSet(mask.object, &API_ObjectType::xRatio);
            ChangeMaskSet(mask.object, &API_ObjectType::yRatio);
            break;
        case API_SkylightID:
            element.skylight.width = a;
            element.skylight.height = b;
            ChangeMaskSet(mask.skylight, &API_SkylightType::width);
            ChangeMaskSet(mask.skylight, &API_SkylightType::height);
            break;
        default: break;
    }
}

// Changes one element as a whole or not at all. The entries work on the session and its list, and
// the element is written by the one call at the end, so an error in any entry returns before the
// element is touched.
GS::ObjectState SetParametersOfElement(const GS::ObjectState& item)
{
    if (!item.Contains("elementId"))
        return CreateFailedExecutionResult(APIERR_BADPARS, "elementId is missing");
    const API_Guid guid = GetGuidFromField(item, "elementId");
    const GS::UniString elementText = ElementText(guid);
    API_Element element;
    ZeroFill(element);
    element.header.guid = guid;
    if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
        return CreateFailedExecutionResult(err, Formatted("Failed to find element with guid %T", elementText));

    const GS::Array<GS::ObjectState> entries = ParameterEntries(item);
    GS::UniString message;
    // A message left by one of the helpers names the parameter and the reason and is preferred.
    // Errors without one, such as a session that does not open or a lack of memory, get the
    // general text.
    auto failed = [&message, &elementText](GSErrCode code) {
        return CreateFailedExecutionResult(
            code, message.IsEmpty() ? Formatted("Failed to change parameters of element with guid %T", elementText) : message);
    };

    API_ParamOwnerType owner;
    ZeroFill(owner);
    owner.libInd = -1;
    owner.typeID = element.header.typeID;
    owner.guid = guid;
    if (const GSErrCode err = HostParameterSessionOpen(&owner); err != NoError)
        return failed(err);
    const ScopeExitAction close([] { HostParameterSessionClose(); });
    API_GetParamsType params;
    ZeroFill(params);
    // The action refers to params and not to the list of this moment, so at the end it frees
    // whichever list the loop below read last.
    const ScopeExitAction dispose([&params] { HostParameterListDispose(&params.params); });
    if (const GSErrCode err = HostParameterSessionParametersGet(&params); err != NoError)
        return failed(err);

    const ParameterTables tables = BuildTables(params.params);
    ArrayChanges pending;
    for (const GS::ObjectState& entry : entries) {
        if (const GSErrCode err = SetGdlParameterValue(entry, guid, params.params, tables, pending, message); err != NoError)
            return failed(err);
        // The host may have changed other parameters: the list is read again. A failed read
        // fails the element, which keeps its parameters.
        HostParameterListDispose(&params.params);
        // Disposing frees the list, while clearing resets the remaining fields, the sizes a and b
        // included, so the next read starts from an empty record.
        ZeroFill(params);
        if (const GSErrCode err = HostParameterSessionParametersGet(&params); err != NoError)
            return failed(err);
    }
    if (!pending.empty())
        if (const GSErrCode err = ApplyArrayParameterChanges(params.params, pending, guid, message); err != NoError)
            return failed(err);

    API_Element mask;
    ZeroFill(mask);
    // The sizes come from the last read, after all entries were applied, so a change of A or B
    // that the session made also reaches the element's own fields. Without this step those fields
    // would go back to the element as they were read at the start.
    if (HasLibraryPartSizes(element.header.typeID))
        SetLibraryPartSizes(element, mask, params.a, params.b);
    API_ElementMemo memo;
    ZeroFill(memo);
    // The memo borrows the list and does not own it. The exit action above frees it, so the memo
    // must not be disposed of here as well.
    memo.params = params.params;
    // The memo mask restricts the change to the parameters. This call also runs when the request
    // has no entries, and then writes back the list as it was read.
    if (const GSErrCode err = HostElementChange(&element, &mask, &memo, APIMemoMask_AddPars, true); err != NoError)
        return failed(err);
    return CreateSuccessfulExecutionResult();
}

}  // namespace

// Type numbers start at 1 and the table at 0, so 12 gives kNames[11], "String". The order of the
// names has to follow the host's type numbers, and a new name needs the upper limit below raised
// with it.
GS::UniString GetGdlParameterTypeName(Int32 typeId)
{
    static const char* const kNames[] = {"Integer",  "Length",   "Angle",       "RealNumber", "LightSwitch", "RGBColor",
                                         "Intensity", "LineType", "Material",    "FillPattern", "PenColor",    "String",
                                         "Boolean",  "Separator", "Title",      "BuildingMaterial", "Profile", "Dictionary"};
    if (typeId < 1 || typeId > 18)
        return "UNKNOWN";
    return kNames[typeId - 1];
}

bool ReadGdlArrayValue(const GS::ObjectState& entry, Int32 typeId, SetGDLParametersOfElementsCommand::ArrayParameterChange& change)
{
    change.typeId = typeId;
    // The readers for integers, texts, light switches and booleans append to these arrays, so
    // items left from an earlier use of change would end up before the new ones.
    change.numbers.Clear();
    change.texts.Clear();
    if (IsIntegerType(typeId))
        return ReadGdlIntegerArray(entry, change);
    if (IsRealType(typeId)) {
        // Real arrays go through the collector, which sees each item as it comes and takes
        // integers as well as doubles, so a list such as [1, 2.5] is read as numbers throughout.
        NumberArrayValueCollector collector;
        return GS::EnumerateObjectState(entry, "value", collector) && collector.Result(change);
    }
    if (typeId == APIParT_LightSw)
        return ReadGdlLightSwitchArray(entry, change);
    if (IsTextType(typeId))
        return ReadGdlStringArray(entry, change);
    if (typeId == APIParT_Boolean)
        return ReadGdlBooleanArray(entry, change);
    // Dictionaries, Separators and unknown types have no array form that can be set. The caller
    // fills in change.name itself when the result is true.
    return false;
}

GetGDLParametersOfElementsCommand::GetGDLParametersOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetGDLParametersOfElementsCommand::GetCommandName() const
{
    return "GetGDLParametersOfElements";
}

GS::Optional<GS::UniString> GetGDLParametersOfElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> GetGDLParametersOfElementsCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema(
        "gdlParametersOfElements",
        GS::UniString(R"({
            "type": "array",
            "description": "The GDL parameters of each element, aligned with the input.",
            "items": {
                "anyOf": [
                    {"$ref": "#/GDLParameterList"},
                    {"$ref": "#/ErrorItem"}
                ]
            }
        })"));
}

GS::ObjectState GetGDLParametersOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    GS::ObjectState response;
    // The answers follow the order of the input. The error prepared here is for an item without
    // "elementId", so that one bad item takes its place in the list and does not fail the others.
    response.Add("gdlParametersOfElements",
                 AnswerEachIdentifiedItem(items, "elementId", CreateErrorResponse(APIERR_BADPARS, "elementId is missing"),
                                          [](const API_Guid& guid, const GS::ObjectState&) { return ParametersOfElement(guid); }));
    return response;
}

SetGDLParametersOfElementsCommand::SetGDLParametersOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetGDLParametersOfElementsCommand::GetCommandName() const
{
    return "SetGDLParametersOfElements";
}

GS::Optional<GS::UniString> SetGDLParametersOfElementsCommand::GetInputSchema() const
{
    // Both members of an item are required here; SetParametersOfElement still tests for
    // "elementId" on its own and answers a missing one with a failed result for that item.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementsWithGDLParameters": {
            "type": "array",
            "description": "The elements with GDL parameters dictionary pairs.",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "gdlParameters": {
                        "$ref": "#/SetGDLParameterArray"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "gdlParameters"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "elementsWithGDLParameters"
    ]
})");
}

GS::Optional<GS::UniString> SetGDLParametersOfElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState SetGDLParametersOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elementsWithGDLParameters");
    GS::Array<GS::ObjectState> results;
    // All elements share one undo step. The first function adds one result per item in input order
    // and goes on after a failed element. The second builds the failed result for an item from its
    // position, looking the element up again so that the message can name it.
    RunItemsInUndoStep(
        "Set GDL Parameters of Elements", items.GetSize(), results,
        [&] {
            for (const GS::ObjectState& item : items)
                results.Push(SetParametersOfElement(item));
        },
        [&](UIndex index, GSErrCode code) {
            return CreateFailedExecutionResult(
                code, Formatted("Failed to change parameters of element with guid %T", ElementText(GetElementGuidFromObjectState(items[index]))));
        });
    GS::ObjectState response;
    response.Add("executionResults", results);
    return response;
}

/*
 * Moves the host to a requested layout for the length of one command and back again, and converts
 * boxes, anchor codes and identifiers. SwitchToRequestedLayout takes the identifier from the
 * request and hands it to a CurrentDatabaseSwitch, which saves the current database before moving.
 * The guard must outlive the work done on the layout, since its destructor moves the host back.
 */
#include "Src/Commands/LayoutDrawings.hpp"

#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {
// The host's answer when it will not make a database current.
constexpr GSErrCode kLayoutRefused = static_cast<GSErrCode>(0x8106006A);
}  // namespace

CurrentDatabaseSwitch::CurrentDatabaseSwitch()
{
    ZeroFill(saved_);
}

CurrentDatabaseSwitch::~CurrentDatabaseSwitch()
{
    Restore();
}

bool CurrentDatabaseSwitch::Switch(const API_Guid& layout)
{
    Restore();
    // Cleared before the attempt, so a failed read of the current database leaves Restore nothing
    // to undo.
    switched_ = false;
    ZeroFill(saved_);
    if (HostCurrentDatabaseGet(&saved_) == NoError) {
        API_DatabaseInfo target;
        ZeroFill(target);
        target.typeID = APIWind_LayoutID;
        target.databaseUnId = layout;
        switched_ = HostDatabaseMakeCurrent(&target) == NoError;
    }
    armed_ = true;
    return switched_;
}

void CurrentDatabaseSwitch::Restore()
{
    if (armed_ && switched_)
        HostDatabaseMakeCurrent(&saved_);
    // Disarming makes a second call, such as the destructor's after an explicit Restore, do
    // nothing.
    armed_ = false;
}

bool SwitchToRequestedLayout(const GS::ObjectState& parameters, CurrentDatabaseSwitch& guard, GS::ObjectState& answer)
{
    GS::ObjectState layout;
    if (!parameters.Get("layoutDatabaseId", layout))
        return true;
    GS::UniString guidText;
    if (!layout.Get("guid", guidText)) {
        answer = MakeErrorResult(GS::UniString("layoutDatabaseId needs a guid."), APIERR_BADPARS);
        return false;
    }
    if (!guard.Switch(GuidFromText(guidText))) {
        answer = MakeErrorResult(GS::UniString("Archicad refused to make that layout current."), kLayoutRefused);
        return false;
    }
    return true;
}

API_Guid GuidFromText(const GS::UniString& text)
{
    return APIGuidFromString(text.ToCStr(CC_Default).c_str());
}

const char* AnchorCodeName(Int32 anchor)
{
    // Codes run row by row from the top, left to right: 5 is row 1, column 2, giving "RM".
    static constexpr const char* kNames[] = {"LT", "MT", "RT", "LM", "MM", "RM", "LB", "MB", "RB"};
    return anchor >= 0 && anchor <= 8 ? kNames[anchor] : "?";
}

GS::ObjectState BoxToJson(const API_Box& box)
{
    return GS::ObjectState("xMin", box.xMin, "yMin", box.yMin, "xMax", box.xMax, "yMax", box.yMax);
}

bool ReadBox(const GS::ObjectState& object, API_Box& box)
{
    // Filled apart from box, so a missing number leaves the caller's box untouched.
    API_Box read{};
    if (!object.Get("xMin", read.xMin) || !object.Get("yMin", read.yMin) || !object.Get("xMax", read.xMax) ||
        !object.Get("yMax", read.yMax))
        return false;
    box = read;
    return true;
}

}  // namespace Ombravo

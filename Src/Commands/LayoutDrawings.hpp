#pragma once

// What the layout drawing commands share: the switch to the layout a request names (undone when
// the command ends), and the readers and writers of Drawing fields.

#include "GSRoot/ObjectState.hpp"

#include "HostOperations.hpp"

namespace Ombravo {

// Makes a layout the current database for one command and makes the previous database current
// again when it ends (or when it switches again).
class CurrentDatabaseSwitch {
public:
    CurrentDatabaseSwitch();
    ~CurrentDatabaseSwitch();
    CurrentDatabaseSwitch(const CurrentDatabaseSwitch&) = delete;
    CurrentDatabaseSwitch& operator=(const CurrentDatabaseSwitch&) = delete;

    // True when the host made the layout current.
    bool Switch(const API_Guid& layout);
    void Restore();

private:
    API_DatabaseInfo saved_;
    bool switched_ = false;
    bool armed_ = false;
};

// True to go on: no "layoutDatabaseId" (the current database is used) or the layout it names was
// made current. False after writing the error answer.
bool SwitchToRequestedLayout(const GS::ObjectState& parameters, CurrentDatabaseSwitch& guard, GS::ObjectState& answer);

// An identifier text as the host kit reads it (null when it is none).
API_Guid GuidFromText(const GS::UniString& text);

// "LT" ... "RB" for the anchor codes 0 to 8, "?" for any other.
const char* AnchorCodeName(Int32 anchor);

GS::ObjectState BoxToJson(const API_Box& box);
// A box of the four numbers "xMin", "yMin", "xMax", "yMax"; false when any is missing.
bool ReadBox(const GS::ObjectState& object, API_Box& box);

}  // namespace Ombravo

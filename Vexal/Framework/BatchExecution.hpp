#pragma once

// The run shared by the element commands that take one list of items and answer one entry per
// item: the required list is read first (a missing or malformed list answers one error for the
// whole request and touches nothing), then a body runs over the items inside one undo step
// named by the command. Creation commands answer {"elements": [...]} and open a notification
// batch around the step, so that the clients get the new elements as one message; modification
// commands answer {"executionResults": [...]} and open none.
//
// Each body appends exactly one entry per item, in input order, and goes on after a failing
// item: the step's callback answers success, so the host keeps what the other items did. When
// the host refuses the step itself, nothing was changed, and every item answers the refusal.

#include "Vexal/Framework/StoryHelpers.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Common.hpp"
#include "Records/Elements.hpp"

#include <functional>

// The member as a list of objects appended to items; an empty text when it was read (an empty
// list included), else "Missing required array field '<member>'." when it is absent, no list,
// or holds an entry that is no object.
GS::UniString ReadRequiredArrayField(const GS::ObjectState& parameters, const char* member, GS::Array<GS::ObjectState>& items);
// The same for a command that answers a missing list with one error object: false, and answer
// set to {"error"} with 0x81060068 and that text, when the list cannot be read.
bool ReadRequiredArray(const GS::ObjectState& parameters, const char* member, GS::Array<GS::ObjectState>& items, GS::ObjectState& answer);

// The whole Execute of a list command that changes nothing in an undo step: {answerMember: one
// answer per item, in input order}, or the error object of a list that cannot be read.
GS::ObjectState AnswerEachItem(const GS::ObjectState& parameters, const char* listMember, const char* answerMember,
                               const std::function<GS::ObjectState(const GS::ObjectState& item)>& answerItem);

// A body appends one entry per item to the results.
using BatchBody = std::function<void(GS::Array<GS::ObjectState>& results)>;

// {"elements": [...]}: the body runs in one undo step inside a notification batch. A refused step
// answers {"error"} with the host's code for each of the itemCount items.
GS::ObjectState ExecuteCreateWithElements(const GS::UniString& undoTitle, USize itemCount, const BatchBody& body);

// {"executionResults": [...]}: the body runs in one undo step. A refused step answers a failed
// execution result with the host's code for each of the itemCount items.
GS::ObjectState ExecuteModifyWithResults(const GS::UniString& undoTitle, USize itemCount, const BatchBody& body);

enum class BatchKind { Create, Modify };
enum class BatchStories { None, Bound };

// One item's entry; stories is the project's story map when the command asked for it, else empty.
using BatchItemBody = std::function<GS::ObjectState(const GS::ObjectState& item, const StoryMap& stories)>;

// The whole Execute of a list command: reads the required member (its text answers the request
// with 0x81060068, before any undo step or batch), builds the story map once when asked, and runs
// the item body over the items through the kind's template.
GS::ObjectState ExecuteBatchCommand(const GS::ObjectState& parameters, const char* arrayMember, BatchKind kind,
                                    const GS::UniString& undoTitle, BatchStories stories, const BatchItemBody& itemBody);

// {"elements": entries} and {"executionResults": entries}, in order.
GS::ObjectState BuildElementsResponse(const GS::Array<GS::ObjectState>& results);
GS::ObjectState BuildExecutionResultsResponse(const GS::Array<GS::ObjectState>& results);

// Optional members of an item, beside GetOptionalDouble: false (value untouched) when the member
// is absent or no object. Coordinates are read as Get2D/3DCoordinateFromObjectState reads them.
bool GetOptionalObject(const GS::ObjectState& item, const char* member, GS::ObjectState& value);
bool GetOptionalCoordinate2D(const GS::ObjectState& item, const char* member, API_Coord& value);
bool GetOptionalCoordinate3D(const GS::ObjectState& item, const char* member, API_Coord3D& value);

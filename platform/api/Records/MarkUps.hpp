#pragma once

// Issues (the host's markups): named entries of the project with an optional parent issue, a tag
// text, comments, and elements attached under a kind.

#include "ApiTypes.hpp"

#include "GSRoot/UniString.hpp"

// Times are seconds since 1970 (UTC), as the host stamps them.
struct API_MarkUpType {
    API_Guid guid;
    GS::UniString name;
    API_Guid parentGuid;  // null: a top-level issue
    Int64 creaTime;
    Int64 modiTime;
    GS::UniString tagText;
    API_Guid tagTextElemGuid;  // the text element that shows the tag, null when there is none
    bool isTagTextElemVisible;
};

// The status of a comment.
enum API_MarkUpCommentStatusID : Int32 {
    APIComment_Error = 0,
    APIComment_Warning = 1,
    APIComment_Info = 2,
    APIComment_Unknown = 3,
};

struct API_MarkUpCommentType {
    API_Guid guid;
    GS::UniString author;
    GS::UniString text;
    API_MarkUpCommentStatusID status;
    Int64 creaTime;
};

// What an element attached to an issue stands for.
enum API_MarkUpComponentTypeID : Int32 {
    APIMarkUpComponent_Creation = 0,
    APIMarkUpComponent_Highlight = 1,
    APIMarkUpComponent_Deletion = 2,
    APIMarkUpComponent_Modification = 3,
};

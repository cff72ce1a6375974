#pragma once

// The steps of "SetViewDesignOptions" that every host version shares, over the design option
// interface of the version: a Library names the manager, the combination and the view types,
// makes the manager, lists the combinations, reads a view's settings and changes them.
//
//   struct Library {
//       using Manager, Combination, View, Settings;
//       static ACAPI::Result<Manager> MakeManager(const API_Guid& addOnGuid);
//       static ACAPI::Result<std::vector<Combination>> ListCombinations(const Manager&);
//       static ACAPI::Result<Settings> SettingsOf(const Manager&, const View&);
//       // chosen null: the main model only. Answers 0 or the error's code.
//       static GSErrCode Apply(Settings&, const Combination* chosen);
//   };

#include "ACAPI/Result.hpp"
#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

#include "GSRoot/ObjectState.hpp"

#include <optional>
#include <vector>

namespace Ombravo {

struct ViewDesignOptionsRequest {
    GS::Array<GS::ObjectState> views;
    GS::UniString combination;  // trimmed; empty: the main model only
};

// The request, or the error answer when it names no view.
std::optional<GS::ObjectState> ReadViewDesignOptionsRequest(const GS::ObjectState& parameters, ViewDesignOptionsRequest& request);

// White space (Unicode's) cut from both ends.
GS::UniString TrimWhiteSpace(const GS::UniString& text);

// The identifier a text names, if it is one.
std::optional<API_Guid> ParseGuidText(const GS::UniString& text);

template <typename Library>
GS::ObjectState SetViewDesignOptions(const GS::ObjectState& parameters)
{
    ViewDesignOptionsRequest request;
    if (auto error = ReadViewDesignOptionsRequest(parameters, request))
        return *error;

    const GS::UniString managerMessage("Archicad would not hand over its Design Options.");
    API_Guid addOnGuid = APINULLGuid;
    if (const GSErrCode err = HostAddOnGuidGet(&addOnGuid); err != NoError)
        return MakeErrorResult(managerMessage, err);
    auto manager = Library::MakeManager(addOnGuid);
    if (manager.IsErr())
        return MakeErrorResult(managerMessage, manager.UnwrapErr().kind);
    auto combinations = Library::ListCombinations(manager.Unwrap());
    if (combinations.IsErr())
        return MakeErrorResult(GS::UniString("Failed to list the Design Option Combinations."), combinations.UnwrapErr().kind);

    // The first combination, in Archicad's order, whose identifier is the text or whose name is.
    const typename Library::Combination* chosen = nullptr;
    GS::UniString chosenName;
    if (!request.combination.IsEmpty()) {
        const std::optional<API_Guid> asGuid = ParseGuidText(request.combination);
        for (const auto& combination : combinations.Unwrap()) {
            if ((asGuid.has_value() && combination.GetGuid() == *asGuid) || combination.GetName() == request.combination) {
                chosen = &combination;
                chosenName = combination.GetName();
                break;
            }
        }
        if (chosen == nullptr)
            return MakeErrorResult(GS::UniString("No Design Option Combination '") + request.combination + "' in this project.",
                                   APIERR_BADPARS);
    }

    Int32 views = 0;
    for (const GS::ObjectState& item : request.views) {
        GS::UniString guidText;
        if (!item.Get("guid", guidText) || guidText.IsEmpty())
            return MakeErrorResult(GS::UniString("Every view needs its navigator item guid."), APIERR_BADPARS);
        const typename Library::View view(APIGuidFromString(guidText), addOnGuid);
        auto settings = Library::SettingsOf(manager.Unwrap(), view);
        if (settings.IsErr())
            return MakeErrorResult(GS::UniString("Archicad would not hand over the Design Options of the view '") + guidText + "'.",
                                   settings.UnwrapErr().kind);
        if (const GSErrCode err = Library::Apply(settings.Unwrap(), chosen); err != NoError)
            return MakeErrorResult(GS::UniString("Archicad would not set the Design Options of the view '") + guidText + "'.", err);
        ++views;
    }

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("name", chosenName);
    answer.Add("views", views);
    return answer;
}

}  // namespace Ombravo

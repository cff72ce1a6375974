#pragma once

// Design options and saved views as the host's object-style interfaces offer them to an add-on:
// a manager made for the add-on lists the design option combinations and hands over the design
// option settings of a view. The names and the way a view's settings change differ by host
// version:
//   Archicad 29 and 30  ACAPI::DesignOptions, ACAPI::ModelViews; the settings' setters change the
//                       view at once and belong inside the caller's undo step;
//   Archicad 28         ACAPI::DesignOptions::v1, ACAPI::ModelViews::v1; settings change through
//                       a Modifier, which completes the change itself;
//   Archicad 27         ACAPI::v1 (the same reach as Archicad 28's).
// Each call goes to the host through its host operation; a refusal comes back as an Error
// carrying the host's code.

#include "ACAPI/Result.hpp"
#include "HostOperations.hpp"

#include <vector>

#ifndef OMBRAVO_HOST_VERSION
#error "The design option interfaces differ by host version: include this header from per-version sources only."
#endif

namespace ACAPI::Detail {

// A saved view, named by its View Map navigator item.
class NavigatorItemView {
public:
    NavigatorItemView(const API_Guid& navigatorItemGuid, const API_Guid& addOnGuid)
        : navigatorItemGuid_(navigatorItemGuid), addOnGuid_(addOnGuid)
    {
    }
    const API_Guid& GetNavigatorItemGuid() const { return navigatorItemGuid_; }
    const API_Guid& GetAddOnGuid() const { return addOnGuid_; }

private:
    API_Guid navigatorItemGuid_;
    API_Guid addOnGuid_;
};

class Combination {
public:
    Combination(const API_Guid& guid, GS::UniString name) : guid_(guid), name_(std::move(name)) {}
    const API_Guid& GetGuid() const { return guid_; }
    const GS::UniString& GetName() const { return name_; }

private:
    API_Guid guid_;
    GS::UniString name_;
};

// The design option settings of one view, as read.
class ViewSettingsBase {
public:
    bool IsMainModelOnly() const { return settings_.mainModelOnly; }
    const API_Guid& GetCombinationGuid() const { return settings_.combination; }

protected:
    ViewSettingsBase(const NavigatorItemView& view, const API_ViewDesignOptionSettings& settings)
        : view_(view), settings_(settings)
    {
    }
    Result<void> Write(const API_ViewDesignOptionSettings& settings)
    {
        const GSErrCode err =
            HostViewDesignOptionSettingsSet(&view_.GetAddOnGuid(), &view_.GetNavigatorItemGuid(), &settings);
        if (err != NoError)
            return Result<void>::Err(Error{err, GS::UniString("The view's design options could not be changed.")});
        settings_ = settings;
        return Result<void>::Ok();
    }
    static API_ViewDesignOptionSettings MainModelOnly()
    {
        API_ViewDesignOptionSettings settings;
        ZeroFill(settings);
        settings.mainModelOnly = true;
        return settings;
    }
    static API_ViewDesignOptionSettings StandardCombination(const Combination& combination)
    {
        API_ViewDesignOptionSettings settings;
        ZeroFill(settings);
        settings.combination = combination.GetGuid();
        return settings;
    }

private:
    NavigatorItemView view_;
    API_ViewDesignOptionSettings settings_;
};

// Archicad 29 on: each setter changes the view at once.
class ImmediateViewSettings : public ViewSettingsBase {
public:
    ImmediateViewSettings(const NavigatorItemView& view, const API_ViewDesignOptionSettings& settings)
        : ViewSettingsBase(view, settings)
    {
    }
    Result<void> SetMainModelOnly() { return Write(MainModelOnly()); }
    Result<void> SetStandardCombination(const Combination& combination) { return Write(StandardCombination(combination)); }
};

// Archicad 27 and 28: the setters of a Modifier say what the view is to show, and completing the
// modification changes the view. The interface reports no failure of the change.
class ModifiableViewSettings : public ViewSettingsBase {
public:
    ModifiableViewSettings(const NavigatorItemView& view, const API_ViewDesignOptionSettings& settings)
        : ViewSettingsBase(view, settings)
    {
    }

    class Modifier {
    public:
        explicit Modifier(ModifiableViewSettings& settings) : settings_(settings), wanted_(MainModelOnly()) {}
        virtual ~Modifier() = default;
        Modifier(const Modifier&) = delete;
        Modifier& operator=(const Modifier&) = delete;

        void SetMainModelOnly()
        {
            wanted_ = MainModelOnly();
            asked_ = true;
        }
        void SetStandardCombination(const Combination& combination)
        {
            wanted_ = StandardCombination(combination);
            asked_ = true;
        }
        // Changes the view to what the setters asked for; nothing when no setter was called.
        virtual void FinishModification()
        {
            if (asked_)
                static_cast<void>(settings_.Write(wanted_));
            asked_ = false;
        }

    private:
        ModifiableViewSettings& settings_;
        API_ViewDesignOptionSettings wanted_;
        bool asked_ = false;
    };
};

// What every version's manager does; each version names the operations its own way.
template <typename ViewSettings>
class ManagerCore {
protected:
    explicit ManagerCore(const API_Guid& addOnGuid) : addOnGuid_(addOnGuid) {}

    static GSErrCode Open(const API_Guid& addOnGuid) { return HostDesignOptionManagerOpen(&addOnGuid); }

    Result<std::vector<Combination>> ListCombinations() const
    {
        GS::Array<API_Guid> guids;
        if (const GSErrCode err = HostDesignOptionCombinationList(&addOnGuid_, &guids); err != NoError)
            return Result<std::vector<Combination>>::Err(Error{err, GS::UniString("The design option combinations could not be listed.")});
        std::vector<Combination> combinations;
        combinations.reserve(guids.GetSize());
        for (const API_Guid& guid : guids) {
            GS::UniString name;
            if (const GSErrCode err = HostDesignOptionCombinationNameGet(&addOnGuid_, &guid, &name); err != NoError)
                return Result<std::vector<Combination>>::Err(Error{err, GS::UniString("A design option combination could not be read.")});
            combinations.emplace_back(guid, std::move(name));
        }
        return Result<std::vector<Combination>>::Ok(std::move(combinations));
    }

    Result<ViewSettings> SettingsOf(const NavigatorItemView& view) const
    {
        API_ViewDesignOptionSettings settings;
        ZeroFill(settings);
        if (const GSErrCode err = HostViewDesignOptionSettingsGet(&view.GetAddOnGuid(), &view.GetNavigatorItemGuid(), &settings);
            err != NoError)
            return Result<ViewSettings>::Err(Error{err, GS::UniString("The view's design options could not be read.")});
        return Result<ViewSettings>::Ok(ViewSettings(view, settings));
    }

private:
    API_Guid addOnGuid_;
};

}  // namespace ACAPI::Detail

#if OMBRAVO_HOST_VERSION >= 29

namespace ACAPI::ModelViews {
using View = Detail::NavigatorItemView;
}

namespace ACAPI::DesignOptions {

using DesignOptionCombination = Detail::Combination;
using DesignOptionCombinationViewSettings = Detail::ImmediateViewSettings;

class DesignOptionManager : private Detail::ManagerCore<DesignOptionCombinationViewSettings> {
public:
    static Result<DesignOptionManager> Create(const API_Guid& addOnGuid)
    {
        if (const GSErrCode err = Open(addOnGuid); err != NoError)
            return Result<DesignOptionManager>::Err(Error{err, GS::UniString("The design options are not available.")});
        return Result<DesignOptionManager>::Ok(DesignOptionManager(addOnGuid));
    }
    Result<std::vector<DesignOptionCombination>> GetDesignOptionCombinations() const { return ListCombinations(); }
    Result<DesignOptionCombinationViewSettings> GetDesignOptionCombinationSettingsOf(const ModelViews::View& view) const
    {
        return SettingsOf(view);
    }

private:
    explicit DesignOptionManager(const API_Guid& addOnGuid) : ManagerCore(addOnGuid) {}
};

}  // namespace ACAPI::DesignOptions

#else

namespace ACAPI::Detail {

class ModifierManager : private ManagerCore<ModifiableViewSettings> {
public:
    static Result<ModifierManager> Create(const API_Guid& addOnGuid)
    {
        if (const GSErrCode err = Open(addOnGuid); err != NoError)
            return Result<ModifierManager>::Err(Error{err, GS::UniString("The design options are not available.")});
        return Result<ModifierManager>::Ok(ModifierManager(addOnGuid));
    }
    Result<std::vector<Combination>> GetAvailableDesignOptionCombinations() const { return ListCombinations(); }
    Result<ModifiableViewSettings> GetDesignOptionCombinationSettingsOf(const NavigatorItemView& view) const
    {
        return SettingsOf(view);
    }

private:
    explicit ModifierManager(const API_Guid& addOnGuid) : ManagerCore(addOnGuid) {}
};

}  // namespace ACAPI::Detail

#if OMBRAVO_HOST_VERSION == 28

namespace ACAPI::ModelViews::v1 {
using View = Detail::NavigatorItemView;
}

namespace ACAPI::DesignOptions::v1 {
using DesignOptionManager = Detail::ModifierManager;
using DesignOptionCombination = Detail::Combination;
using DesignOptionCombinationViewSettings = Detail::ModifiableViewSettings;
}  // namespace ACAPI::DesignOptions::v1

#else

namespace ACAPI::v1 {
using View = Detail::NavigatorItemView;
using DesignOptionManager = Detail::ModifierManager;
using DesignOptionCombination = Detail::Combination;
using DesignOptionCombinationViewSettings = Detail::ModifiableViewSettings;
}  // namespace ACAPI::v1

#endif
#endif

/*
 * Wraps the host's design option operations in value types and a manager, turning each returned
 * code into a Result. A manager comes from Create, which first opens the host's design option
 * access for the add-on; its lists and settings are then copies that don't follow later changes in
 * the host. Shared parts live in ACAPI::Detail, and the preprocessor branches at the end give them
 * the names of the host version being built. From version 29 a settings setter writes to the view
 * directly, while earlier versions gather the wish in a Modifier and write when it is finished.
 */
#pragma once

// Design options and saved views as the host's object-style interfaces offer them to an add-on:
// a manager made for the add-on lists the design option combinations and hands over the design
// option settings of a view. The names and the way a view's settings change differ by host
// version:
//   Archicad 29 and 30  ACAPI::DesignOptions, ACAPI::ModelViews; the settings' setters change the
//                       view at once and belong inside the caller's undo step; the manager also
//                       lists, makes and changes sets, options and combinations and says which
//                       option each element belongs to (its changes, too, belong inside the
//                       caller's undo step);
//   Archicad 28         ACAPI::DesignOptions::v1, ACAPI::ModelViews::v1; settings change through
//                       a Modifier, which completes the change itself;
//   Archicad 27         ACAPI::v1 (the same reach as Archicad 28's).
// Each call goes to the host through its host operation; a refusal comes back as an Error
// carrying the host's code.

#include "ACAPI/Result.hpp"
#include "HostOperations.hpp"

#include <optional>
#include <variant>
#include <vector>

#ifndef OMBRAVO_HOST_VERSION
#error "The design option interfaces differ by host version: include this header from per-version sources only."
#endif

namespace ACAPI::Detail {

// A saved view, named by its View Map navigator item.
class NavigatorItemView {
public:
    // Both identifiers are copied, so the view doesn't depend on the caller's variables. The
    // add-on's identifier travels with the view because reading and writing its settings use this
    // one, not the manager's.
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

// A value the host names by an identifier and a name: a combination, a set.
class NamedValue {
public:
    // The name is taken by value and moved in, so a caller handing over a temporary pays for no
    // second copy.
    NamedValue(const API_Guid& guid, GS::UniString name) : guid_(guid), name_(std::move(name)) {}
    const API_Guid& GetGuid() const { return guid_; }
    const GS::UniString& GetName() const { return name_; }

private:
    API_Guid guid_;
    GS::UniString name_;
};

// A type of its own rather than an alias, so that another named value, such as a set, can't be
// passed where a combination is expected.
class Combination : public NamedValue {
public:
    using NamedValue::NamedValue;
};

// The values a list operation answers, in its order, each with the name its name operation reads.
template <typename Value, typename ListOperation, typename NameOperation>
Result<std::vector<Value>> ListNamedValues(const API_Guid& addOnGuid, const ListOperation& list, const NameOperation& nameOf,
                                           const char* listFailure, const char* readFailure)
{
    GS::Array<API_Guid> guids;
    // The host operations come in as callables, so one loop serves combinations and sets alike. A
    // failure here carries the list message, and a failure further down the read message, which
    // tells the caller which step was refused.
    if (const GSErrCode err = list(&addOnGuid, &guids); err != NoError)
        return Result<std::vector<Value>>::Err(Error{err, GS::UniString(listFailure)});
    std::vector<Value> values;
    values.reserve(guids.GetSize());
    for (const API_Guid& guid : guids) {
        GS::UniString name;
        // One unreadable name fails the whole list: with three identifiers and a refusal on the
        // second, the caller gets that code and no values, not a list of one. Callers can
        // therefore take an Ok list as complete.
        if (const GSErrCode err = nameOf(&addOnGuid, &guid, &name); err != NoError)
            return Result<std::vector<Value>>::Err(Error{err, GS::UniString(readFailure)});
        values.emplace_back(guid, std::move(name));
    }
    // A project with nothing to list gives Ok with an empty vector, not an error.
    return Result<std::vector<Value>>::Ok(std::move(values));
}

// The design option settings of one view, as read.
class ViewSettingsBase {
public:
    // Answers from the stored copy without asking the host: it shows the state when the settings
    // were read, or after the last successful Write through this object.
    bool IsMainModelOnly() const { return settings_.mainModelOnly; }
    const API_Guid& GetCombinationGuid() const { return settings_.combination; }

protected:
    ViewSettingsBase(const NavigatorItemView& view, const API_ViewDesignOptionSettings& settings)
        : view_(view), settings_(settings)
    {
    }
    // Every change of a view's settings in this header passes through here, whether from an
    // immediate setter or from a finished Modifier.
    Result<void> Write(const API_ViewDesignOptionSettings& settings)
    {
        const GSErrCode err =
            HostViewDesignOptionSettingsSet(&view_.GetAddOnGuid(), &view_.GetNavigatorItemGuid(), &settings);
        if (err != NoError)
            return Result<void>::Err(Error{err, GS::UniString("The view's design options could not be changed.")});
        // Stored after the host has accepted the change, so that on a refusal the getters go on
        // showing the earlier settings rather than ones the view never took.
        settings_ = settings;
        return Result<void>::Ok();
    }
    static API_ViewDesignOptionSettings MainModelOnly()
    {
        // The host structure is plain data: without ZeroFill, the fields not set below would reach
        // the host with indeterminate values.
        API_ViewDesignOptionSettings settings;
        ZeroFill(settings);
        settings.mainModelOnly = true;
        return settings;
    }
    static API_ViewDesignOptionSettings StandardCombination(const Combination& combination)
    {
        // Zeroing also leaves mainModelOnly false, which has to hold for the combination named
        // here to be what the view is asked to show.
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
    // Made from settings already read, so constructing the object makes no host call; the first
    // one comes with a setter.
    ImmediateViewSettings(const NavigatorItemView& view, const API_ViewDesignOptionSettings& settings)
        : ViewSettingsBase(view, settings)
    {
    }
    // The setter hands back Write's result, so the caller learns of a refusal right away and can
    // abandon its undo step.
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

    // Works on the settings object by reference, so that object must outlive the Modifier. Copying
    // is ruled out because two copies holding the same request could each carry out the change.
    class Modifier {
    public:
        // The initial value just gives wanted_ defined contents. It is not a request: asked_ stays
        // false until a setter runs, and FinishModification writes nothing before that.
        explicit Modifier(ModifiableViewSettings& settings) : settings_(settings), wanted_(MainModelOnly()) {}
        // Destruction doesn't write. A Modifier that goes out of scope without FinishModification
        // leaves the view as it was, whatever its setters were told.
        virtual ~Modifier() = default;
        Modifier(const Modifier&) = delete;
        Modifier& operator=(const Modifier&) = delete;

        // Each setter replaces the whole request, so the last one counts: SetStandardCombination
        // followed by SetMainModelOnly ends with the main model alone and no trace of the
        // combination.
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
            // The result is dropped because this call has no way to return it. After a refusal the
            // settings object keeps its old values, so a caller can compare its getters with what
            // was asked.
            if (asked_)
                static_cast<void>(settings_.Write(wanted_));
            // Cleared even when the write was refused, so a second FinishModification does nothing
            // until a setter is called again.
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
    // Protected, as are the other members: the managers inherit privately and expose these
    // operations under the names their version uses.
    explicit ManagerCore(const API_Guid& addOnGuid) : addOnGuid_(addOnGuid) {}

    const API_Guid& AddOnGuid() const { return addOnGuid_; }

    // Static because it runs before a manager exists: Create calls it first and constructs the
    // manager once the host has agreed.
    static GSErrCode Open(const API_Guid& addOnGuid) { return HostDesignOptionManagerOpen(&addOnGuid); }

    Result<std::vector<Combination>> ListCombinations() const
    {
        // Combinations have a list operation and a name operation with the shape ListNamedValues
        // expects, so nothing beyond the two messages is needed here.
        return ListNamedValues<Combination>(addOnGuid_, HostDesignOptionCombinationList, HostDesignOptionCombinationNameGet,
                                            "The design option combinations could not be listed.",
                                            "A design option combination could not be read.");
    }

    Result<ViewSettings> SettingsOf(const NavigatorItemView& view) const
    {
        // Zeroed first so the host never receives indeterminate fields. The contents are used only
        // after the call has succeeded.
        API_ViewDesignOptionSettings settings;
        ZeroFill(settings);
        if (const GSErrCode err = HostViewDesignOptionSettingsGet(&view.GetAddOnGuid(), &view.GetNavigatorItemGuid(), &settings);
            err != NoError)
            return Result<ViewSettings>::Err(Error{err, GS::UniString("The view's design options could not be read.")});
        // The result holds its own copies of the view and the settings, so it stays usable after
        // the manager and the caller's view are gone.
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

// Distinct from DesignOptionCombination although both hold the same data, so the compiler rejects
// a combination given as the owner of an option.
class DesignOptionSet : public Detail::NamedValue {
public:
    using NamedValue::NamedValue;
};

// A snapshot of one option. The owner set is kept by name alone, and an object read before
// MoveDesignOptionToOtherSet goes on naming the former set until the option is read again.
class DesignOption {
public:
    DesignOption(const API_Guid& guid, GS::UniString name, GS::UniString id, GS::UniString ownerSetName)
        : guid_(guid), name_(std::move(name)), id_(std::move(id)), ownerSetName_(std::move(ownerSetName))
    {
    }
    const API_Guid& GetGuid() const { return guid_; }
    const GS::UniString& GetName() const { return name_; }
    const GS::UniString& GetId() const { return id_; }
    const GS::UniString& GetOwnerSetName() const { return ownerSetName_; }

private:
    API_Guid guid_;
    GS::UniString name_;
    GS::UniString id_;
    GS::UniString ownerSetName_;
};

// Where an element belongs: exactly one of a design option, a design option the project no
// longer has, and the main model.
struct MissingDesignOption {};
// Like MissingDesignOption it carries no data; its type is the whole answer, and callers tell the
// cases apart by the variant's active alternative.
struct MainModelDesignOption {};
using DesignOptionStatus = std::variant<DesignOption, MissingDesignOption, MainModelDesignOption>;

// Private inheritance keeps the shared operations' own names out of the public interface. The
// manager holds nothing but the add-on's identifier, and each call asks the host afresh.
class DesignOptionManager : private Detail::ManagerCore<DesignOptionCombinationViewSettings> {
public:
    // The constructor is private, so outside code gets its first manager here, after a successful
    // Open. A refusal yields the host's code and no manager.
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

    Result<std::vector<DesignOptionSet>> GetDesignOptionSets() const
    {
        return Detail::ListNamedValues<DesignOptionSet>(AddOnGuid(), HostDesignOptionSetList, HostDesignOptionSetNameGet,
                                                        "The design option sets could not be listed.", "A design option set could not be read.");
    }
    Result<std::vector<DesignOption>> GetAllDesignOptions() const { return ListOptions(nullptr); }
    Result<std::vector<DesignOption>> GetDesignOptionsOfSet(const DesignOptionSet& set) const { return ListOptions(&set.GetGuid()); }
    Result<std::vector<DesignOption>> GetActiveDesignOptionsOfCombination(const DesignOptionCombination& combination) const
    {
        // The host answers identifiers alone; ReadOptions then fetches each option's name, id and
        // owner set.
        GS::Array<API_Guid> guids;
        if (const GSErrCode err = HostDesignOptionCombinationActiveList(&AddOnGuid(), &combination.GetGuid(), &guids); err != NoError)
            return Result<std::vector<DesignOption>>::Err(Error{err, GS::UniString("The active design options could not be listed.")});
        return ReadOptions(guids);
    }
    Result<GS::Array<API_Guid>> GetElementsOfDesignOption(const DesignOption& option) const
    {
        // The elements are returned as identifiers without reading them, so this takes a single
        // host call however many there are.
        GS::Array<API_Guid> elements;
        if (const GSErrCode err = HostDesignOptionElementList(&AddOnGuid(), &option.GetGuid(), &elements); err != NoError)
            return Result<GS::Array<API_Guid>>::Err(Error{err, GS::UniString("The elements of the design option could not be listed.")});
        return Result<GS::Array<API_Guid>>::Ok(std::move(elements));
    }
    Result<DesignOptionStatus> GetDesignOptionStatusOf(const API_Guid& element) const
    {
        API_ElementDesignOption belongsTo;
        ZeroFill(belongsTo);
        if (const GSErrCode err = HostElementDesignOptionGet(&AddOnGuid(), &element, &belongsTo); err != NoError)
            return Result<DesignOptionStatus>::Err(Error{err, GS::UniString("The design option of the element could not be read.")});
        // Two kinds are complete answers in themselves. An element in an existing option needs a
        // second host call, because the first gives the option's identifier but not its names.
        switch (belongsTo.kind) {
            case API_ElementDesignOptionKind::MainModel: return Result<DesignOptionStatus>::Ok(MainModelDesignOption{});
            case API_ElementDesignOptionKind::MissingDesignOption: return Result<DesignOptionStatus>::Ok(MissingDesignOption{});
            case API_ElementDesignOptionKind::DesignOption: break;
        }
        Result<DesignOption> option = ReadOption(belongsTo.option);
        // An option that can't be read is an error with ReadOption's own code and message, kept
        // apart from MissingDesignOption, which is a successful answer.
        if (option.IsErr())
            return Result<DesignOptionStatus>::Err(option.UnwrapErr());
        return Result<DesignOptionStatus>::Ok(std::move(option.Unwrap()));
    }

    // Sets and options are made from nothing: the host offers no source to start one from.
    Result<DesignOptionSet> CreateDesignOptionSet(const std::optional<DesignOptionSet>& source, const GS::UniString& name)
    {
        // Refused before the host is called, so nothing has been created when this error comes
        // back.
        if (source.has_value())
            return Result<DesignOptionSet>::Err(SourceNotOffered());
        API_Guid guid = APINULLGuid;
        if (const GSErrCode err = HostDesignOptionSetCreate(&AddOnGuid(), &name, &guid); err != NoError)
            return Result<DesignOptionSet>::Err(Error{err, GS::UniString("The design option set could not be created.")});
        // Built from the name passed in and the identifier the host filled in, without reading the
        // set back.
        return Result<DesignOptionSet>::Ok(DesignOptionSet(guid, name));
    }
    Result<DesignOption> CreateDesignOption(const DesignOptionSet& ownerSet, const std::optional<DesignOption>& source, const GS::UniString& name,
                                            const GS::UniString& id)
    {
        if (source.has_value())
            return Result<DesignOption>::Err(SourceNotOffered());
        API_Guid guid = APINULLGuid;
        if (const GSErrCode err = HostDesignOptionCreate(&AddOnGuid(), &ownerSet.GetGuid(), &name, &id, &guid); err != NoError)
            return Result<DesignOption>::Err(Error{err, GS::UniString("The design option could not be created.")});
        // The owner set's name is taken from the object the caller passed, which spares a read; it
        // is as current as that object.
        return Result<DesignOption>::Ok(DesignOption(guid, name, id, ownerSet.GetName()));
    }
    Result<DesignOptionCombination> CreateDesignOptionCombination(const GS::UniString& name)
    {
        API_Guid guid = APINULLGuid;
        if (const GSErrCode err = HostDesignOptionCombinationCreate(&AddOnGuid(), &name, &guid); err != NoError)
            return Result<DesignOptionCombination>::Err(Error{err, GS::UniString("The design option combination could not be created.")});
        // The new combination is given just a name here. Which options are active in it is said
        // separately, through SetActiveOptionsInCombination.
        return Result<DesignOptionCombination>::Ok(DesignOptionCombination(guid, name));
    }
    Result<void> SetActiveOptionsInCombination(const DesignOptionCombination& combination, const std::vector<DesignOption>& options)
    {
        // The options go to the host as one list in the caller's order, in a single call. An empty
        // vector sends an empty list, and repeated options are passed on as they are.
        GS::Array<API_Guid> guids;
        for (const DesignOption& option : options)
            guids.Push(option.GetGuid());
        return ResultOfCode(HostDesignOptionCombinationActiveChange(&AddOnGuid(), &combination.GetGuid(), &guids),
                            "The active design options of the combination could not be changed.");
    }
    // An empty option moves the element to the main model.
    Result<void> RelinkElementToDesignOption(const API_Guid& element, const std::optional<DesignOption>& option)
    {
        // Points into the caller's option, which outlives the call, so no copy is needed. The null
        // pointer is how the main model is expressed to the host.
        const API_Guid* optionGuid = option.has_value() ? &option->GetGuid() : nullptr;
        return ResultOfCode(HostElementDesignOptionRelink(&AddOnGuid(), &element, optionGuid),
                            "The element could not be moved to the design option.");
    }
    // Both objects are used for their identifiers alone and stay unchanged, including the owner
    // set name held by the option.
    Result<void> MoveDesignOptionToOtherSet(const DesignOption& option, const DesignOptionSet& set)
    {
        return ResultOfCode(HostDesignOptionMove(&AddOnGuid(), &option.GetGuid(), &set.GetGuid()),
                            "The design option could not be moved to the set.");
    }

private:
    explicit DesignOptionManager(const API_Guid& addOnGuid) : ManagerCore(addOnGuid) {}

    // Shared by the creation of sets and of options, so both refuse a source with the same code
    // and text.
    static Error SourceNotOffered() { return Error{APIERR_NOTOFFERED, GS::UniString("A design option source is not offered.")}; }

    // The one place that turns an identifier into a DesignOption, used for lists and for an
    // element's status, so the fields are filled the same way everywhere.
    Result<DesignOption> ReadOption(const API_Guid& guid) const
    {
        GS::UniString name;
        GS::UniString id;
        GS::UniString ownerSetName;
        if (const GSErrCode err = HostDesignOptionGet(&AddOnGuid(), &guid, &name, &id, &ownerSetName); err != NoError)
            return Result<DesignOption>::Err(Error{err, GS::UniString("A design option could not be read.")});
        return Result<DesignOption>::Ok(DesignOption(guid, std::move(name), std::move(id), std::move(ownerSetName)));
    }
    // Keeps the order of the identifiers and is all or nothing: if the fourth of five can't be
    // read, the three already gathered are discarded and that error is returned.
    Result<std::vector<DesignOption>> ReadOptions(const GS::Array<API_Guid>& guids) const
    {
        std::vector<DesignOption> options;
        options.reserve(guids.GetSize());
        for (const API_Guid& guid : guids) {
            Result<DesignOption> option = ReadOption(guid);
            if (option.IsErr())
                return Result<std::vector<DesignOption>>::Err(option.UnwrapErr());
            options.push_back(std::move(option.Unwrap()));
        }
        return Result<std::vector<DesignOption>>::Ok(std::move(options));
    }
    // A null set lists every option.
    Result<std::vector<DesignOption>> ListOptions(const API_Guid* set) const
    {
        // Costs one host call for the list and one more for each option in it: a set of 20 options
        // takes 21 calls. An empty list takes one and gives an empty vector.
        GS::Array<API_Guid> guids;
        if (const GSErrCode err = HostDesignOptionList(&AddOnGuid(), set, &guids); err != NoError)
            return Result<std::vector<DesignOption>>::Err(Error{err, GS::UniString("The design options could not be listed.")});
        return ReadOptions(guids);
    }
};

}  // namespace ACAPI::DesignOptions

#else

namespace ACAPI::Detail {

// The manager for versions before 29. It offers just the combinations and the settings of a view,
// and those settings are changed through a Modifier.
class ModifierManager : private ManagerCore<ModifiableViewSettings> {
public:
    static Result<ModifierManager> Create(const API_Guid& addOnGuid)
    {
        // Opening comes first, as in the later versions' manager, so a host that refuses access
        // never leads to a usable manager.
        if (const GSErrCode err = Open(addOnGuid); err != NoError)
            return Result<ModifierManager>::Err(Error{err, GS::UniString("The design options are not available.")});
        return Result<ModifierManager>::Ok(ModifierManager(addOnGuid));
    }
    Result<std::vector<Combination>> GetAvailableDesignOptionCombinations() const { return ListCombinations(); }
    Result<ModifiableViewSettings> GetDesignOptionCombinationSettingsOf(const NavigatorItemView& view) const
    {
        // To change the view, the caller keeps the returned settings in a variable, makes a
        // Modifier on it, calls a setter and then FinishModification. A Modifier bound to a
        // temporary would refer to an object already destroyed.
        return SettingsOf(view);
    }

private:
    // Private so that Create, with its Open call, can't be bypassed.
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

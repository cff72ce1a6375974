// Host operations of solid element operation links.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The elements a solid operation can take part in: the model's elements with a solid body.
bool IsSolidElement(const HostModel::Element& element)
{
    // The null database GUID stands for the model itself, so an element held by another database
    // is turned away even when its type is in the list below.
    if (element.database != APINULLGuid)
        return false;
    // A type missing from this list falls to the default and is refused, so a further solid type
    // has to be added here before it can be linked.
    switch (element.record.header.typeID) {
        case API_WallID:
        case API_ColumnID:
        case API_BeamID:
        case API_ObjectID:
        case API_LampID:
        case API_SlabID:
        case API_RoofID:
        case API_MeshID:
        case API_ShellID:
        case API_MorphID:
        case API_CurtainWallID:
        case API_StairID:
        case API_RailingID: return true;
        default: return false;
    }
}

// Both elements are solids the current database reaches; the refusal otherwise.
GSErrCode CheckPair(const HostModel::Project& project, const API_Guid* target, const API_Guid* operatorElement)
{
    if (target == nullptr || operatorElement == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* a = project.FindElementInCurrentDatabase(*target);
    const HostModel::Element* b = project.FindElementInCurrentDatabase(*operatorElement);
    // Existence is decided before suitability: an unknown GUID given as both target and operator
    // answers APIERR_NOTFOUND, not APIERR_BADPARS.
    if (a == nullptr || b == nullptr)
        return APIERR_NOTFOUND;
    // An element cannot operate on itself, and both sides must be solids; one wrong side is enough
    // to refuse the pair.
    if (*target == *operatorElement || !IsSolidElement(*a) || !IsSolidElement(*b))
        return APIERR_BADPARS;
    return NoError;
}

// The other side of the element's links, when the current database reaches the element.
GSErrCode ListLinked(const API_Guid* element, GS::Array<API_Guid>* linked,
                     std::vector<API_Guid> (HostModel::SolidLinks::*others)(const API_Guid&) const)
{
    if (element == nullptr || linked == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    // This lookup keeps an unreachable element apart from one that merely has no links. On refusal
    // the caller's array is untouched; on success its earlier contents are replaced as a whole.
    if (project.FindElementInCurrentDatabase(*element) == nullptr)
        return APIERR_NOTFOUND;
    *linked = GS::Array<API_Guid>((project.elements.solidLinks.*others)(*element));
    return NoError;
}

// One field of the link between the two elements.
template <typename Value>
GSErrCode ReadLinkField(const API_Guid* target, const API_Guid* operatorElement, Value* value, Value HostModel::SolidLink::*field)
{
    if (target == nullptr || operatorElement == nullptr || value == nullptr)
        return APIERR_BADPARS;
    // The pair is passed as target, then operator. Unlike CheckPair, nothing here asks whether the
    // current database reaches the two elements; only the link itself has to exist.
    const HostModel::SolidLink* link = TheHost().project.elements.solidLinks.Find(*target, *operatorElement);
    if (link == nullptr)
        return APIERR_NOTFOUND;
    *value = link->*field;
    return NoError;
}

}  // namespace

// Inside an undo step: one link per pair; the operation is one of the five solid operations.
GSErrCode HostSolidLinkCreate(API_Token, const API_Guid* target, const API_Guid* operatorElement, GSType operation, UInt32 flags)
{
    DevHost::Host& host = TheHost();
    // Runs first because it also rules out null pointers, which the code below dereferences. A bad
    // pair outside an undo step therefore reports the pair's error, not the missing step.
    if (const GSErrCode refusal = CheckPair(host.project, target, operatorElement); refusal != NoError)
        return refusal;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::SolidLinks& links = host.project.elements.solidLinks;
    // An existing link is refused, not overwritten. To change its operation or flags, a caller
    // removes the link and creates it again.
    if (!HostModel::IsSolidOperation(operation) || links.Find(*target, *operatorElement) != nullptr)
        return APIERR_BADPARS;
    // The flags are stored as given, with no check of their bits.
    links.Add(HostModel::SolidLink{*target, *operatorElement, operation, flags});
    return NoError;
}

GSErrCode HostSolidLinkRemove(API_Token, const API_Guid* target, const API_Guid* operatorElement)
{
    DevHost::Host& host = TheHost();
    if (target == nullptr || operatorElement == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    // The elements are not looked up, so APIERR_NOTFOUND covers both an unknown element and a pair
    // without a link.
    return host.project.elements.solidLinks.Remove(*target, *operatorElement) ? NoError : APIERR_NOTFOUND;
}

GSErrCode HostSolidLinkOperatorsGet(API_Token, const API_Guid* target, GS::Array<API_Guid>* operators)
{
    // The member pointer picks the direction: here the given element is the target and its
    // operators are listed.
    return ListLinked(target, operators, &HostModel::SolidLinks::OperatorsOf);
}

GSErrCode HostSolidLinkTargetsGet(API_Token, const API_Guid* operatorElement, GS::Array<API_Guid>* targets)
{
    return ListLinked(operatorElement, targets, &HostModel::SolidLinks::TargetsOf);
}

GSErrCode HostSolidLinkOperationGet(API_Token, const API_Guid* target, const API_Guid* operatorElement, GSType* operation)
{
    // The template's Value is deduced from both the output pointer and the field, so the two types
    // must agree exactly.
    return ReadLinkField(target, operatorElement, operation, &HostModel::SolidLink::operation);
}

GSErrCode HostSolidLinkFlagsGet(API_Token, const API_Guid* target, const API_Guid* operatorElement, UInt32* flags)
{
    return ReadLinkField(target, operatorElement, flags, &HostModel::SolidLink::flags);
}

}  // namespace HostImplementation

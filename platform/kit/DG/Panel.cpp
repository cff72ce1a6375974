/*
 * Keeps panels, their observers and their item objects linked, and gates user actions on the
 * panel's state. A click or close press gets through only while the panel is shown and processing
 * events; a click goes to the item object, a close press to the observers, whose answer decides
 * whether the panel hides. Destructors unlink both sides, so panels, items and observers may go in
 * any order. Palettes also enter a shared list that FindPalette searches.
 */
#include "DG/Panel.hpp"

#include "DG/Button.hpp"

#include <algorithm>

namespace DG {

namespace {

template <typename T>
void Remove(std::vector<T*>& list, T* entry)
{
    std::erase(list, entry);
}

template <typename T>
bool Holds(const std::vector<T*>& list, const T* entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Created on first use, so it's ready even for a palette constructed during static initialization.
std::vector<Palette*>& LivePalettes()
{
    static std::vector<Palette*> palettes;
    return palettes;
}

}  // namespace

PanelObserver::~PanelObserver()
{
    for (Panel* panel : observed_)
        Remove(panel->observers_, this);
}

void PanelObserver::PanelCloseRequested(const PanelCloseRequestEvent& /*ev*/, bool* /*accepted*/)
{
}

Panel::Panel(GSResModule dialogModule, GSResID resId, GSResModule iconModule, PanelKind kind)
{
    valid_ = ReadDialogTemplate(dialogModule, resId, iconModule, template_) && template_.kind == kind;
    // A dialog of the wrong kind was read successfully, so its contents are dropped; an invalid
    // panel then has no title, size or items.
    if (!valid_)
        template_ = DialogTemplate();
}

Panel::~Panel()
{
    for (PanelObserver* observer : observers_)
        Remove(observer->observed_, this);
    for (Item* item : items_)
        item->panel_ = nullptr;
}

void Panel::Attach(PanelObserver& observer)
{
    // A second attach is ignored, so an observer is asked once per close request.
    if (Holds(observers_, &observer))
        return;
    observers_.push_back(&observer);
    observer.observed_.push_back(this);
}

void Panel::Detach(PanelObserver& observer)
{
    Remove(observers_, &observer);
    Remove(observer.observed_, this);
}

Item* Panel::GetItem(Int16 item) const
{
    for (Item* candidate : items_)
        if (candidate->GetId() == item)
            return candidate;
    return nullptr;
}

bool Panel::NotifyCloseRequested()
{
    bool accepted = false;
    // An observer may detach others (or itself) while it is told.
    const std::vector<PanelObserver*> observers = observers_;
    for (PanelObserver* observer : observers) {
        if (!Holds(observers_, observer))
            continue;
        // Each observer gets a fresh flag, so a later one that leaves it false can't withdraw an
        // earlier acceptance.
        bool thisAccepted = false;
        observer->PanelCloseRequested(PanelCloseRequestEvent(*this), &thisAccepted);
        accepted = accepted || thisAccepted;
    }
    return accepted;
}

const ItemTemplate* Panel::ItemTemplateAt(Int16 item) const
{
    // Items count from 1: with three items, 1 to 3 map to indices 0 to 2, while 0 and 4 give null.
    if (item < 1 || static_cast<std::size_t>(item) > template_.items.size())
        return nullptr;
    return &template_.items[static_cast<std::size_t>(item - 1)];
}

void Panel::AddItem(Item& item)
{
    items_.push_back(&item);
}

void Panel::RemoveItem(Item& item)
{
    Remove(items_, &item);
}

void ModelessBase::Show(UInt16 reference)
{
    if (!IsValid())
        return;
    visible_ = true;
    showReference_ = reference;
}

void ModelessBase::Hide()
{
    visible_ = false;
}

bool ModelessBase::ClickItem(Int16 item)
{
    if (!visible_ || !processingEvents_)
        return false;
    Item* target = GetItem(item);
    if (target == nullptr || !target->IsValid())
        return false;
    target->UserClick();
    return true;
}

bool ModelessBase::PressCloseBox()
{
    if (!visible_ || !processingEvents_)
        return false;
    // With no observer attached nobody accepts, so the panel stays shown.
    if (!NotifyCloseRequested())
        return false;
    Hide();
    return true;
}

Palette::Palette(GSResModule dialogResModule, GSResID resId, GSResModule dialogIconResModule, const GS::Guid& guid) :
    ModelessBase(dialogResModule, resId, dialogIconResModule, PanelKind::Palette),
    guid_(guid)
{
    LivePalettes().push_back(this);
}

Palette::~Palette()
{
    Remove(LivePalettes(), this);
}

Palette* FindPalette(const GS::Guid& guid)
{
    // If palettes share an identifier, the one constructed first is found.
    for (Palette* palette : LivePalettes())
        if (palette->GetGuid() == guid)
            return palette;
    return nullptr;
}

}  // namespace DG

/*
 * Ties item objects to the panel they were made for and carries a click from a button to its
 * observers. An item registers with its panel on construction and looks up its resource data
 * through the panel on each read. Buttons and observers list each other, so whichever is destroyed
 * first removes itself from the other's list.
 */
#include "DG/Button.hpp"

#include <algorithm>

namespace DG {

Item::Item(Panel& panel, Int16 item, ItemKind kind) : panel_(&panel), id_(item)
{
    // An item whose number or kind doesn't match is still registered, but stays invalid: its
    // getters give empty values and ClickItem refuses it.
    const ItemTemplate* found = panel.ItemTemplateAt(item);
    valid_ = found != nullptr && found->kind == kind;
    panel.AddItem(*this);
}

Item::~Item()
{
    // Null once the panel has been destroyed, since ~Panel clears it.
    if (panel_ != nullptr)
        panel_->RemoveItem(*this);
}

const ItemTemplate* Item::Template() const
{
    return IsValid() ? panel_->ItemTemplateAt(id_) : nullptr;
}

Rect Item::GetRect() const
{
    const ItemTemplate* item = Template();
    return item != nullptr ? item->rect : Rect();
}

GS::UniString Item::GetTooltipString() const
{
    const ItemTemplate* item = Template();
    return item != nullptr ? item->tooltip : GS::UniString();
}

GS::UniString Item::GetHelpAnchor() const
{
    const ItemTemplate* item = Template();
    return item != nullptr ? item->helpAnchor : GS::UniString();
}

IconInfo Item::GetIcon() const
{
    const ItemTemplate* item = Template();
    return item != nullptr ? item->icon : IconInfo();
}

ButtonItemObserver::~ButtonItemObserver()
{
    for (ButtonItem* button : observed_)
        std::erase(button->observers_, this);
}

void ButtonItemObserver::ButtonClicked(const ButtonClickEvent& /*ev*/)
{
}

ButtonItem::~ButtonItem()
{
    for (ButtonItemObserver* observer : observers_)
        std::erase(observer->observed_, this);
}

void ButtonItem::Attach(ButtonItemObserver& observer)
{
    if (std::find(observers_.begin(), observers_.end(), &observer) != observers_.end())
        return;
    observers_.push_back(&observer);
    observer.observed_.push_back(this);
}

void ButtonItem::Detach(ButtonItemObserver& observer)
{
    std::erase(observers_, &observer);
    std::erase(observer.observed_, this);
}

void ButtonItem::UserClick()
{
    // Iterates over a copy because a handler may attach or detach observers; the lookup skips
    // those detached meanwhile, and newly attached ones wait for the next click.
    const std::vector<ButtonItemObserver*> observers = observers_;
    for (ButtonItemObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->ButtonClicked(ButtonClickEvent(*this));
}

}  // namespace DG

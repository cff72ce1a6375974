#pragma once

// Items of a dialog kit panel: the item base, buttons with their observers, icon buttons.
// An item object stands for one item of its panel's dialog resource; it is valid when the
// resource has that item and of the item's kind.

#include "DG/Panel.hpp"

#include <vector>

namespace DG {

class ButtonItem;

class Item {
public:
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Panel* GetPanel() const { return panel_; }
    Int16 GetId() const { return id_; }
    bool IsValid() const { return panel_ != nullptr && valid_; }
    Rect GetRect() const;
    GS::UniString GetTooltipString() const;
    GS::UniString GetHelpAnchor() const;
    // The icon the dialog resource gives the item (both resolutions); empty for items
    // without one.
    IconInfo GetIcon() const;

protected:
    Item(Panel& panel, Int16 item, ItemKind kind);
    const ItemTemplate* Template() const;

private:
    friend class Panel;
    friend class ModelessBase;
    // What a click of the user on this item does.
    virtual void UserClick() {}

    Panel* panel_;
    Int16 id_;
    bool valid_;
};

class ButtonClickEvent {
public:
    explicit ButtonClickEvent(ButtonItem& source) : source_(&source) {}
    ButtonItem* GetSource() const { return source_; }

private:
    ButtonItem* source_;
};

class ButtonItemObserver {
public:
    // Detaches itself from every button it still observes.
    virtual ~ButtonItemObserver();
    ButtonItemObserver(const ButtonItemObserver&) = delete;
    ButtonItemObserver& operator=(const ButtonItemObserver&) = delete;

    virtual void ButtonClicked(const ButtonClickEvent& ev);

protected:
    ButtonItemObserver() = default;

private:
    friend class ButtonItem;
    std::vector<ButtonItem*> observed_;
};

class ButtonItem : public Item {
public:
    ~ButtonItem() override;

    void Attach(ButtonItemObserver& observer);
    void Detach(ButtonItemObserver& observer);

protected:
    ButtonItem(Panel& panel, Int16 item, ItemKind kind) : Item(panel, item, kind) {}

private:
    void UserClick() override;

    friend class ButtonItemObserver;
    std::vector<ButtonItemObserver*> observers_;
};

class IconButton : public ButtonItem {
public:
    IconButton(Panel& panel, Int16 item) : ButtonItem(panel, item, ItemKind::IconButton) {}
};

}  // namespace DG

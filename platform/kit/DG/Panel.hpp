#pragma once

// The dialog kit, headless: panels made from dialog resources, their observers, modeless
// panels and palettes. Nothing is drawn; the kit keeps each panel's state (shown or hidden,
// processing events or not) and delivers what the user does, which on this host is what the
// host's control interface asks for, through ModelessBase::ClickItem and PressCloseBox.
//
// A panel reads everything from its resources when it is made and keeps no resource module,
// so it may outlive the module it was made from. Everything here runs on the main thread.

#include "DG/DialogResource.hpp"
#include "GSRoot/Guid.hpp"

#include <vector>

namespace DG {

class Item;
class Panel;

class PanelCloseRequestEvent {
public:
    explicit PanelCloseRequestEvent(Panel& source) : source_(&source) {}
    Panel* GetSource() const { return source_; }

private:
    Panel* source_;
};

class PanelObserver {
public:
    // Detaches itself from every panel it still observes.
    virtual ~PanelObserver();
    PanelObserver(const PanelObserver&) = delete;
    PanelObserver& operator=(const PanelObserver&) = delete;

    // The user pressed the panel's close box; set *accepted to let it close. The default
    // leaves the request refused.
    virtual void PanelCloseRequested(const PanelCloseRequestEvent& ev, bool* accepted);

protected:
    PanelObserver() = default;

private:
    friend class Panel;
    std::vector<Panel*> observed_;
};

class Panel {
public:
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);

    // False when the dialog resource was missing, malformed or of another kind of panel.
    bool IsValid() const { return valid_; }
    const GS::UniString& GetTitle() const { return template_.title; }
    Int16 GetWidth() const { return template_.width; }
    Int16 GetHeight() const { return template_.height; }
    Int16 GetItemCount() const { return static_cast<Int16>(template_.items.size()); }
    const GS::UniString& GetHelpAnchor() const { return template_.helpAnchor; }
    // The object made for item n of this panel, nullptr when there is none.
    Item* GetItem(Int16 item) const;

protected:
    Panel(GSResModule dialogModule, GSResID resId, GSResModule iconModule, PanelKind kind);

    // Asks every observer; true when one of them accepted.
    bool NotifyCloseRequested();

private:
    friend class Item;
    const ItemTemplate* ItemTemplateAt(Int16 item) const;
    void AddItem(Item& item);
    void RemoveItem(Item& item);

    friend class PanelObserver;

    bool valid_ = false;
    DialogTemplate template_;
    std::vector<PanelObserver*> observers_;
    std::vector<Item*> items_;
};

class ModelessBase : public Panel {
public:
    // Shows the panel; `reference` says where it goes among the host's windows and is kept
    // as given. An invalid panel is never shown.
    void Show(UInt16 reference = 0);
    void Hide();
    bool IsVisible() const { return visible_; }
    UInt16 GetShowReference() const { return showReference_; }

    // User actions reach the panel's observers only between these two.
    void BeginEventProcessing() { processingEvents_ = true; }
    void EndEventProcessing() { processingEvents_ = false; }
    bool IsProcessingEvents() const { return processingEvents_; }

    // The user clicks item n. False, and nothing happens, when the panel is not shown or not
    // processing events, or no item object was made for n.
    bool ClickItem(Int16 item);
    // The user presses the close box. The observers are asked; when one accepts, the panel is
    // hidden (the object stays). Answers whether the close was accepted; false when the panel
    // is not shown or not processing events.
    bool PressCloseBox();

protected:
    using Panel::Panel;

private:
    bool visible_ = false;
    bool processingEvents_ = false;
    UInt16 showReference_ = 0;
};

class Palette : public ModelessBase {
public:
    // A floating palette made from dialog resource `resId` (which must describe a palette),
    // its icons read from `dialogIconResModule`; `guid` identifies it among the host's
    // palettes. Known to FindPalette from construction to destruction.
    Palette(GSResModule dialogResModule, GSResID resId, GSResModule dialogIconResModule, const GS::Guid& guid);
    ~Palette() override;

    const GS::Guid& GetGuid() const { return guid_; }

private:
    GS::Guid guid_;
};

// The live palette with this identifier, or nullptr.
Palette* FindPalette(const GS::Guid& guid);

}  // namespace DG

#pragma once

#include <gtkmm/overlay.h>

#include "hub/app/panel_layout.h"
#include "platform/async/cancellation_scope.h"

namespace Gtk {
class Box;
class Grid;
class Revealer;
class Label;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Draws the open panels around the module's page, by its own width (PanePlacement): a docked or covering context
// pane, the newest inspector (480 wide at the right, or covering), a sheet over a 45 % scrim, and the toast, which
// never takes input. It mirrors the stack into the location's query and back while its page is the router's
// current one, so a pushed issue page gets no panel keys; a back request closes the topmost layer first. It makes
// every body anew on each change of the stack, of the placement and of the window's height: a body owns no work, but
// binds the controller keyed by its request (PanelKey), which the body made after it binds again. Named
// "cadix_panel_host". Main loop only; the container outlives the host.
class CadixPanelHost : public Gtk::Overlay {
 public:
  // `page` (managed) is the module's page: when it is a stack, the page shown in it is the one back requests reach.
  CadixPanelHost(tessarel::platform::ProviderContainer& container, Gtk::Widget& page);
  ~CadixPanelHost() override;

  // The router moved: reads the panels the location holds. Called by the shell after every change it is told of.
  void locationChanged();

  [[nodiscard]] PanePlacement placement() const { return placement_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  [[nodiscard]] bool pageIsCurrent();
  void syncFromUrl();
  void stackChanged();
  void guardBack();
  void rebuild();
  void showToast();

  tessarel::platform::ProviderContainer& container_;
  Gtk::Widget& page_;
  PanelUrlSync sync_;
  PanePlacement placement_ = PanePlacement::dockedRight;
  int builtWidth_ = -1;
  int builtHeight_ = -1;
  Gtk::Grid* base_ = nullptr;
  Gtk::Box* rightSlot_ = nullptr;
  Gtk::Box* bottomSlot_ = nullptr;
  Gtk::Widget* cover_ = nullptr;
  Gtk::Widget* inspector_ = nullptr;
  Gtk::Widget* sheet_ = nullptr;
  Gtk::Widget* sheetFrame_ = nullptr;
  Gtk::Revealer* toast_ = nullptr;
  Gtk::Label* toastTitle_ = nullptr;
  Gtk::Label* toastSubtitle_ = nullptr;
  bool rebuildPending_ = false;
  tessarel::platform::CancellationScope lifetime_;
};

}  // namespace cadix

#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>

#include <filesystem>
#include <optional>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/widgets/chat/state/chat_panel_frame_geometry.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace Gtk {
class Box;
class Button;
class Stack;
}  // namespace Gtk

namespace tessarel {

struct FloatingChatPanelOptions {
  // A page's own panel (a mobile Chat tab): no geometry, no dock or minimise controls.
  bool embedded = false;
  // The folder holding "assets/", for the portrait.
  std::filesystem::path assetsDir;
};

// The one chat panel's frame as a child of a Gtk::Overlay, drawn in the shape chatPanelShapeFor gives for the layout
// record and the signed-in state: floating at its record's place (header "Tuvo" with "Dock to side" and "Minimize",
// moved by its header, resized from its edges and corners under the named resize cursors), docked against the right
// edge (with "Undock" and a 6 px strip whose drag sets the docked width), the 56 × 56 bubble that expands it again,
// or embedded without any of these. The host tells it the overlay's size; the first usable one places the panel and
// a later one re-anchors it, after the frame. The transcript area is for the chat views. Named "global_chat_panel"
// (or "embedded_chat_panel"). Main loop only; nothing it defers runs once it is gone.
class FloatingChatPanel : public Gtk::EventBox {
 public:
  static constexpr const char* kTitle = "Tuvo";
  static constexpr int kDockStripWidth = 6;

  FloatingChatPanel(platform::ProviderContainer& container, FloatingChatPanelOptions options);

  void setAvailableSize(Size2D size);

  [[nodiscard]] ChatPanelShape shape() const { return shape_; }
  [[nodiscard]] Gtk::Box& transcript() { return *transcript_; }
  // The cursor the pointer at (x, y) of the panel gets, as a motion shows it.
  [[nodiscard]] std::string cursorAt(Point2D pointer) const;

 protected:
  bool on_motion_notify_event(GdkEventMotion* event) override;

 private:
  void build();
  void apply();
  void applyCursor(const std::string& name);
  [[nodiscard]] FloatingChatPanelController& controller();

  platform::ProviderContainer& container_;
  FloatingChatPanelOptions options_;
  ChatPanelShape shape_ = ChatPanelShape::nothing;
  bool signedIn_ = false;
  Size2D available_;
  bool reAnchorPending_ = false;
  std::string cursor_;

  Gtk::Stack* stack_ = nullptr;
  Gtk::Box* transcript_ = nullptr;
  Gtk::Button* dockButton_ = nullptr;
  Gtk::Button* minimizeButton_ = nullptr;
  Gtk::Button* undockButton_ = nullptr;
  Gtk::EventBox* header_ = nullptr;
  Gtk::EventBox* dockStrip_ = nullptr;
  Glib::RefPtr<Gtk::GestureDrag> moveDrag_, resizeDrag_, dockDrag_;
  Point2D dragStart_;
  Point2D pointerStart_;
  ChatPanelFrame resizeStart_;
  std::optional<ChatPanelResizeHandle> resizing_;
  double dockedWidthStart_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/widgets/chat/state/chat_panel_connection.h"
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
  // The host's name for it; by default "global_chat_panel" (or "embedded_chat_panel").
  std::string name;
};

class ChatComposer;
class ChatPanelTranscript;

// The one chat panel's frame as a child of a Gtk::Overlay, drawn in the shape chatPanelShapeFor gives for the layout
// record and the signed-in state: floating at its record's place (header "Tuvo" with "Dock to side" and "Minimize",
// moved by its header, resized from its edges and corners under the named resize cursors), docked against the right
// edge (with "Undock" and a 6 px strip whose drag sets the docked width), the 56 × 56 bubble that expands it again,
// or embedded without any of these. The host tells it the overlay's size; the first usable one places the panel and
// a later one re-anchors it, after the frame. For the conversation it is given it holds the session's connection
// (ChatPanelConnection) and shows its transcript, the adapter's strip above the input and the composer, and in the
// header the session's goal chip (while it has a goal) and its auto-answer switch; it keeps all of it while hidden.
// Named as its options say. Main loop only; nothing it defers runs once it is gone.
class FloatingChatPanel : public Gtk::EventBox {
 public:
  static constexpr const char* kTitle = "Tuvo";
  static constexpr int kDockStripWidth = 6;

  FloatingChatPanel(platform::ProviderContainer& container, FloatingChatPanelOptions options);

  void setAvailableSize(Size2D size);
  // Whether the host shows the panel at all (on by default). Hidden, it keeps its conversation and takes no input.
  void setShown(bool shown);
  [[nodiscard]] bool shownByHost() const { return shownByHost_; }
  // The conversation to show and keep connected; an empty key shows none and connects nothing. The same key with
  // another adapter keeps the transcript and moves the key's registration to the adapter.
  void setConversation(const std::string& sessionKey, std::shared_ptr<const ChatDomainAdapter> adapter);

  [[nodiscard]] ChatPanelShape shape() const { return shape_; }
  [[nodiscard]] Gtk::Box& transcript() { return *transcript_; }
  // Null before the first conversation.
  [[nodiscard]] ChatPanelTranscript* conversation() const { return conversation_; }
  [[nodiscard]] ChatComposer* composer() const { return composer_; }
  [[nodiscard]] ChatPanelConnection* connection() const { return connection_.get(); }
  // The cursor the pointer at (x, y) of the panel gets, as a motion shows it.
  [[nodiscard]] std::string cursorAt(Point2D pointer) const;

 protected:
  bool on_motion_notify_event(GdkEventMotion* event) override;
  void on_parent_changed(Gtk::Widget* previousParent) override;
  // A host's show_all shows the panel's parts; whether the panel itself shows stays the panel's to say.
  void show_all_vfunc() override;

 private:
  void build();
  void buildHeaderSession(const std::string& sessionKey);
  // The adapter's strip above the input bar, replacing the last one.
  void placeAboveInput(const ChatDomainAdapter* adapter);
  void apply();
  // After the frame: the first placement in the available size, or the re-anchoring in a new one.
  void schedulePlacement();
  void applyCursor(const std::string& name);
  void bindHistoryButton(Gtk::Button& button, const std::string& sessionKey);
  void openChatHistory(const std::string& sessionKey);
  void placeInputBands(const std::string& sessionKey, const std::shared_ptr<const ChatDomainAdapter>& adapter);
  [[nodiscard]] FloatingChatPanelController& controller();

  platform::ProviderContainer& container_;
  FloatingChatPanelOptions options_;
  ChatPanelShape shape_ = ChatPanelShape::nothing;
  bool signedIn_ = false;
  bool shownByHost_ = true;
  Size2D available_;
  // Where a floating panel or the bubble sits in its overlay: the overlay gives it exactly this box, so that the
  // window the overlay lays over the page covers the panel's shape and no more.
  std::optional<Gdk::Rectangle> placed_;
  sigc::connection overlayPlacement_;
  bool reAnchorPending_ = false;
  std::string cursor_;

  Gtk::Stack* stack_ = nullptr;
  Gtk::Box* transcript_ = nullptr;
  ChatPanelTranscript* conversation_ = nullptr;
  ChatComposer* composer_ = nullptr;
  // The adapter's strip directly above the composer, in a slot of its own so that a new adapter's takes its place.
  Gtk::Box* aboveInputSlot_ = nullptr;
  bool viewingPeer_ = false;
  std::unique_ptr<ChatPanelConnection> connection_;
  Gtk::Button* dockButton_ = nullptr;
  Gtk::Button* minimizeButton_ = nullptr;
  Gtk::Button* undockButton_ = nullptr;
  Gtk::Button* clearButton_ = nullptr;
  Gtk::EventBox* header_ = nullptr;
  Gtk::Box* headerSession_ = nullptr;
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

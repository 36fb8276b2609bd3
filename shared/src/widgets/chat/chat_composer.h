#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/services/chat/chat_panel_mode.h"
#include "shared/src/widgets/chat/state/chat_composer_controller.h"

namespace Gtk {
class Button;
class FlowBox;
class Image;
class Label;
class ListBox;
class MenuButton;
class ScrolledWindow;
class Spinner;
class TextView;
class TextTag;
class TextBuffer;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

class ChatCompactionControl;
class FrameAnimation;

// The chat panel's composer, keyed "chat_input_bar": the field with its ghost text and hint drawn over it (never
// into the buffer), the slash-command list, the chips of what goes with the next message (the adapter's context
// chips, rebuilt when what they watch changes, the attachments and the delivery choice) and the compaction offer,
// and the attach, trigger, speech, send and stop controls, folded with the field into one outlined box and a "More
// actions" menu below 420 px. A colleague's run on the same record frames it in the error colour. It binds the
// session's providers and hands every intent to the session's ChatComposerController in the container, whose draft,
// attachments and sends outlive it: a composer made again shows them. Main loop only.
class ChatComposer : public Gtk::Box {
 public:
  ChatComposer(platform::ProviderContainer& container, std::string sessionKey,
               std::shared_ptr<const ChatDomainAdapter> adapter, ChatPanelMode mode = ChatPanelMode::primary);
  ~ChatComposer() override;

  void setAdapter(std::shared_ptr<const ChatDomainAdapter> adapter);
  // What clears the panel's mirrored session activity after a failed send; nothing by default.
  void setClearMirroredActivity(std::function<void()> clear) { clearMirroredActivity_ = std::move(clear); }
  [[nodiscard]] ChatComposerController& controller() { return *controller_; }
  [[nodiscard]] Gtk::TextView& field() { return *field_; }
  // Redraws from the session and the controller now.
  void refresh();
  // Opens the message trigger manager, whose choice becomes the delivery of the next message; without a session it
  // warns "No active chat session." instead.
  void showTriggerManager();
  // Puts the hold-to-talk control in the field's place, or the field back.
  void toggleSpeechInput();
  [[nodiscard]] bool speechMode() const { return speechMode_; }
  // Asks the session to compact its chat, as the bar's own compaction chip does.
  void compactChat();
  // On each redraw: whether the offer to compact belongs in the session row (it is due and the window is narrower
  // than the bar's wide width), and whether a compaction runs.
  sigc::signal<void(bool, bool)>& signalCompactionOffer() { return compactionOffer_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // What the controller holds beyond the getters refresh() reads: its writes of the field, the focus it asks for,
  // the mirrored activity to clear and its notices, each shown once.
  void showController();
  void notify(ChatNotifyLevel level, const std::string& message);
  void writeField(const std::string& text, std::size_t caret);
  void setGhostText(const std::string& ghost);
  void focusField();
  void releaseFocus();

  void build();
  void fieldChanged();
  void markCommandWord();
  bool keyPressed(GdkEventKey* event);
  bool drawOverField(const Cairo::RefPtr<Cairo::Context>& cr);
  void refreshSlashList();
  void rebuildContextChips(const platform::Ref& ref);
  void scrollSlashSelectionIntoView(std::size_t row, std::size_t count);
  void pickAttachments();
  void applyLayout();
  // The speech control for the current enabled state, rebuilt only when that changes.
  void placeSpeechInput(bool enabled);
  [[nodiscard]] bool colleagueRunning() const;
  static platform::Future<void> openingTriggerManager(ChatComposer* self, platform::CancellationToken alive);

  platform::ProviderContainer& container_;
  std::string sessionKey_;
  std::shared_ptr<const ChatDomainAdapter> adapter_;
  ChatPanelMode mode_;
  bool compact_ = false;
  bool wideWindow_ = true;
  std::function<void()> clearMirroredActivity_;
  // The composer's own reference, as its binding last gave it.
  platform::Ref composerRef_;
  bool writing_ = false;
  bool speechMode_ = false;
  std::optional<bool> speechEnabled_;
  std::string ghost_;
  std::set<guint> heldKeys_;
  std::vector<SlashAutocompleteMatch> matches_;
  // The row and count the slash list last scrolled for, and the scroll's start and end.
  std::pair<std::size_t, std::size_t> slashScrolledFor_{0, 0};
  double slashScrollFrom_ = 0;
  double slashScrollTo_ = 0;

  Gtk::FlowBox* contextChips_ = nullptr;
  Gtk::Box* chips_ = nullptr;
  Gtk::Button* deliveryChip_ = nullptr;
  Gtk::Button* deliveryClear_ = nullptr;
  Gtk::Box* deliveryRow_ = nullptr;
  ChatCompactionControl* compaction_ = nullptr;
  Gtk::ListBox* slashList_ = nullptr;
  Gtk::ScrolledWindow* slashScroll_ = nullptr;
  Gtk::Box* inputRow_ = nullptr;
  Gtk::Button* attachButton_ = nullptr;
  Gtk::Button* triggerButton_ = nullptr;
  Gtk::Label* triggerBadge_ = nullptr;
  Gtk::Button* speechButton_ = nullptr;
  Gtk::MenuButton* menuButton_ = nullptr;
  // The "More actions" menu's items: attach, triggers, speech.
  Gtk::Box* menuItems_ = nullptr;
  Gtk::Image* menuIcon_ = nullptr;
  Gtk::Label* menuBadge_ = nullptr;
  Gtk::Image* triggerIcon_ = nullptr;
  Gtk::Spinner* uploadSpinner_ = nullptr;
  Gtk::TextView* field_ = nullptr;
  Gtk::ScrolledWindow* fieldScroll_ = nullptr;
  Gtk::Box* speechSlot_ = nullptr;
  Glib::RefPtr<Gtk::TextBuffer> buffer_;
  Glib::RefPtr<Gtk::TextTag> commandTag_;
  Gtk::Button* tabChip_ = nullptr;
  Gtk::Button* sendButton_ = nullptr;
  Gtk::Button* stopButton_ = nullptr;

  sigc::signal<void(bool, bool)> compactionOffer_;
  platform::CancellationScope scope_;
  std::unique_ptr<FrameAnimation> slashScrollAnimation_;
  ChatComposerController* controller_ = nullptr;
  // The controller's revisions this view has shown.
  std::uint64_t shownField_ = 0;
  std::uint64_t shownFocus_ = 0;
  std::uint64_t shownActivity_ = 0;
};

}  // namespace tessarel

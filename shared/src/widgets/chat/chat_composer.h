#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/services/chat/chat_panel_mode.h"
#include "shared/src/widgets/chat/state/chat_composer_controller.h"

namespace Gtk {
class Button;
class Label;
class ListBox;
class MenuButton;
class Spinner;
class TextView;
class TextTag;
class TextBuffer;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The chat panel's composer, keyed "chat_input_bar": the field with its ghost text and hint drawn over it (never
// into the buffer), the slash-command list, the chips of what goes with the next message, and the attach, trigger,
// speech, send and stop controls, folded into "More actions" below 420 px. It binds the session's providers and
// hands every intent to its ChatComposerController; destroyed mid-call, nothing it started shows anything. Main
// loop only.
class ChatComposer : public Gtk::Box, private ChatComposerHost {
 public:
  ChatComposer(platform::ProviderContainer& container, std::string sessionKey,
               std::shared_ptr<const ChatDomainAdapter> adapter, ChatPanelMode mode = ChatPanelMode::primary);
  ~ChatComposer() override;

  void setAdapter(std::shared_ptr<const ChatDomainAdapter> adapter);
  [[nodiscard]] ChatComposerController& controller() { return *controller_; }
  [[nodiscard]] Gtk::TextView& field() { return *field_; }
  // Redraws from the session and the controller now.
  void refresh();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void notify(ChatNotifyLevel level, const std::string& message) override;
  void setFieldText(const std::string& text, std::size_t caret) override;
  void setGhostText(const std::string& ghost) override;
  void focusField() override;
  void releaseFocus() override;
  void composerChanged() override { refresh(); }
  void clearMirroredActivity() override {}

  void build();
  void fieldChanged();
  void markCommandWord();
  bool keyPressed(GdkEventKey* event);
  bool drawOverField(const Cairo::RefPtr<Cairo::Context>& cr);
  void refreshSlashList();

  platform::ProviderContainer& container_;
  std::string sessionKey_;
  std::shared_ptr<const ChatDomainAdapter> adapter_;
  ChatPanelMode mode_;
  bool compact_ = false;
  bool writing_ = false;
  std::string ghost_;
  std::set<guint> heldKeys_;
  std::vector<SlashAutocompleteMatch> matches_;

  Gtk::Box* chips_ = nullptr;
  Gtk::Button* deliveryChip_ = nullptr;
  Gtk::ListBox* slashList_ = nullptr;
  Gtk::Box* inputRow_ = nullptr;
  Gtk::Button* attachButton_ = nullptr;
  Gtk::Button* triggerButton_ = nullptr;
  Gtk::Label* triggerBadge_ = nullptr;
  Gtk::Button* speechButton_ = nullptr;
  Gtk::MenuButton* menuButton_ = nullptr;
  Gtk::Spinner* uploadSpinner_ = nullptr;
  Gtk::TextView* field_ = nullptr;
  Glib::RefPtr<Gtk::TextBuffer> buffer_;
  Glib::RefPtr<Gtk::TextTag> commandTag_;
  Gtk::Button* tabChip_ = nullptr;
  Gtk::Button* sendButton_ = nullptr;
  Gtk::Button* stopButton_ = nullptr;

  platform::CancellationScope scope_;
  std::unique_ptr<ChatComposerController> controller_;
};

}  // namespace tessarel

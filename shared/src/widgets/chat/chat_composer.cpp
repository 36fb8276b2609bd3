/*
 * Lays out the chat input bar and keeps it in step with the session's composer controller. Edits,
 * caret moves and keys in the field go to the controller; its changes come back through
 * showController, which compares revision counters to decide whether to rewrite the field or move
 * the focus, and ends in refresh. Changes in the other bound providers also lead to refresh, which
 * works out afresh which controls show, what they say and whether they are enabled. Sending,
 * stopping, picking, compacting and the trigger dialog run as asynchronous work spawned in scope_.
 */
#include "shared/src/widgets/chat/chat_composer.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/modelbutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/model_text.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_compaction_control.h"
#include "shared/src/widgets/chat/chat_trigger_manager.h"
#include "shared/src/widgets/chat/speech_input_button.h"
#include "shared/src/widgets/chat/state/chat_composer_rules.h"
#include "shared/src/widgets/frame_animation.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

constexpr int kFieldMaxHeight = 120;
// Used for the field's margins and again in the hint height that refresh works out, so the two
// stay in agreement.
constexpr int kFieldMargin = 6;
constexpr auto kSlashScrollDuration = std::chrono::milliseconds(120);

// The button is managed, so the container it is packed into owns it. Aligned to the bottom, it
// stays beside the last line when the field grows taller.
Gtk::Button* iconButton(const char* name, const char* icon, const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*button, tooltip);
  button->set_valign(Gtk::ALIGN_END);
  return button;
}

// Folds variants of a key into one value. Shift+Tab arrives from GTK as ISO_Left_Tab and still
// maps to tab; keyPressed passes the shift on separately. Unlisted keys become other instead of
// being dropped, so the controller still hears of them.
ComposerKey composerKeyOf(guint keyval) {
  switch (keyval) {
    case GDK_KEY_c:
    case GDK_KEY_C:
      return ComposerKey::c;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      return ComposerKey::up;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      return ComposerKey::down;
    case GDK_KEY_Left:
      return ComposerKey::left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return ComposerKey::right;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
      return ComposerKey::tab;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return ComposerKey::enter;
    case GDK_KEY_Escape:
      return ComposerKey::escape;
    default:
      return ComposerKey::other;
  }
}

// The reference the composer builds the adapter's context chips and reads its colleague sessions with. What they
// watch through it rebuilds it, and the chips and the bar's frame with it; the composer's binding keeps it.
const auto chatComposerRefProvider = platform::ProviderFamily<platform::Ref, std::string>(
    "chatComposerRefProvider", [](platform::Ref& ref, const std::string&) { return ref; });

// Adds the queued messages to the listed triggers. A trigger list without a value counts as empty:
// no value and 2 queued messages give 2, 3 triggers and 2 queued messages give 5.
std::size_t activeTriggerCount(platform::ProviderContainer& container, const std::string& key) {
  const auto& triggers = container.read(goAgentTriggersControllerProvider(key));
  const std::size_t listed = triggers.value() != nullptr ? triggers.value()->size() : 0;
  return listed + container.read(goAgentQueuedMessagesProvider(key)).size();
}

}  // namespace

ChatComposer::ChatComposer(platform::ProviderContainer& container, std::string sessionKey,
                           std::shared_ptr<const ChatDomainAdapter> adapter, ChatPanelMode mode)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6),
      container_(container),
      sessionKey_(std::move(sessionKey)),
      adapter_(std::move(adapter)),
      mode_(mode) {
  set_name("chat_input_bar");
  get_style_context()->add_class("chat_input_bar");
  // The widgets come first, because the callbacks bound below end in refresh, which uses them
  // without null checks. A callback that arrives before controller_ is set does nothing, as
  // showController and refresh both return early then.
  build();
  // The composer's work is the session's composer controller; a composer made again finds the draft it holds.
  ChatComposerController& controller =
      platform::bindController(*this, container_, chatComposerControllerProvider(sessionKey_),
                               [this](ChatComposerController&) { showController(); });
  // Takes the controller's present revisions as already shown, so that showController below does
  // not replay focus or activity changes from before this composer existed. A draft would be
  // passed over in the same way, so it is written to the field explicitly.
  shownField_ = controller.fieldRevision();
  shownFocus_ = controller.focusRevision();
  shownActivity_ = controller.activityRevision();
  controller_ = &controller;
  if (!controller.text().empty()) writeField(controller.text(), controller.caret());
  showController();
  // The callback ignores the value it is given, since refresh reads what it needs from the
  // container and the controller.
  const auto redraw = [this](const auto&) { refresh(); };
  platform::bindProvider(*this, container_, goAgentSessionControllerProvider(sessionKey_), redraw);
  platform::bindProvider(*this, container_, effectiveChatDeliveryProvider(sessionKey_), redraw);
  platform::bindProvider(*this, container_, goAgentTriggersControllerProvider(sessionKey_), redraw);
  platform::bindProvider(*this, container_, goAgentSlashCommandsProvider, redraw);
  platform::bindProvider(*this, container_, goAgentSuggestionsProvider(sessionKey_), redraw);
  platform::bindProvider(*this, container_, goAgentCompactionMetricsProvider(sessionKey_), redraw);
  // The reference is kept as well as passed on: setAdapter and colleagueRunning need it between
  // two deliveries.
  platform::bindProvider(*this, container_, chatComposerRefProvider(sessionKey_), [this](const platform::Ref& ref) {
    composerRef_ = ref;
    rebuildContextChips(ref);
    refresh();
  });
}

ChatComposer::~ChatComposer() {
  // First, so that the buffer's signals during teardown find no controller.
  platform::unbindProviders(*this);
  controller_ = nullptr;
}

// Applies what changed in the controller since the last call. The field is rewritten just when its
// revision has moved, so a notification about something else leaves the caret and selection alone.
// Each revision is stored before it is acted on, so that an action leading back here does not
// apply the same change twice.
void ChatComposer::showController() {
  if (!controller_) return;
  ChatComposerController& composer = *controller_;
  if (composer.fieldRevision() != shownField_) {
    shownField_ = composer.fieldRevision();
    writeField(composer.text(), composer.caret());
  }
  if (composer.focusRevision() != shownFocus_) {
    shownFocus_ = composer.focusRevision();
    if (composer.focusWanted()) {
      focusField();
    } else {
      releaseFocus();
    }
  }
  if (composer.activityRevision() != shownActivity_) {
    shownActivity_ = composer.activityRevision();
    // May be unset; the new revision is then merely noted.
    if (clearMirroredActivity_) clearMirroredActivity_();
  }
  for (const ChatComposerNotice& notice : composer.takeNotices()) notify(notice.level, notice.message);
  setGhostText(composer.ghostText());
  refresh();
}

// A null adapter is accepted: the context chips go away, attachments cannot be picked, messages to
// the user are dropped and the speech slot falls back to the built-in button. The chips are built
// again here with the reference last delivered, because a new adapter does not set off that
// binding.
void ChatComposer::setAdapter(std::shared_ptr<const ChatDomainAdapter> adapter) {
  adapter_ = std::move(adapter);
  rebuildContextChips(composerRef_);
  refresh();
}

// Discards the old chips before asking the adapter for new ones, so no pointer to a chip may be
// kept across calls. An empty result hides the whole box, which then takes no space in the bar.
void ChatComposer::rebuildContextChips(const platform::Ref& ref) {
  discardChildren(*contextChips_);
  const std::vector<Gtk::Widget*> chips =
      adapter_ ? adapter_->buildContextChips(*this, ref) : std::vector<Gtk::Widget*>{};
  for (Gtk::Widget* chip : chips) contextChips_->add(*chip);
  // A flow box wraps each added widget in a child of its own. Showing the chips alone would leave
  // those wrappers hidden, so show_all is called on the wrappers.
  for (Gtk::Widget* child : contextChips_->get_children()) child->show_all();
  contextChips_->set_visible(!chips.empty());
}

// Makes the lasting widgets once; refresh later shows, hides and relabels them and replaces the
// contents of the attachment chips, the slash list and the speech slot. Controls that come and go
// carry the no-show-all flag, so that the show_all_children at the end passes over them and does
// not flash them up before refresh has decided.
void ChatComposer::build() {
  contextChips_ = Gtk::make_managed<Gtk::FlowBox>();
  contextChips_->set_name("chat_context_chips");
  contextChips_->set_selection_mode(Gtk::SELECTION_NONE);
  contextChips_->set_column_spacing(6);
  contextChips_->set_row_spacing(6);
  contextChips_->set_homogeneous(false);
  contextChips_->set_max_children_per_line(32);
  contextChips_->set_halign(Gtk::ALIGN_START);
  contextChips_->set_no_show_all(true);
  pack_start(*contextChips_, false, false);

  chips_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chips_->set_name("chat_composer_chips");
  chips_->set_no_show_all(true);
  pack_start(*chips_, false, false);

  deliveryChip_ = Gtk::make_managed<Gtk::Button>();
  deliveryChip_->set_name("chat_delivery_chip");
  deliveryChip_->get_style_context()->add_class("chat_composer_chip");
  deliveryChip_->set_halign(Gtk::ALIGN_START);
  deliveryChip_->set_no_show_all(true);
  deliveryChip_->set_image_from_icon_name("alarm-symbolic", Gtk::ICON_SIZE_MENU);
  deliveryChip_->set_always_show_image(true);
  deliveryChip_->signal_clicked().connect([this] { showTriggerManager(); });
  deliveryClear_ = Gtk::make_managed<Gtk::Button>();
  deliveryClear_->set_name("chat_delivery_chip_clear");
  deliveryClear_->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
  deliveryClear_->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*deliveryClear_, "Send now");
  // Changes just the stored selection. Whether the row stays visible is for refresh to decide,
  // from the effective delivery.
  deliveryClear_->signal_clicked().connect(
      [this] { container_.notifier(chatDeliverySelectionControllerProvider(sessionKey_)).clear(); });
  deliveryRow_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  deliveryRow_->set_halign(Gtk::ALIGN_START);
  deliveryRow_->set_no_show_all(true);
  deliveryRow_->pack_start(*deliveryChip_, false, false);
  deliveryRow_->pack_start(*deliveryClear_, false, false);
  pack_start(*deliveryRow_, false, false);

  compaction_ = Gtk::make_managed<ChatCompactionControl>(false, [this] { compactChat(); });
  compaction_->set_no_show_all(true);
  pack_start(*compaction_, false, false);

  slashList_ = Gtk::make_managed<Gtk::ListBox>();
  slashList_->set_name("chat_slash_list");
  slashList_->set_selection_mode(Gtk::SELECTION_SINGLE);
  slashList_->set_activate_on_single_click(true);
  slashList_->signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    // Rows and matches_ are filled together in refreshSlashList, so a row's position is also its
    // index in matches_. An index past the end is ignored.
    const auto index = static_cast<std::size_t>(row->get_index());
    if (controller_ && index < matches_.size()) controller_->acceptSlashCommand(matches_[index]);
  });
  slashScroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  slashScroll_->set_name("chat_slash_scroll");
  slashScroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The list takes the height its rows need, up to the 168 pixels set below, and scrolls beyond
  // that.
  slashScroll_->set_propagate_natural_height(true);
  slashScroll_->set_max_content_height(168);
  slashScroll_->add(*slashList_);
  slashScroll_->set_no_show_all(true);
  pack_start(*slashScroll_, false, false);
  // Both end points are read at each step, so scrollSlashSelectionIntoView sets them before
  // starting the animation. Going from 40 to 120, an eased progress of 0.875 puts the list at 40 +
  // 80 * 0.875 = 110.
  slashScrollAnimation_ = std::make_unique<FrameAnimation>(*slashScroll_, kSlashScrollDuration, [this](double t) {
    slashScroll_->get_vadjustment()->set_value(slashScrollFrom_ +
                                               (slashScrollTo_ - slashScrollFrom_) * easeOutCubic(t));
  });

  inputRow_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  inputRow_->set_name("chat_input_row");
  pack_start(*inputRow_, false, false);

  menuButton_ = Gtk::make_managed<Gtk::MenuButton>();
  menuButton_->set_name("chat_composer_menu_button");
  nameIconControl(*menuButton_, "More actions");
  menuButton_->set_relief(Gtk::RELIEF_NONE);
  menuButton_->set_valign(Gtk::ALIGN_END);
  menuButton_->set_size_request(36, 36);
  menuButton_->set_no_show_all(true);
  auto* menuContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  menuIcon_ = Gtk::make_managed<Gtk::Image>("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
  menuBadge_ = Gtk::make_managed<Gtk::Label>();
  menuBadge_->set_name("chat_composer_menu_badge");
  menuBadge_->get_style_context()->add_class("chat_composer_badge");
  menuBadge_->set_valign(Gtk::ALIGN_START);
  menuBadge_->set_no_show_all(true);
  menuContent->pack_start(*menuIcon_, false, false);
  menuContent->pack_start(*menuBadge_, false, false);
  menuContent->show_all();
  menuButton_->add(*menuContent);
  inputRow_->pack_start(*menuButton_, false, false);

  uploadSpinner_ = Gtk::make_managed<Gtk::Spinner>();
  uploadSpinner_->set_name("chat_upload_spinner");
  uploadSpinner_->set_size_request(36, 36);
  uploadSpinner_->set_no_show_all(true);
  inputRow_->pack_start(*uploadSpinner_, false, false);

  attachButton_ = iconButton("chat_attach_button", "mail-attachment-symbolic", "Attach images");
  attachButton_->set_no_show_all(true);
  attachButton_->signal_clicked().connect([this] { pickAttachments(); });
  inputRow_->pack_start(*attachButton_, false, false);

  auto* triggerContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  triggerIcon_ = Gtk::make_managed<Gtk::Image>("alarm-symbolic", Gtk::ICON_SIZE_BUTTON);
  triggerContent->pack_start(*triggerIcon_, false, false);
  triggerBadge_ = Gtk::make_managed<Gtk::Label>();
  triggerBadge_->set_name("chat_trigger_badge");
  triggerBadge_->get_style_context()->add_class("chat_composer_badge");
  triggerBadge_->set_no_show_all(true);
  triggerContent->pack_start(*triggerBadge_, false, false);
  triggerButton_ = Gtk::make_managed<Gtk::Button>();
  triggerButton_->set_name("chat_trigger_button");
  triggerButton_->set_relief(Gtk::RELIEF_NONE);
  triggerButton_->set_valign(Gtk::ALIGN_END);
  triggerButton_->add(*triggerContent);
  triggerButton_->signal_clicked().connect([this] { showTriggerManager(); });
  inputRow_->pack_start(*triggerButton_, false, false);

  speechButton_ = iconButton("chat_speech_toggle", "audio-input-microphone-symbolic", "Switch to speech input");
  speechButton_->signal_clicked().connect([this] { toggleSpeechInput(); });
  inputRow_->pack_start(*speechButton_, false, false);

  buffer_ = Gtk::TextBuffer::create();
  commandTag_ = buffer_->create_tag("chat_slash_command");
  commandTag_->property_weight() = Pango::WEIGHT_BOLD;
  field_ = Gtk::make_managed<Gtk::TextView>(buffer_);
  field_->set_name("chat_input_field");
  field_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Keeps Tab from inserting a tab character; when keyPressed does not take the key, GTK moves the
  // focus with it instead.
  field_->set_accepts_tab(false);
  field_->set_top_margin(kFieldMargin);
  field_->set_bottom_margin(kFieldMargin);
  field_->set_left_margin(kFieldMargin);
  field_->set_right_margin(kFieldMargin);
  // The false at the end connects this ahead of the text view's own handler. A true from
  // keyPressed therefore stops the view from acting on the key as well, as Enter would otherwise
  // also add a new line.
  field_->signal_key_press_event().connect([this](GdkEventKey* event) { return keyPressed(event); }, false);
  field_->signal_key_release_event().connect(
      [this](GdkEventKey* event) {
        // Forgets the key, so that its next press counts as a press and not as a repeat.
        heldKeys_.erase(event->keyval);
        return false;
      },
      false);
  // The window's focus widget, whether or not the window has the keyboard now.
  field_->property_is_focus().signal_changed().connect([this] {
    if (field_->is_focus()) {
      inputRow_->get_style_context()->add_class("focused");
    } else {
      inputRow_->get_style_context()->remove_class("focused");
    }
  });
  field_->signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        // Keys still held are released in some other widget, where this field does not see it.
        // Left in the set, they would make their next press here look like a repeat.
        heldKeys_.clear();
        if (controller_) controller_->focusLost();
        return false;
      },
      false);
  // Connected to run after the text view has drawn itself, so that the hint and the ghost text lie
  // on top of its background.
  field_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) { return drawOverField(cr); }, true);
  buffer_->signal_changed().connect([this] { fieldChanged(); });
  // Moving the caret or the selection changes no text and emits no changed signal, yet the
  // controller is given the caret too. Other marks in the buffer are ignored.
  buffer_->signal_mark_set().connect([this](const Gtk::TextIter&, const Glib::RefPtr<Gtk::TextMark>& mark) {
    if (mark == buffer_->get_insert() || mark == buffer_->get_selection_bound()) fieldChanged();
  });
  fieldScroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  fieldScroll_->set_name("chat_input_scroll");
  fieldScroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  fieldScroll_->set_propagate_natural_height(true);
  fieldScroll_->set_max_content_height(kFieldMaxHeight);
  fieldScroll_->add(*field_);
  fieldScroll_->set_no_show_all(true);
  // The flag on the scroller also keeps show_all_children from going inside it, so the field has
  // to be shown by hand.
  field_->show();
  fieldScroll_->show();
  inputRow_->pack_start(*fieldScroll_, true, true);
  speechSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  speechSlot_->set_name("chat_speech_slot");
  speechSlot_->set_no_show_all(true);
  inputRow_->pack_start(*speechSlot_, true, true);

  tabChip_ = Gtk::make_managed<Gtk::Button>("Tab");
  tabChip_->set_name("chat_suggestion_tab_chip");
  tabChip_->get_style_context()->add_class("chat_composer_chip");
  tabChip_->set_tooltip_text("Accept suggestion");
  tabChip_->set_valign(Gtk::ALIGN_CENTER);
  tabChip_->set_no_show_all(true);
  tabChip_->signal_clicked().connect([this] {
    if (controller_) controller_->acceptInlineSuggestion();
  });
  inputRow_->pack_start(*tabChip_, false, false);

  sendButton_ = iconButton("chat_send_button", "mail-send-symbolic", "Send");
  sendButton_->set_no_show_all(true);
  sendButton_->signal_clicked().connect([this] {
    if (controller_) platform::spawn(scope_, controller_->sendMessage());
  });
  inputRow_->pack_start(*sendButton_, false, false);
  stopButton_ = iconButton("chat_stop_button", "media-playback-stop-symbolic", "Stop");
  stopButton_->get_style_context()->add_class("destructive-action");
  stopButton_->set_no_show_all(true);
  stopButton_->signal_clicked().connect([this] {
    if (controller_) platform::spawn(scope_, controller_->cancelAgent());
  });
  inputRow_->pack_start(*stopButton_, false, false);

  // A plain popover: a popover menu's own page stack outlives it, and every composer would leave one behind.
  auto* menu = Gtk::make_managed<Gtk::Popover>();
  menuItems_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  menuItems_->set_size_request(220, -1);
  menuItems_->set_margin_top(6);
  menuItems_->set_margin_bottom(6);
  // The order is relied on elsewhere: the handlers below, refresh and applyLayout find these items
  // by position, 0 for attaching, 1 for triggers and 2 for speech. A new or moved item means
  // changing those indices too.
  for (const char* name : {"chat_menu_attach", "chat_menu_triggers", "chat_menu_speech"}) {
    auto* item = Gtk::make_managed<Gtk::ModelButton>();
    item->set_name(name);
    menuItems_->pack_start(*item, false, false);
  }
  static_cast<Gtk::ModelButton*>(menuItems_->get_children().at(0))->signal_clicked().connect([this] {
    pickAttachments();
  });
  static_cast<Gtk::ModelButton*>(menuItems_->get_children().at(1))->signal_clicked().connect([this] {
    showTriggerManager();
  });
  static_cast<Gtk::ModelButton*>(menuItems_->get_children().at(2))->signal_clicked().connect([this] {
    toggleSpeechInput();
  });
  menuItems_->show_all();
  menu->add(*menuItems_);
  menuButton_->set_popover(*menu);
  // The bar is made for a panel already on screen, whose own show reached its children long ago: the bar shows its
  // rows itself, and refresh() decides the controls that come and go.
  show_all_children();
}

// Reads the state afresh instead of being told what changed, so whatever changes may call it, and
// as often as needed. The bar's own part of that state is speechMode_, compact_ and wideWindow_.
// Attachment chips and slash rows are made anew on each call, so pointers to them do not last.
void ChatComposer::refresh() {
  if (!controller_) return;
  ChatComposerController& composer = *controller_;
  const bool pending = composer.questionPending();
  const bool processing = composer.isProcessing();
  const bool sending = composer.isSending();
  const ChatDeliverySelection delivery = container_.read(effectiveChatDeliveryProvider(sessionKey_));
  const std::size_t triggers = activeTriggerCount(container_, sessionKey_);
  // The adapter returns a callable, which is just tested here for being set; pickAttachments is
  // where it gets used.
  const bool canPick = adapter_ && static_cast<bool>(adapter_->pickAndUploadAttachments());
  const std::string attachTooltip = chatAttachTooltip(pending, mode_);
  const std::string triggerLabel = chatTriggerButtonLabel(triggers);

  discardChildren(*chips_);
  for (std::size_t index = 0; index < composer.attachments().size(); ++index) {
    const ChatAttachment& attachment = composer.attachments()[index];
    auto* chip = Gtk::make_managed<Gtk::Button>(attachment.name);
    chip->set_name("chat_attachment_chip");
    chip->get_style_context()->add_class("chat_composer_chip");
    chip->set_image_from_icon_name(attachment.isImage ? "image-x-generic-symbolic" : "text-x-generic-symbolic",
                                   Gtk::ICON_SIZE_MENU);
    chip->set_always_show_image(true);
    chip->set_tooltip_text("Remove");
    // The index fits the attachments as listed now, and the next refresh hands out new ones. Once
    // the first of three attachments is gone, the chip for the former second one is rebuilt with
    // index 0.
    chip->signal_clicked().connect([this, index] {
      if (controller_) controller_->removeAttachment(index);
    });
    chip->show();
    chips_->pack_start(*chip, false, false);
  }
  chips_->set_visible(!composer.attachments().empty());

  deliveryRow_->set_visible(!isSendNow(delivery));
  // The row's no-show-all flag kept show_all_children from reaching these two. They are shown
  // here, and the row's own visibility decides whether they are seen.
  deliveryChip_->show();
  deliveryClear_->show();
  deliveryChip_->set_label(chatDeliveryLabel(delivery));
  deliveryChip_->set_tooltip_text(chatDeliveryLabel(delivery));
  deliveryChip_->set_sensitive(!sending);
  deliveryClear_->set_sensitive(!sending);

  const bool compacting = composer.isCompacting();
  const bool compactionDue = container_.read(goAgentCompactionMetricsProvider(sessionKey_)).compactionSuggested;
  const bool compactionOffered = chatCompactionOffered(compactionDue, pending, processing, compacting);
  // One offer with two places to appear. In a wide window the chip shows it; in a narrow one the
  // chip hides and the signal carries true, so that a listener can show it elsewhere. The signal
  // goes out on each refresh, also with false, which withdraws the offer.
  compaction_->set_visible(wideWindow_ && compactionOffered);
  compaction_->setCompacting(compacting);
  compactionOffer_.emit(!wideWindow_ && compactionOffered, compacting);

  refreshSlashList();

  if (colleagueRunning()) {
    get_style_context()->add_class("colleague_running");
  } else {
    get_style_context()->remove_class("colleague_running");
  }
  if (compact_) {
    inputRow_->get_style_context()->add_class("chat_input_compact_box");
  } else {
    inputRow_->get_style_context()->remove_class("chat_input_compact_box");
  }
  const bool highlighted = chatTriggersHighlighted(triggers, delivery);
  for (Gtk::Widget* each : {static_cast<Gtk::Widget*>(menuIcon_), static_cast<Gtk::Widget*>(triggerIcon_)}) {
    // The trigger icon lights up for a delivery other than sending now. The menu icon, which
    // stands in for that button in the compact layout, follows the rule that takes the number of
    // triggers into account as well.
    if (each == triggerIcon_ ? !isSendNow(delivery) : highlighted) {
      each->get_style_context()->add_class("chat_composer_highlight");
    } else {
      each->get_style_context()->remove_class("chat_composer_highlight");
    }
  }
  menuBadge_->set_visible(triggers > 0);
  menuBadge_->set_text(std::to_string(triggers));

  const bool uploading = composer.isUploadingAttachments();
  // During an upload the spinner takes the place of the menu button in the compact layout and of
  // the attach button in the other.
  menuButton_->set_visible(compact_ && !uploading);
  uploadSpinner_->set_visible(uploading);
  if (uploading) uploadSpinner_->start();
  attachButton_->set_visible(!compact_ && canPick && !uploading);
  nameIconControl(*attachButton_, attachTooltip);
  attachButton_->set_sensitive(!sending && !pending);
  triggerButton_->set_visible(!compact_);
  triggerButton_->set_tooltip_text(triggerLabel);
  triggerButton_->set_sensitive(!sending);
  triggerButton_->get_accessible()->set_name(chatTriggerAccessibleLabel(triggers));
  triggerBadge_->set_visible(triggers > 0);
  triggerBadge_->set_text(std::to_string(triggers));
  const std::string speechLabel = speechMode_ ? "Switch to text input" : "Switch to speech input";
  speechButton_->set_visible(!compact_);
  speechButton_->set_sensitive(!pending && !sending);
  nameIconControl(*speechButton_, speechLabel);
  speechButton_->set_image_from_icon_name(speechMode_ ? "input-keyboard-symbolic" : "audio-input-microphone-symbolic",
                                          Gtk::ICON_SIZE_BUTTON);
  fieldScroll_->set_visible(!speechMode_);
  speechSlot_->set_visible(speechMode_);
  if (speechMode_) placeSpeechInput(!pending && !sending);

  const std::vector<Gtk::Widget*> menuItems = menuItems_->get_children();
  menuItems[0]->set_visible(canPick);
  menuItems[0]->set_property("text", Glib::ustring(attachTooltip));
  menuItems[0]->set_sensitive(!sending && !pending);
  menuItems[1]->set_property("text", Glib::ustring(triggerLabel));
  menuItems[1]->set_sensitive(!sending);
  if (highlighted) {
    menuItems[1]->get_style_context()->add_class("chat_composer_highlight");
  } else {
    menuItems[1]->get_style_context()->remove_class("chat_composer_highlight");
  }
  menuItems[2]->set_property("text", Glib::ustring(speechLabel));
  menuItems[2]->set_sensitive(!sending && !pending);

  field_->set_sensitive(!pending && !sending);
  const bool suggesting = composer.inlineSuggestion().has_value();
  tabChip_->set_visible(suggesting);
  // The suggestion's hint may take a second line in the wide layout; the field grows to show it.
  int hintHeight = -1;
  // Extra height is needed just while the hint can be seen. Typed text takes its place, and the
  // compact layout keeps the hint to one line.
  if (suggesting && !compact_ && !composer.hasInputText()) {
    int width = 0;
    int line = 0;
    field_->create_pango_layout("Ag")->get_pixel_size(width, line);
    hintHeight = 2 * line + 2 * kFieldMargin;
  }
  field_->set_size_request(-1, hintHeight);
  const ChatSendControls controls = chatSendControls(processing, composer.hasInputText());
  sendButton_->set_visible(controls.sendShown);
  nameIconControl(*sendButton_, controls.sendTooltip);
  sendButton_->set_sensitive(!pending && !sending);
  if (compact_ && !processing) {
    sendButton_->get_style_context()->add_class("suggested-action");
  } else {
    sendButton_->get_style_context()->remove_class("suggested-action");
  }
  stopButton_->set_visible(controls.stopShown);
  // The hint depends on the controller's state, which the text view knows nothing of, so a repaint
  // has to be asked for.
  field_->queue_draw();
}

void ChatComposer::showTriggerManager() {
  if (!controller_ || controller_->isSending()) return;
  platform::spawn(scope_, openingTriggerManager(this, scope_.token()));
}

// The composer may be gone by the time the dialog closes. The container and a copy of the key are
// therefore taken out of self at the start, and the token tells after the wait whether self may
// still be used. Without a session id no dialog opens and the user gets a warning.
platform::Future<void> ChatComposer::openingTriggerManager(ChatComposer* self, platform::CancellationToken alive) {
  platform::ProviderContainer& container = self->container_;
  const std::string key = self->sessionKey_;
  if (!container.read(goAgentSessionIdProvider(key))) {
    self->notify(ChatNotifyLevel::warning, "No active chat session.");
    co_return;
  }
  ChatTriggerManagerOptions options{
      .sessionKey = key,
      .initialSelection = container.read(effectiveChatDeliveryProvider(key)),
      .questionPending = self->controller_->questionPending(),
      .agentRunning = self->controller_->isProcessing(),
      .onCancelDeferred = [&container, key](std::string id) {
        // Captures the container and the key but not the composer, so the dialog can call it
        // whether or not the composer still exists. The container has to outlive the dialog.
        return container.notifier(goAgentSessionControllerProvider(key)).removeQueuedMessage(std::move(id));
      }};
  platform::Future<std::optional<ChatDeliverySelection>> choosing =
      showChatTriggerManager(*self, container, std::move(options));
  const std::optional<ChatDeliverySelection> chosen = co_await choosing;
  // Must stay ahead of the next use of self. Closing the dialog without a choice gives no value
  // and leaves the selection as it was.
  if (alive.isCancelled() || !chosen) co_return;
  container.notifier(chatDeliverySelectionControllerProvider(key)).select(*chosen);
  self->focusField();
}

void ChatComposer::compactChat() {
  if (controller_) platform::spawn(scope_, controller_->compactChat());
}

// Flips a flag that belongs to the bar alone. The field is hidden, not cleared, so typed text is
// there again on switching back.
void ChatComposer::toggleSpeechInput() {
  speechMode_ = !speechMode_;
  refresh();
}

// Runs on each refresh in speech mode, but keeps the present control unless its enabled state
// flips or the slot is empty, so that ordinary refreshes do not tear down a control in use. The
// enabled state is handed over on creation, which is why a change means a new control.
void ChatComposer::placeSpeechInput(bool enabled) {
  if (speechEnabled_ == enabled && !speechSlot_->get_children().empty()) return;
  speechEnabled_ = enabled;
  discardChildren(*speechSlot_);
  // The transcript goes out at once, as if typed and sent.
  auto onTranscript = [this](std::string transcript) {
    if (!controller_) return;
    // writeField keeps fieldChanged quiet, so the controller is told in the next call. size()
    // counts bytes, which are never fewer than the characters, and writeField limits the caret to
    // the text's length: "é" has 2 bytes and 1 character, so the caret lands at 1, the end.
    writeField(transcript, transcript.size());
    controller_->inputChanged(transcript, characterCount(transcript), true);
    platform::spawn(scope_, controller_->sendMessage());
  };
  // An adapter may bring its own speech control. Without an adapter, or when it returns null, the
  // built-in button is used.
  Gtk::Widget* control = adapter_ ? adapter_->buildSpeechInput(enabled, onTranscript) : nullptr;
  if (!control) {
    control = Gtk::make_managed<SpeechInputButton>(
        container_, enabled, onTranscript, [this](std::string message) { notify(ChatNotifyLevel::error, message); });
  }
  speechSlot_->pack_start(*control, true, true);
  control->show_all();
}

void ChatComposer::refreshSlashList() {
  // Expects controller_ to be set, which refresh has checked. A pending question empties the list,
  // so no command is offered while the user is answering.
  matches_ = controller_->questionPending() ? std::vector<SlashAutocompleteMatch>{} : controller_->slashMatches();
  discardChildren(*slashList_);
  for (const SlashAutocompleteMatch& match : matches_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_name("chat_slash_row");
    auto* label = Gtk::make_managed<Gtk::Label>(match.label);
    label->get_style_context()->add_class("chat_slash_label");
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_max_width_chars(28);
    label->set_xalign(0);
    auto* description = Gtk::make_managed<Gtk::Label>(match.description);
    description->get_style_context()->add_class("dim-label");
    description->set_ellipsize(Pango::ELLIPSIZE_END);
    description->set_xalign(0);
    row->pack_start(*label, false, false);
    row->pack_start(*description, true, true);
    row->set_margin_start(8);
    row->set_margin_end(8);
    row->show_all();
    slashList_->append(*row);
  }
  slashScroll_->set_visible(!matches_.empty());
  slashList_->set_visible(!matches_.empty());
  if (matches_.empty()) {
    // Forgets the last scroll, so that a list opened again scrolls to its selection even with the
    // same row and count as before. No filled list matches this pair, as its count is at least 1.
    slashScrolledFor_ = {0, 0};
    return;
  }
  // The index is limited to the rows there are: 5 with 3 matches selects row 2. The return above
  // guarantees at least one match, without which the subtraction would wrap around.
  const std::size_t selected = std::min(controller_->slashSelectedIndex(), matches_.size() - 1);
  slashList_->select_row(*slashList_->get_row_at_index(static_cast<int>(selected)));
  // Refreshes that change neither the row nor the count must not scroll, or they would pull the
  // list back from where the user has moved it.
  if (slashScrolledFor_ != std::pair{selected, matches_.size()}) {
    scrollSlashSelectionIntoView(selected, matches_.size());
  }
}

void ChatComposer::scrollSlashSelectionIntoView(std::size_t row, std::size_t count) {
  // Recorded now and not in the callback, so that further refreshes before the frame ends do not
  // queue the same scroll again.
  slashScrolledFor_ = {row, count};
  // After the frame, once the rebuilt list has its height.
  platform::runAfterFrame(scope_, [this, row, count] {
    const Glib::RefPtr<Gtk::Adjustment> adjustment = slashScroll_->get_vadjustment();
    // The first argument is the furthest the list can scroll: 300 pixels of rows in a view of 168
    // give 132. When no target comes back, the list stays where it is.
    const std::optional<double> target =
        slashListScrollTarget(adjustment->get_upper() - adjustment->get_page_size(), row, count);
    if (!target) return;
    // Starting from the present value lets a new selection take over a scroll under way without a
    // jump.
    slashScrollFrom_ = adjustment->get_value();
    slashScrollTo_ = *target;
    slashScrollAnimation_->start();
  });
}

void ChatComposer::pickAttachments() {
  // Repeats the conditions under which refresh disables the attach controls, so a call that comes
  // some other way is turned down too.
  if (!controller_ || !adapter_ || controller_->isSending() || controller_->questionPending()) return;
  ChatAttachmentPicker picker = adapter_->pickAndUploadAttachments();
  if (!picker) return;
  // The picker is moved into a function handed to the controller, which decides when it runs. An
  // empty picker has already been sorted out above.
  platform::spawn(scope_, controller_->pickAttachments([this, picker = std::move(picker)] {
    return picker(*this, container_.read(platform::containerRefProvider));
  }));
}

// Decides in refresh whether the bar's frame gets its "colleague_running" class. The reference has
// to be mounted before the adapter may read through it; with no adapter or no source of peer
// sessions the answer is false.
bool ChatComposer::colleagueRunning() const {
  if (!adapter_ || !composerRef_.mounted()) return false;
  const std::shared_ptr<ChatPeerSessionsSource> peers = adapter_->peerSessions(composerRef_);
  return peers && anyColleagueRunning(peers->sessions());
}

// Sets what depends on the layout alone, the names and the form of the tab chip, and leaves
// visibility to refresh, which reads the same compact_.
void ChatComposer::applyLayout() {
  // The key goes with the trigger control the layout shows: the button, or the menu's item.
  triggerButton_->set_name(compact_ ? "chat_trigger_button_wide" : "chat_trigger_button");
  menuItems_->get_children().at(1)->set_name(compact_ ? "chat_trigger_button" : "chat_menu_triggers");
  if (compact_) {
    tabChip_->set_label("");
    tabChip_->set_image_from_icon_name("go-last-symbolic", Gtk::ICON_SIZE_MENU);
  } else {
    // The C call is used because gtkmm's set_image takes a reference and so cannot clear the
    // image.
    gtk_button_set_image(tabChip_->gobj(), nullptr);
    tabChip_->set_label("Tab");
  }
  refresh();
}

void ChatComposer::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // The bar's own width decides on the compact layout, the window's width on where compaction is
  // offered. A bar exactly kComposerCompactWidth wide is not compact, and a window exactly
  // kComposerWideWindowWidth wide counts as wide.
  const bool compact = allocation.get_width() < kComposerCompactWidth;
  const Gtk::Widget* window = get_toplevel();
  const bool wideWindow = !window || window->get_allocated_width() >= kComposerWideWindowWidth;
  // applyLayout changes the children and so can bring on another allocation. Stopping when neither
  // answer has changed keeps that from scheduling one layout after another.
  if (compact == compact_ && wideWindow == wideWindow_) return;
  compact_ = compact;
  wideWindow_ = wideWindow;
  // Not while GTK lays out: the switch shows and hides children.
  platform::runAfterFrame(scope_, [this] { applyLayout(); });
}

void ChatComposer::fieldChanged() {
  // writeField sets writing_ while it fills the buffer, so that the bar's own writes do not go
  // back to the controller as typing.
  if (writing_ || !controller_) return;
  markCommandWord();
  Gtk::TextIter start;
  Gtk::TextIter end;
  const bool selected = buffer_->get_selection_bounds(start, end);
  // The caret is an offset in characters, not bytes: at the end of "é/" it is 2, though the text
  // has 3 bytes. The last argument is true when nothing is selected.
  controller_->inputChanged(buffer_->get_text(),
                            static_cast<std::size_t>(buffer_->get_insert()->get_iter().get_offset()), !selected);
}

// Takes the tag off the whole text, then sets it from a leading slash up to the first whitespace:
// in "/run now" the first four characters turn bold. Text that starts otherwise is left plain.
// Tagging does not emit the buffer's changed signal, so calling this from fieldChanged does not
// loop.
void ChatComposer::markCommandWord() {
  buffer_->remove_tag(commandTag_, buffer_->begin(), buffer_->end());
  const std::string text = buffer_->get_text();
  if (!text.starts_with("/")) return;
  Gtk::TextIter end = buffer_->begin();
  while (!end.is_end() && !g_unichar_isspace(end.get_char())) end.forward_char();
  buffer_->apply_tag(commandTag_, buffer_->begin(), end);
}

// Filling the buffer and placing the cursor both emit signals that fieldChanged listens to, the
// first with a caret not yet in its place; writing_ holds these back. As fieldChanged is skipped,
// the command word is marked here, after the text is complete. The caret counts characters and is
// limited to the text: 9 in "abc" becomes 3.
void ChatComposer::writeField(const std::string& text, std::size_t caret) {
  writing_ = true;
  buffer_->set_text(text);
  const auto length = static_cast<std::size_t>(buffer_->end().get_offset());
  buffer_->place_cursor(buffer_->get_iter_at_offset(static_cast<int>(std::min(caret, length))));
  writing_ = false;
  markCommandWord();
}

// The ghost text stays out of the buffer and is painted by drawOverField, so the text reported to
// the controller does not contain it.
void ChatComposer::setGhostText(const std::string& ghost) {
  if (ghost == ghost_) return;
  ghost_ = ghost;
  field_->queue_draw();
}

void ChatComposer::focusField() { field_->grab_focus(); }

void ChatComposer::releaseFocus() {
  // Clears the focus of the whole window, leaving no widget focused. While the bar is not inside a
  // window the cast gives null and nothing happens.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
}

void ChatComposer::notify(ChatNotifyLevel level, const std::string& message) {
  // Without an adapter there is nowhere to show the message, and it is dropped.
  if (adapter_) adapter_->notify(*this, level, message);
}

bool ChatComposer::keyPressed(GdkEventKey* event) {
  if (!controller_) return false;
  // GTK 3 marks no repeats: a key already held repeats.
  const bool repeat = !heldKeys_.insert(event->keyval).second;
  const ComposerKeyEvent key{.key = composerKeyOf(event->keyval),
                             .phase = repeat ? ComposerKeyPhase::repeat : ComposerKeyPhase::press,
                             .control = (event->state & GDK_CONTROL_MASK) != 0,
                             .meta = (event->state & (GDK_META_MASK | GDK_SUPER_MASK)) != 0,
                             .shift = (event->state & GDK_SHIFT_MASK) != 0};
  // The controller's answer decides whether the text view still gets the key: true ends its
  // handling here.
  return controller_->handleKey(key);
}

// Paints text that is not in the buffer: the ghost text at the caret if there is some, otherwise
// the hint at the start of an empty field. It returns false throughout, so that drawing goes on as
// usual for other handlers.
bool ChatComposer::drawOverField(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!controller_) return false;
  const bool empty = buffer_->size() == 0;
  std::string text;
  double alpha = 0.5;
  Gtk::TextIter at = buffer_->get_insert()->get_iter();
  if (!ghost_.empty()) {
    text = ghost_;
  } else if (empty) {
    text = chatComposerHint(controller_->inlineSuggestion(), controller_->questionPending(),
                            controller_->isProcessing(), mode_);
    alpha = controller_->inlineSuggestion() ? 0.55 : 0.6;
    at = buffer_->begin();
  }
  if (text.empty()) return false;
  Gdk::Rectangle location;
  field_->get_iter_location(at, location);
  int x = 0;
  int y = 0;
  // The location comes in buffer coordinates. Converting it takes scrolling and margins into
  // account, so that the painted text lines up with what is typed.
  field_->buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, location.get_x(), location.get_y(), x, y);
  const Glib::RefPtr<Pango::Layout> layout = field_->create_pango_layout(text);
  if (empty) {
    // Leaves 6 pixels free at the right edge and converts to Pango units: a field 400 pixels wide
    // with x at 6 gives the text 388 pixels. Ghost text behind typed text gets no such limit.
    layout->set_width((field_->get_allocated_width() - x - 6) * Pango::SCALE);
    layout->set_ellipsize(Pango::ELLIPSIZE_END);
    // Pango reads a negative height as a number of lines: one in the compact layout, two
    // otherwise, which matches the two lines refresh makes room for.
    layout->set_height(compact_ ? -1 : -2);
  }
  // Taken from the field's style in its present state, so the painted text follows the theme and
  // the disabled look; alpha then makes it fainter than typed text.
  const Gdk::RGBA colour = field_->get_style_context()->get_color(field_->get_state_flags());
  cr->save();
  cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), alpha);
  cr->move_to(x, y);
  layout->show_in_cairo_context(cr);
  cr->restore();
  return false;
}

}  // namespace tessarel

/*
 * Shows a session's history in two panes: an index of the user's messages and the transcript. Each
 * pane has its own page request. bindPane starts it from the current fields, showPane turns each
 * value that arrives into a spinner, an error or a page with its pager, and syncResolved then
 * places the list once the frame has passed. A tap on an index entry goes through jumpToTurn,
 * which moves the highlight and glides both lists, asking for another transcript page if the turn
 * is not on the current one. The anchor maps and scroll pointers refer to widgets of the current
 * build, so they are cleared whenever those widgets are discarded.
 */
#include "shared/src/widgets/chat/chat_history_panel.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/bin.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>
#include <variant>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/state/chat_history_rules.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/trigger_text.h"

namespace tessarel {
namespace {

constexpr int kHeaderHeight = 64;
constexpr int kUserPaneWidth = 300;
// The alignments are the share of the free height, viewport less target, that is left above the
// target. With a 600 px viewport and a 100 px target, 0.08 leaves 40 px above it and 0.5 leaves
// 250 px, which centres it.
constexpr double kTurnAlignment = 0.08;
constexpr double kEntryAlignment = 0.5;
constexpr auto kScrollGlide = std::chrono::milliseconds(260);
constexpr auto kHighlightMove = std::chrono::milliseconds(260);
constexpr auto kFadeIn = std::chrono::milliseconds(180);
constexpr int kHighlightBarWidth = 3;
constexpr double kHighlightFillOpacity = 0.55;
constexpr double kScrimOpacity = 0.36;

Gtk::Label* plainLabel(const std::string& text, const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  if (!name.empty()) label->set_name(name);
  label->set_xalign(0);
  return label;
}

Gtk::Button* chatHistoryPanelIconButton(const std::string& name, const char* icon, const char* tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*button, tooltip);
  return button;
}

// Identifies a page by its number and its two end messages, for example "2:m21:m40", or "1::" for
// an empty first page. A change between the two ends leaves the signature as it was, so
// syncResolved does not take it for a new page.
std::string signatureOf(const AgentMessageHistoryPage& page) {
  const std::string first = page.messages.empty() ? "" : page.messages.front().id;
  const std::string last = page.messages.empty() ? "" : page.messages.back().id;
  return std::to_string(page.page) + ":" + first + ":" + last;
}

}  // namespace

// An index entry: a flat button that paints its share of the highlight under its content (the primary bar in its
// 3 px left border, the primary container at 55 % over the whole entry) and draws its number from its own colour
// towards the primary, in the screen's theme.
class ChatHistoryPanel::IndexEntry : public Gtk::Button {
 public:
  // The label is kept in label_ because showNumber writes it again and again, as plain text or
  // inside markup. The number widget gets its first text here without markup, which matches a
  // strength of 0.
  IndexEntry(const ChatHistoryUserEntry& entry, std::function<void()> onTap) : label_(entry.label) {
    set_name("chat_history_user_turn_" + entry.message.id);
    set_relief(Gtk::RELIEF_NONE);
    get_style_context()->add_class("chat_history_entry");
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    number_ = plainLabel(label_, "chat_history_user_number");
    // Its own colour is known only once it is in the window, and changes with the theme.
    number_->signal_style_updated().connect([this] { showNumber(); });
    top->pack_start(*number_, true, true);
    if (entry.message.createdAt) {
      Gtk::Label* time = plainLabel(formatShortTimeOfDay(*entry.message.createdAt));
      time->get_style_context()->add_class("chat_history_muted");
      top->pack_end(*time, false, false);
    }
    rows->pack_start(*top, false, false);
    Gtk::Label* preview = plainLabel(collapseWhiteSpace(entry.message.content), "chat_history_user_preview");
    // GTK applies the line limit only to a label that both wraps and ellipsizes, so the three
    // settings belong together: without any one of them the preview is no longer cut at two lines.
    preview->set_line_wrap(true);
    preview->set_lines(2);
    preview->set_ellipsize(Pango::ELLIPSIZE_END);
    rows->pack_start(*preview, false, false);
    add(*rows);
    signal_clicked().connect(std::move(onTap));
  }

  // 0 for none, 1 for the whole highlight.
  void setHighlight(double strength) {
    // stepHighlight calls this for each entry on every frame of a move, and most of them stay at
    // 0. Returning early spares those a new text and a redraw.
    if (strength == strength_) return;
    strength_ = strength;
    showNumber();
    queue_draw();
  }

 protected:
  // The highlight is painted before the base class draws, so the button's content ends up on top
  // of it. Both colours scale with the strength: at 0.5 the fill has an opacity of 0.55 * 0.5 =
  // 0.275 and the bar has half of the primary colour's own opacity.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (strength_ > 0) {
      const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
      setColorSource(cr, scheme.primaryContainer.withOpacity(kHighlightFillOpacity * strength_));
      cr->paint();
      setColorSource(cr, scheme.primary.withOpacity(scheme.primary.opacity() * strength_));
      cr->rectangle(0, 0, kHighlightBarWidth, get_allocated_height());
      cr->fill();
    }
    return Gtk::Button::on_draw(cr);
  }

 private:
  // Runs on a change of strength and on a change of style. At rest it goes back to plain text only
  // if markup is still set, so style updates of an entry without highlight leave the label alone.
  void showNumber() {
    if (strength_ <= 0) {
      if (number_->get_use_markup()) number_->set_text(label_);
      return;
    }
    // The markup leaves the label's own colour as it is, so this reads the colour without the highlight.
    const Gdk::RGBA own = number_->get_style_context()->get_color(number_->get_state_flags());
    // Gdk gives the channels as fractions from 0 to 1, while Color takes integers up to 255.
    // Rounding instead of truncating turns 0.5 into 128, where a plain cast would give 127.
    const Color base = Color::fromArgb(
        static_cast<int>(std::lround(own.get_alpha() * 255)), static_cast<int>(std::lround(own.get_red() * 255)),
        static_cast<int>(std::lround(own.get_green() * 255)), static_cast<int>(std::lround(own.get_blue() * 255)));
    number_->set_markup(
        textSpan(label_, {.color = base.lerp(ThemeStyleProvider::currentTheme().colorScheme.primary, strength_)}));
  }

  std::string label_;
  Gtk::Label* number_ = nullptr;
  double strength_ = 0;
};

// Builds the header and the empty panes first, then binds both panes, and only then lets
// applyLayout decide which of them are visible. The order matters because applyLayout uses the
// toggle, the divider, both panes and their common parent.
ChatHistoryPanel::ChatHistoryPanel(platform::ProviderContainer& container, ChatHistoryPanelOptions options,
                                   std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      options_(std::move(options)),
      onClose_(std::move(onClose)),
      userScrollAnimation_(*this, kScrollGlide, [this](double progress) { stepScroll(Pane::user, progress); }),
      transcriptScrollAnimation_(*this, kScrollGlide,
                                 [this](double progress) { stepScroll(Pane::transcript, progress); }),
      highlightAnimation_(*this, kHighlightMove, [this](double progress) { stepHighlight(progress); }),
      fadeIn_(*this, kFadeIn, [this](double progress) { set_opacity(easeOutCubic(progress)); }) {
  set_name("chat_history_panel");
  // A Gtk::Box does not take the keyboard focus by default. Without this the grab_focus at the end
  // of the constructor would do nothing, and Escape would not reach the panel's key handler from
  // there.
  set_can_focus(true);
  get_style_context()->add_class("background");

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->set_size_request(-1, kHeaderHeight);
  header->set_margin_start(16);
  header->set_margin_end(8);
  auto* icon = Gtk::make_managed<Gtk::Image>("document-open-recent-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  header->pack_start(*icon, false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  titles->pack_start(*plainLabel("Chat history", "chat_history_title"), false, false);
  count_ = plainLabel("", "chat_history_count");
  // Keeps show_all from revealing an empty line. showPane shows the label once a transcript page
  // has brought its total, and it is hidden again while another one loads.
  count_->set_no_show_all(true);
  titles->pack_start(*count_, false, false);
  header->pack_start(*titles, true, true);
  auto* close = chatHistoryPanelIconButton("chat_history_close_button", "window-close-symbolic", "Close history");
  close->set_valign(Gtk::ALIGN_CENTER);
  close->signal_clicked().connect([this] { onClose_(); });
  header->pack_end(*close, false, false);
  indexToggle_ = Gtk::make_managed<Gtk::ToggleButton>();
  indexToggle_->set_name("chat_history_user_index_toggle");
  indexToggle_->set_relief(Gtk::RELIEF_NONE);
  indexToggle_->set_valign(Gtk::ALIGN_CENTER);
  indexToggle_->set_no_show_all(true);
  indexToggle_->signal_toggled().connect([this] {
    // set_active also emits this signal. jumpToTurn clears userIndexShown_ before it switches the
    // button off, so the two already agree here and the layout is not applied a second time from
    // inside the jump.
    if (indexToggle_->get_active() == userIndexShown_) return;
    userIndexShown_ = indexToggle_->get_active();
    applyLayout();
  });
  header->pack_end(*indexToggle_, false, false);
  pack_start(*header, false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);

  auto* workspace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  userPane_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  userPane_->set_name("chat_history_user_pane");
  divider_ = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL);
  transcriptPane_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  transcriptPane_->set_name("chat_history_transcript_pane");
  workspace->pack_start(*userPane_, false, false);
  workspace->pack_start(*divider_, false, false);
  workspace->pack_start(*transcriptPane_, true, true);
  // The panes and the divider are left out of show_all, since their visibility belongs to
  // applyLayout alone. Otherwise the show_all below would show both panes at once even in the
  // narrow layout.
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(userPane_), divider_, static_cast<Gtk::Widget*>(transcriptPane_)})
    part->set_no_show_all(true);
  pack_start(*workspace, true, true);

  signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        // Other keys return false and go on to their usual handling, such as digits typed into a
        // page field. Returning true for Escape ends its handling here, after the close callback
        // has run.
        if (event->keyval != GDK_KEY_Escape) return false;
        onClose_();
        return true;
      },
      false);
  show_all();
  bindPane(Pane::user);
  bindPane(Pane::transcript);
  applyLayout();
  // The panel starts out transparent so that it is not seen at full strength before the first step
  // of the fade. From then on the animation sets the opacity along its eased progress.
  set_opacity(0);
  fadeIn_.start();
  // Escape works at once: the panel takes the keyboard after its first frame.
  platform::runAfterFrame(scope_, [this] { grab_focus(); });
}

// Builds the request from the current fields each time. bindPane and the retry button both use it,
// so a retry names the same provider as long as the fields have not changed since the pane was
// bound.
GoAgentMessageHistoryRequest ChatHistoryPanel::userRequest() const {
  return {.page = userPage_,
          .pageSize = kChatHistoryUserPageSize,
          .role = AgentMessageHistoryRole::user,
          .sessionId = options_.sessionId};
}

// The page and the anchor take turns: selectPage sets the page and clears the anchor, while
// jumpToTurn sets the anchor and clears the page. A request that follows either of them therefore
// carries just one of the two.
GoAgentMessageHistoryRequest ChatHistoryPanel::transcriptRequest() const {
  return {.anchorMessageId = anchorMessageId_,
          .page = transcriptPage_,
          .pageSize = kChatHistoryDialoguePageSize,
          .role = AgentMessageHistoryRole::dialogue,
          .sessionId = options_.sessionId};
}

// Replaces the pane's request. The glide is stopped before the children go, because its target is
// a widget among them. The caller must have set the page, anchor and selection already, as the
// request is read from the fields here and later changes do not reach it.
void ChatHistoryPanel::bindPane(Pane pane) {
  Gtk::Box& host = pane == Pane::user ? *userPane_ : *transcriptPane_;
  (pane == Pane::user ? userScrollAnimation_ : transcriptScrollAnimation_).stop();
  discardChildren(host);
  (pane == Pane::user ? userInput_ : transcriptInput_) = nullptr;
  (pane == Pane::user ? userScroll_ : transcriptScroll_) = nullptr;
  clearAnchors(pane);
  if (pane == Pane::user) {
    // Without a kept reply submitPage has nothing to redraw, so a page of the old request cannot
    // come back while the new one is under way.
    userReply_.reset();
  } else {
    transcriptReply_.reset();
    count_->hide();
  }
  // A holder per request: its binding goes with it when the next request replaces it.
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  host.pack_start(*holder, true, true);
  // Needs its own show call: the constructor's show_all has run by now, and it skips the panes and
  // whatever is in them.
  holder->show();
  const GoAgentMessageHistoryRequest request = pane == Pane::user ? userRequest() : transcriptRequest();
  platform::bindProvider(
      *holder, container_, goAgentMessageHistoryProvider(request),
      [this, pane](const platform::AsyncValue<AgentMessageHistoryPage>& value) { showPane(pane, value); });
}

void ChatHistoryPanel::clearAnchors(Pane pane) {
  if (pane == Pane::user) {
    indexAnchors_.clear();
  } else {
    turnAnchors_.clear();
  }
}

// Rebuilds the content of the pane's holder from one value. The binding calls it for what the
// provider delivers, and submitPage calls it with the kept reply to show an input error. The
// holder itself stays, because the binding is tied to it.
void ChatHistoryPanel::showPane(Pane pane, const platform::AsyncValue<AgentMessageHistoryPage>& value) {
  Gtk::Box& host = pane == Pane::user ? *userPane_ : *transcriptPane_;
  auto* holder = dynamic_cast<Gtk::Box*>(host.get_children().empty() ? nullptr : host.get_children().front());
  if (!holder) return;
  (pane == Pane::user ? userScrollAnimation_ : transcriptScrollAnimation_).stop();
  discardChildren(*holder);
  (pane == Pane::user ? userScroll_ : transcriptScroll_) = nullptr;
  clearAnchors(pane);
  // Loading is tested first, so a value marked as loading shows the spinner whatever else it
  // holds. A value with neither data nor error counts as loading too, which leaves value.value()
  // below to be read only when there is a page.
  if (value.isLoading() || (!value.hasValue() && !value.hasError())) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name(pane == Pane::user ? "chat_history_user_loading" : "chat_history_loading");
    spinner->set_size_request(32, 32);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    holder->pack_start(*spinner, true, true);
    holder->show_all();
    if (pane == Pane::transcript) count_->hide();
    return;
  }
  if (value.hasError()) {
    auto* error = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    error->set_name(pane == Pane::user ? "chat_history_user_error" : "chat_history_error");
    error->set_valign(Gtk::ALIGN_CENTER);
    auto* alert = Gtk::make_managed<Gtk::Image>("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
    alert->get_style_context()->add_class("chat_history_error");
    error->pack_start(*alert, false, false);
    auto* text = Gtk::make_managed<Gtk::Label>(pane == Pane::user ? "Couldn't load user messages"
                                                                  : "Couldn't load chat history");
    text->set_name("chat_history_error_text");
    error->pack_start(*text, false, false);
    auto* retry = chatHistoryPanelIconButton(pane == Pane::user ? "chat_history_user_retry" : "chat_history_retry",
                                             "view-refresh-symbolic", "Retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([this, pane] {
      // The request is put together at the click, not when the button was built. The binding stays
      // in place, and the outcome of the new attempt comes back through showPane.
      container_.invalidate(goAgentMessageHistoryProvider(pane == Pane::user ? userRequest() : transcriptRequest()));
    });
    error->pack_start(*retry, false, false);
    holder->pack_start(*error, true, true);
    holder->show_all();
    return;
  }
  // The page is copied into the pane's reply so that submitPage can draw it again without another
  // request.
  const AgentMessageHistoryPage& page = *value.value();
  (pane == Pane::user ? userReply_ : transcriptReply_) = page;
  if (pane == Pane::transcript) {
    count_->set_text(chatHistoryCountText(page.totalCount));
    count_->show();
  }
  holder->pack_start(pane == Pane::user ? *buildUserList(page) : *buildTranscript(page), true, true);
  holder->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  holder->pack_start(*buildPager(pane, page), false, false);
  holder->show_all();
  // Comes last, when the new list, anchors and page field are in place. It only schedules the
  // scrolling, since the widgets just added have no size before the next layout.
  syncResolved(pane, page);
}

Gtk::Widget* ChatHistoryPanel::buildUserList(const AgentMessageHistoryPage& page) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  heading->set_margin_start(12);
  heading->set_margin_end(12);
  heading->set_margin_top(12);
  Gtk::Label* title = plainLabel("USER MESSAGES");
  title->get_style_context()->add_class("chat_history_heading");
  heading->pack_start(*title, true, true);
  Gtk::Label* total = plainLabel(std::to_string(page.totalCount), "chat_history_user_total");
  total->get_style_context()->add_class("chat_history_primary");
  heading->pack_end(*total, false, false);
  column->pack_start(*heading, false, false);
  const std::vector<ChatHistoryUserEntry> entries = chatHistoryUserEntries(page);
  // Leaves before a scrolled window exists, so userScroll_ stays null and scrollTo, jumpTo and
  // stepScroll do nothing for this pane. The total in the heading counts all pages, so it can be
  // above zero even when this page has no entries.
  if (entries.empty()) {
    Gtk::Label* none = plainLabel("No user messages", "chat_history_no_user_messages");
    none->get_style_context()->add_class("chat_history_muted");
    none->set_margin_start(12);
    column->pack_start(*none, false, false);
    return column;
  }
  userScroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  userScroll_->set_name("chat_history_user_rail");
  userScroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  for (const ChatHistoryUserEntry& entry : entries) {
    // The handler takes a copy of the message, as the entries are local to this function and gone
    // by the time of a tap.
    auto* button = Gtk::make_managed<IndexEntry>(entry, [this, message = entry.message] { jumpToTurn(message); });
    if (selectedUserMessageId_ == entry.message.id) button->get_style_context()->add_class("selected");
    // A page that arrives while the highlight moves joins it where it stands.
    if (const auto shown = highlight_.find(entry.message.id); shown != highlight_.end()) {
      button->setHighlight(shown->second);
    }
    list->pack_start(*button, false, false);
    // The map holds plain pointers, owned by the list. They are good only until the pane's
    // children are discarded, which is why bindPane and showPane clear the map at that point.
    indexAnchors_[entry.message.id] = button;
  }
  userScroll_->add(*list);
  column->pack_start(*userScroll_, true, true);
  return column;
}

Gtk::Widget* ChatHistoryPanel::buildTranscript(const AgentMessageHistoryPage& page) {
  const std::vector<ChatHistoryTurn> turns = chatHistoryTurns(page.messages);
  if (turns.empty()) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    empty->set_valign(Gtk::ALIGN_CENTER);
    empty->pack_start(*Gtk::make_managed<Gtk::Image>("document-open-recent-symbolic", Gtk::ICON_SIZE_DIALOG), false,
                      false);
    auto* words = Gtk::make_managed<Gtk::Label>("No user or agent messages");
    words->set_name("chat_history_no_messages");
    words->get_style_context()->add_class("chat_history_muted");
    empty->pack_start(*words, false, false);
    return empty;
  }
  transcriptScroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  transcriptScroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("chat_history_page_" + std::to_string(page.page));
  column->set_border_width(narrow_ ? 12 : 24);
  const ChatMessageBubbleOptions bubbles{.onCitation = options_.onCitation, .notify = options_.notify};
  const auto bubbleOf = [&bubbles](const AgentMessage& message) {
    const ChatMessage shown = chatHistoryBubbleMessage(message);
    auto* bubble = Gtk::make_managed<ChatMessageBubble>(shown, bubbles);
    bubble->set_name("chat_history_message_" + shown.id);
    return bubble;
  };
  bool first = true;
  for (const ChatHistoryTurn& turn : turns) {
    if (!first) column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    first = false;
    auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    // A turn without a user message holds responses only and has no message id to be filed under.
    // It gets the continuation label and no anchor, so no jump can land on it.
    if (turn.userMessage) {
      auto* marker = Gtk::make_managed<Gtk::Box>();
      marker->set_name("chat_history_turn_" + turn.userMessage->id);
      block->pack_start(*marker, false, false);
      Gtk::Label* label = plainLabel("TURN " + std::to_string(turn.number), "chat_history_turn_label");
      label->get_style_context()->add_class("chat_history_heading");
      label->get_style_context()->add_class("chat_history_primary");
      block->pack_start(*label, false, false);
      block->pack_start(*bubbleOf(*turn.userMessage), false, false);
      // The anchor is the whole block with its responses, so the height that stepScroll uses is
      // that of the full turn and not just of the user's message.
      turnAnchors_[turn.userMessage->id] = block;
    } else {
      Gtk::Label* label = plainLabel("CONTINUED FROM PREVIOUS PAGE", "chat_history_turn_label");
      label->get_style_context()->add_class("chat_history_heading");
      label->get_style_context()->add_class("chat_history_muted");
      block->pack_start(*label, false, false);
    }
    if (!turn.responses.empty()) {
      auto* responses = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      if (turn.userMessage) {
        responses->get_style_context()->add_class("chat_history_responses");
        responses->set_margin_start(16);
      }
      for (const AgentMessage& response : turn.responses) responses->pack_start(*bubbleOf(response), false, false);
      block->pack_start(*responses, false, false);
    }
    column->pack_start(*block, false, false);
  }
  transcriptScroll_->add(*column);
  return transcriptScroll_;
}

// Builds the paging row from the page that was delivered, not from the page fields: after a jump
// transcriptPage_ is empty, and only the reply tells which page the anchor led to.
Gtk::Widget* ChatHistoryPanel::buildPager(Pane pane, const AgentMessageHistoryPage& page) {
  const std::string prefix = pane == Pane::user ? "chat_history_user" : "chat_history";
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->set_border_width(8);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_halign(Gtk::ALIGN_CENTER);
  auto* previous = chatHistoryPanelIconButton(prefix + "_previous_page", "go-previous-symbolic", "Previous page");
  // Disabled on page 1, so the handler never asks for page 0. The next button likewise stops at
  // the last page; with page 1 of 0 both are disabled.
  previous->set_sensitive(page.page >= 2);
  previous->signal_clicked().connect([this, pane, page = page.page] { selectPage(pane, page - 1); });
  auto* input = Gtk::make_managed<Gtk::Entry>();
  input->set_name(prefix + "_page_input");
  input->set_placeholder_text("Page");
  input->set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  input->set_alignment(0.5);
  input->set_width_chars(3);
  input->set_size_request(pane == Pane::user ? 56 : 72, -1);
  input->signal_activate().connect([this, pane, last = page.totalPages] { submitPage(pane, last); });
  (pane == Pane::user ? userInput_ : transcriptInput_) = input;
  Gtk::Label* of = plainLabel("of " + std::to_string(page.totalPages), prefix + "_page_count");
  of->get_style_context()->add_class("chat_history_muted");
  auto* go = chatHistoryPanelIconButton(prefix + "_go_to_page", "go-jump-symbolic", "Go to page");
  go->signal_clicked().connect([this, pane, last = page.totalPages] { submitPage(pane, last); });
  auto* next = chatHistoryPanelIconButton(prefix + "_next_page", "go-next-symbolic", "Next page");
  next->set_sensitive(page.page < page.totalPages);
  next->signal_clicked().connect([this, pane, page = page.page] { selectPage(pane, page + 1); });
  // The casts give the braced list a single element type. The loop cannot deduce one from a mix of
  // button, entry and label pointers.
  for (Gtk::Widget* part :
       {static_cast<Gtk::Widget*>(previous), static_cast<Gtk::Widget*>(input), static_cast<Gtk::Widget*>(of),
        static_cast<Gtk::Widget*>(go), static_cast<Gtk::Widget*>(next)}) {
    row->pack_start(*part, false, false);
  }
  column->pack_start(*row, false, false);
  const std::optional<std::string>& error = pane == Pane::user ? userPageError_ : transcriptPageError_;
  if (pane == Pane::transcript) transcriptPageErrorLabel_ = nullptr;
  if (error) {
    Gtk::Label* text = Gtk::make_managed<Gtk::Label>(*error);
    if (pane == Pane::transcript) transcriptPageErrorLabel_ = text;
    text->set_name(prefix + "_page_error");
    text->get_style_context()->add_class("chat_history_error");
    column->pack_start(*text, false, false);
  }
  return column;
}

// chatHistoryPageInput yields either a page number, which is opened, or a text, which becomes the
// pane's error. The error is drawn by rebuilding the pane from its kept reply, where buildPager
// picks it up.
void ChatHistoryPanel::submitPage(Pane pane, std::int64_t lastPage) {
  Gtk::Entry* input = pane == Pane::user ? userInput_ : transcriptInput_;
  const std::variant<std::int64_t, std::string> typed =
      chatHistoryPageInput(input ? std::string(input->get_text()) : std::string(), lastPage);
  if (const auto* page = std::get_if<std::int64_t>(&typed)) {
    selectPage(pane, *page);
    return;
  }
  (pane == Pane::user ? userPageError_ : transcriptPageError_) = std::get<std::string>(typed);
  const std::optional<AgentMessageHistoryPage>& shown = pane == Pane::user ? userReply_ : transcriptReply_;
  // Read before showPane, which discards this entry and puts a new one in its place.
  const std::string text = input ? std::string(input->get_text()) : std::string();
  if (shown) {
    showPane(pane, platform::AsyncValue<AgentMessageHistoryPage>::data(*shown));
    // The rebuilt pager keeps what was typed.
    if (Gtk::Entry* rebuilt = pane == Pane::user ? userInput_ : transcriptInput_) rebuilt->set_text(text);
  }
}

// Opens a page by number. All fields are changed before bindPane, which reads them for the
// request. Paging the index keeps the selected message, so its entry is marked again when a page
// with it is built.
void ChatHistoryPanel::selectPage(Pane pane, std::int64_t page) {
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
  if (pane == Pane::user) {
    userPage_ = page;
    userPageError_.reset();
  } else {
    transcriptPage_ = page;
    anchorMessageId_.reset();
    // With the selection gone, syncResolved places the new page at its top or end instead of
    // looking for the turn chosen earlier.
    selectedUserMessageId_.reset();
    transcriptPageError_.reset();
    // The index loses its highlight with the page.
    showSelection();
  }
  bindPane(pane);
}

void ChatHistoryPanel::jumpToTurn(const AgentMessage& message) {
  // Looked up before anything changes, as bindPane clears the anchors. It decides between gliding
  // to a turn that is already on the page and requesting the page that contains it.
  const bool built = turnAnchors_.contains(message.id);
  selectedUserMessageId_ = message.id;
  transcriptPageError_.reset();
  if (transcriptPageErrorLabel_) {
    discardChild(*transcriptPageErrorLabel_->get_parent(), *transcriptPageErrorLabel_);
    transcriptPageErrorLabel_ = nullptr;
  }
  // Cleared before the button is switched off, so that the toggle's handler finds nothing to do.
  // The layout is then applied once below, also when the button was off already.
  userIndexShown_ = false;
  if (indexToggle_->get_active()) indexToggle_->set_active(false);
  applyLayout();
  // In place: rebuilding either list would lose the position the glide starts from.
  showSelection();
  if (!built) {
    // An explicit page would compete with the anchor in the request, so it is dropped and the
    // reply tells which page holds the message.
    transcriptPage_.reset();
    anchorMessageId_ = message.id;
    bindPane(Pane::transcript);
  }
  // After the frame: in the narrow layout the transcript has only now come to the front and been laid out. A turn
  // off the page glides in when its page has arrived (syncResolved).
  platform::runAfterFrame(scope_, [this, id = message.id, built] {
    // Both anchors are looked up again after the frame, since a list may have been rebuilt in the
    // meantime. The index entry glides in either case; the transcript does so here only if the
    // turn was on the page at the time of the tap.
    if (const auto entry = indexAnchors_.find(id); entry != indexAnchors_.end()) {
      scrollTo(Pane::user, *entry->second, kEntryAlignment);
    }
    if (const auto turn = turnAnchors_.find(id); built && turn != turnAnchors_.end()) {
      scrollTo(Pane::transcript, *turn->second, kTurnAlignment);
    }
  });
}

void ChatHistoryPanel::showSelection() {
  for (const auto& [id, entry] : indexAnchors_) {
    if (selectedUserMessageId_ == id) {
      entry->get_style_context()->add_class("selected");
    } else {
      entry->get_style_context()->remove_class("selected");
    }
  }
  // The move starts from the shares shown at this moment, not from a finished state. A second tap
  // halfway through a move therefore carries on from there without a visible jump.
  highlightFrom_ = highlight_;
  highlightAnimation_.start();
}

// Computes the share of each message for this frame and passes it to the entries on the page; an
// entry missing from the result gets 0. highlight_ is kept by message id, so buildUserList can
// give the right share to entries built during a move.
void ChatHistoryPanel::stepHighlight(double progress) {
  highlight_ = chatHistoryHighlight(highlightFrom_, selectedUserMessageId_, easeOutCubic(progress));
  for (const auto& [id, entry] : indexAnchors_) {
    const auto shown = highlight_.find(id);
    entry->setHighlight(shown == highlight_.end() ? 0 : shown->second);
  }
}

void ChatHistoryPanel::syncResolved(Pane pane, const AgentMessageHistoryPage& page) {
  std::string signature = signatureOf(page);
  // The selection is part of the transcript's signature, so the same page reached for a different
  // message is placed anew. Page 2 from m21 to m40 with m25 selected gives "2:m21:m40:m25".
  if (pane == Pane::transcript) signature += ":" + selectedUserMessageId_.value_or("");
  std::optional<std::string>& last = pane == Pane::user ? lastUserSignature_ : lastTranscriptSignature_;
  if (last == signature) return;
  last = signature;
  platform::runAfterFrame(scope_, [this, pane, signature, page] {
    const std::optional<std::string>& now = pane == Pane::user ? lastUserSignature_ : lastTranscriptSignature_;
    // If another page has arrived before this frame ended, the signature has moved on and this
    // work is out of date. Only the work for the latest page may touch the field and the scroll
    // position.
    if (now != signature) return;
    Gtk::Entry* input = pane == Pane::user ? userInput_ : transcriptInput_;
    const std::string number = std::to_string(page.page);
    if (input && input->get_text() != number) {
      input->set_text(number);
      input->set_position(-1);
    }
    if (pane == Pane::transcript && selectedUserMessageId_) {
      if (const auto turn = turnAnchors_.find(*selectedUserMessageId_); turn != turnAnchors_.end()) {
        scrollTo(pane, *turn->second, kTurnAlignment);
        return;
      }
    }
    // Without a selected turn on the page, the last page opens at its end and the others at their
    // top: page 3 of 3 at the end, page 2 of 3 at the top. A single page, 1 of 1, counts as the
    // last.
    jumpTo(pane, page.page == page.totalPages);
  });
}

void ChatHistoryPanel::scrollTo(Pane pane, Gtk::Widget& target, double alignment) {
  Gtk::ScrolledWindow* scroll = pane == Pane::user ? userScroll_ : transcriptScroll_;
  if (!scroll) return;
  // Field by field: GCC 12 miscompiled a braced record with a temporary RefPtr assigned through the conditional
  // (AJumpGlidesBothListsOver260MsAndEndsWithTheMessageInPlace crashed in Adjustment::get_value).
  ScrollGlide& glide = pane == Pane::user ? userGlide_ : transcriptGlide_;
  // Stored as a plain pointer that stepScroll follows on each frame. It holds because bindPane and
  // showPane stop the glide before they discard the list the target belongs to.
  glide.target = &target;
  glide.alignment = alignment;
  (pane == Pane::user ? userEndHold_ : transcriptEndHold_).release();
  // The start is fixed once, while the destination is worked out anew on every frame. The end hold
  // is released before this, or it would pull the list back to its end whenever the content
  // changed size.
  glide.from = scroll->get_vadjustment()->get_value();
  (pane == Pane::user ? userScrollAnimation_ : transcriptScrollAnimation_).start();
}

ChatHistoryPanel::~ChatHistoryPanel() {
  // The lists' adjustments go with the children, after the holds would be.
  userEndHold_.release();
  transcriptEndHold_.release();
}

// Moves without a glide. At the end of a list it also leaves a hold behind, which keeps the end in
// view while the content is still growing, until the list is moved away from it.
void ChatHistoryPanel::jumpTo(Pane pane, bool end) {
  (pane == Pane::user ? userScrollAnimation_ : transcriptScrollAnimation_).stop();
  Gtk::ScrolledWindow* scroll = pane == Pane::user ? userScroll_ : transcriptScroll_;
  if (!scroll) return;
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroll->get_vadjustment();
  EndHold& hold = pane == Pane::user ? userEndHold_ : transcriptEndHold_;
  hold.release();
  // The highest scroll value is the content height less the viewport: 2400 px of content in a 600
  // px viewport ends at 1800.
  adjustment->set_value(end ? adjustment->get_upper() - adjustment->get_page_size() : adjustment->get_lower());
  if (!end) return;
  // The handlers take a plain pointer because a RefPtr stored in the adjustment's own signal would
  // keep the adjustment alive through itself.
  Gtk::Adjustment* raw = adjustment.get();
  // This signal reports changed bounds or page size, not a changed value, so setting the value
  // here does not call the handler again.
  hold.grown = adjustment->signal_changed().connect([raw] { raw->set_value(raw->get_upper() - raw->get_page_size()); });
  hold.moved = adjustment->signal_value_changed().connect([raw, &hold] {
    // Half a pixel of tolerance absorbs rounding. With 2400 px of content and a 600 px viewport, a
    // value of 1799.6 keeps the hold and 1799.4 releases it, so scrolling up is not undone by
    // later growth.
    if (raw->get_value() + raw->get_page_size() < raw->get_upper() - 0.5) hold.release();
  });
}

void ChatHistoryPanel::stepScroll(Pane pane, double progress) {
  Gtk::ScrolledWindow* scroll = pane == Pane::user ? userScroll_ : transcriptScroll_;
  const ScrollGlide& glide = pane == Pane::user ? userGlide_ : transcriptGlide_;
  // The list inside the viewport: its coordinates do not move with the scroll.
  auto* viewport = dynamic_cast<Gtk::Bin*>(scroll ? scroll->get_child() : nullptr);
  // A box cannot scroll by itself, so GTK puts a viewport between it and the scrolled window. The
  // list is therefore the child's child.
  Gtk::Widget* content = viewport ? viewport->get_child() : nullptr;
  int x = 0;
  int y = 0;
  if (!content || !glide.target || !glide.target->translate_coordinates(*content, 0, 0, x, y)) return;
  // Measured on every frame: a page that has just arrived is laid out only after the glide has begun.
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroll->get_vadjustment();
  const double page = adjustment->get_page_size();
  // For y = 1000, a 600 px viewport, a 100 px turn and an alignment of 0.08 this gives 1000 - 40 =
  // 960, cut to 800 if the content is 1400 px high. A target taller than the viewport makes the
  // offset negative, so the value goes past y. The inner max keeps the upper limit from falling
  // below the lower one when the content is shorter than the viewport, as std::clamp requires.
  const double to =
      std::clamp(y - glide.alignment * (page - glide.target->get_allocated_height()), adjustment->get_lower(),
                 std::max(adjustment->get_lower(), adjustment->get_upper() - page));
  adjustment->set_value(glide.from + (to - glide.from) * easeOutCubic(progress));
}

void ChatHistoryPanel::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool narrow = allocation.get_width() < kChatHistoryNarrowWidth;
  // Acts only when the width crosses the limit, not on each allocation. The layout change
  // scheduled below causes another allocation, which ends here.
  if (narrow == narrow_) return;
  narrow_ = narrow;
  // Not while GTK lays out: the switch shows and hides the panes.
  platform::runAfterFrame(scope_, [this] { applyLayout(); });
}

// Wide, it shows both panes with the divider and ignores userIndexShown_. Narrow, it shows exactly
// one pane, the index if userIndexShown_ is set and the transcript otherwise, and the toggle to
// switch between them.
void ChatHistoryPanel::applyLayout() {
  indexToggle_->set_visible(narrow_);
  indexToggle_->set_image_from_icon_name(userIndexShown_ ? "view-dual-symbolic" : "view-list-symbolic",
                                         Gtk::ICON_SIZE_BUTTON);
  nameIconControl(*indexToggle_, userIndexShown_ ? "Back to transcript" : "Jump to a message");
  userPane_->set_size_request(narrow_ ? -1 : kUserPaneWidth, -1);
  userPane_->set_visible(!narrow_ || userIndexShown_);
  divider_->set_visible(!narrow_);
  transcriptPane_->set_visible(!narrow_ || !userIndexShown_);
  if (auto* workspace = dynamic_cast<Gtk::Box*>(userPane_->get_parent())) {
    // In the narrow layout the index has the row to itself and must expand to fill it. In the wide
    // one it keeps its 300 px and the transcript takes the rest.
    gtk_box_set_child_packing(workspace->gobj(), GTK_WIDGET(userPane_->gobj()), narrow_, narrow_, 0, GTK_PACK_START);
  }
}

// Completes when the panel is closed. The container is held by reference during that time and must
// outlive the panel.
platform::Future<void> showChatHistoryPanel(Gtk::Widget& context, platform::ProviderContainer& container,
                                            ChatHistoryPanelOptions options, platform::CancellationToken opener) {
  Gtk::Overlay* overlay = detail::outermostOverlay(context);
  if (!overlay) overlay = detail::nearestOverlay(context);
  // The overlay's size is read once, at opening, and becomes the panel's minimum size. Without an
  // overlay, -1 sets no minimum.
  const int width = overlay ? overlay->get_allocated_width() : -1;
  const int height = overlay ? overlay->get_allocated_height() : -1;
  const Color themeScrim = ThemeStyleProvider::currentTheme().colorScheme.scrim;
  // A fully transparent scrim colour in the theme is replaced by black. The opacity of 0.36 is
  // applied afterwards in both cases.
  const Color scrim = themeScrim.alpha() == 0 ? kBlack : themeScrim;
  // Held until the panel is closed; the builder runs before the first suspension.
  platform::CancellationToken::Registration closing;
  OverlayDialogBuilder<bool> builder = [&container, &closing, opener, options, width,
                                        height](OverlayDialogComplete<bool> complete) {
    // Cancelling the opener ends the dialog with an empty result, the panel's own close callback
    // ends it with true. The result is dropped below, so both look the same to the caller.
    closing = opener.onCancel([complete] { complete(std::nullopt); });
    auto panel = std::make_unique<ChatHistoryPanel>(container, options, [complete] { complete(true); });
    panel->set_size_request(width, height);
    return panel;
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(overlay ? static_cast<Gtk::Widget&>(*overlay) : context, std::move(builder),
                              OverlayDialogOptions{.barrierColor = scrim.withOpacity(kScrimOpacity),
                                                   .barrierDismissible = false,
                                                   .barrierLabel = std::string("Chat history")});
  (void)co_await shown;
}

}  // namespace tessarel

/*
 * Draws one mail thread as a GTK pane and builds it anew when something it shows changes. show()
 * takes in a state, binds the layout that belongs to the thread's key and calls rebuild(), which
 * picks between spinner, empty pane and message list. Cards and rows pass clicks to the
 * controller, the compose callback or the layout; a change of the layout comes back through the
 * bound callback as another rebuild(). As the widgets are thrown away each time, expanded
 * messages, unfolded recipients and the scroll offset are kept in the layout.
 */
#include "shared/src/mailbox/widgets/email_thread_view.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>

#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/state/mailbox_controller.h"
#include "shared/src/mailbox/state/mailbox_thread_layout.h"
#include "shared/src/mailbox/widgets/email_detail_header.h"
#include "shared/src/mailbox/widgets/mailbox_dates.h"
#include "shared/src/mailbox/widgets/mailbox_glyphs.h"
#include "shared/src/mailbox/widgets/mailbox_url_launcher.h"
#include "shared/src/mailbox/widgets/mailbox_view_parts.h"
#include "shared/src/mailbox/widgets/sender_avatar.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// A body shorter than this takes its natural height and a longer one scrolls inside its card: 300
// pixels of text get 300, 900 get 520.
constexpr int kBodyMaxHeight = 520;

// What the pane draws of the state: a change elsewhere (the list, the counts, the ticks) leaves it as it is.
bool showsTheSame(const MailboxState& shown, const MailboxState& next) {
  // Both flags draw the same spinner, so they are compared as one: with the same messages, going
  // from loading the detail to loading the thread leaves the running spinner alone.
  const auto loading = [](const MailboxState& state) { return state.isLoadingDetail || state.isLoadingThread; };
  return loading(shown) == loading(next) && shown.selectedMessage == next.selectedMessage &&
         shown.threadMessages == next.threadMessages;
}

}  // namespace

// The container, controller, config and theme are kept as references, so they must outlive the
// pane. rebuild() runs here with a default state and no layout, to give the pane content before
// the first show().
EmailThreadView::EmailThreadView(platform::ProviderContainer& container, MailboxController& controller,
                                 const MailboxConfig& config, const ThemeData& theme, EmailThreadCompose onCompose,
                                 bool compact)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      controller_(controller),
      config_(config),
      theme_(theme),
      onCompose_(std::move(onCompose)),
      compact_(compact) {
  set_name("mailbox_thread_view");
  rebuild();
}

void EmailThreadView::show(const MailboxState& state) {
  // shown_ lets the first call through even when it matches the default state_. A later call that
  // changes nothing visible returns before storing, so state_ is the state last drawn, not the
  // last one received.
  if (shown_ && showsTheSame(state_, state)) return;
  shown_ = true;
  state_ = state;
  std::optional<std::string> key = MailboxThreadLayout::threadKeyOf(state_.selectedMessage);
  // Only a change of thread swaps the layout. New messages in the same thread keep it, and with it
  // the expanded cards and the scroll offset.
  if (key != threadKey_) {
    // The layout of the thread shown before goes once nothing shows it.
    platform::unbindProviders(*this);
    // Cleared before the new binding, so it does not go on pointing at the old thread's layout; it
    // stays null when the new state has no key.
    layout_ = nullptr;
    threadKey_ = std::move(key);
    if (threadKey_) {
      MailboxThreadLayout& layout = platform::bindController(
          *this, container_, mailboxThreadLayoutProvider(*threadKey_), [this](MailboxThreadLayout&) {
            // Until bindController() has returned, layout_ is null and a call of this has no
            // effect; the rebuild() at the end of show() draws the new thread.
            if (layout_) rebuild();
          });
      layout_ = &layout;
    }
  }
  rebuild();
}

// Connects a fresh scroller to the offset kept in the layout. A restoring_ above zero means that
// the offset is still to be reached; at zero the user's own scrolling is recorded.
void EmailThreadView::followScroll(Gtk::ScrolledWindow& scroller) {
  restoring_ = layout_ ? layout_->scroll() : 0;
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller.get_vadjustment();
  // The handlers hold a plain pointer, because a RefPtr captured in the adjustment's own signals
  // would keep the adjustment alive for good.
  Gtk::Adjustment* held = adjustment.get();
  // Back to where the user left it once the messages are laid out tall enough, then follow the user.
  adjustment->signal_changed().connect([this, held] {
    if (restoring_ <= 0) return;
    // The furthest offset is the content height less the visible height. To restore 600 with 500
    // of content and 300 visible, it goes to 200 and keeps waiting; once the content is 1,000
    // tall, 700 is reachable, so it goes to 600 and stops.
    const double reachable = held->get_upper() - held->get_page_size();
    held->set_value(std::min(restoring_, reachable));
    if (reachable >= restoring_) restoring_ = 0;
  });
  adjustment->signal_value_changed().connect([this, held] {
    // set_value() above fires this too. While restoring_ is positive nothing is recorded, or the
    // 200 of a half laid out list would replace the 600 the user left.
    if (restoring_ <= 0 && layout_) layout_->rememberScroll(held->get_value());
  });
}

// Each branch ends in show_all_children(), since GTK 3 widgets start hidden and the children are
// all new.
void EmailThreadView::rebuild() {
  discardChildren(*this);
  const ColorScheme& colors = theme_.colorScheme;
  if (state_.isLoadingDetail || state_.isLoadingThread) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("mailbox_thread_spinner");
    spinner->start();
    pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
    show_all_children();
    return;
  }
  // A selected message without thread messages counts as empty too, which also guarantees that
  // back() below has an element.
  if (!state_.selectedMessage || state_.threadMessages.empty()) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    empty->set_name("mailbox_thread_empty");
    empty->set_valign(Gtk::ALIGN_CENTER);
    empty->pack_start(*makeLineIcon(kMailboxUnreadGlyph, 48, colors.onSurfaceVariant), Gtk::PACK_SHRINK);
    TextStyle title = theme_.textTheme.titleMedium;
    title.fontWeight = 600;
    auto* heading = makeMailboxLabel("Open a message", title, colors.onSurface, false);
    heading->set_xalign(0.5);
    empty->pack_start(*heading, Gtk::PACK_SHRINK);
    auto* detail =
        makeMailboxLabel("Select a message to read it here.", theme_.textTheme.bodyMedium, colors.onSurfaceVariant);
    detail->set_xalign(0.5);
    empty->pack_start(*detail, Gtk::PACK_SHRINK);
    pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
    show_all_children();
    return;
  }

  // The last message of the list counts as the latest; it supplies the subject, the reply target
  // and the card that cannot be collapsed. Being a copy, it stays valid in the Reply handler after
  // state_ is replaced.
  const MailboxMessage latest = state_.threadMessages.back();
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(12);
  header->set_margin_end(12);
  header->set_margin_top(10);
  header->set_margin_bottom(10);
  if (compact_) {
    auto* back = makeIconButton(*makeLineIcon(U'\uE048', 18, colors.onSurface), "Back");
    back->set_name("mailbox_thread_back");
    back->signal_clicked().connect([this] { controller_.closeThread(); });
    header->pack_start(*back, Gtk::PACK_SHRINK);
  }
  TextStyle subjectStyle = theme_.textTheme.titleMedium;
  subjectStyle.fontWeight = 700;
  auto* subject = makeMailboxLabel(trimText(latest.subject).empty() ? "(No subject)" : latest.subject, subjectStyle,
                                   colors.onSurface);
  subject->set_name("mailbox_thread_subject");
  header->pack_start(*subject, Gtk::PACK_EXPAND_WIDGET);
  if (state_.threadMessages.size() > 1) {
    auto* count = makeMailboxLabel(std::to_string(state_.threadMessages.size()), theme_.textTheme.bodyMedium,
                                   colors.onSurfaceVariant, false);
    count->set_name("mailbox_thread_count");
    header->pack_end(*count, Gtk::PACK_SHRINK);
  }
  pack_start(*header, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  auto* messages = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  messages->set_margin_start(12);
  messages->set_margin_end(12);
  messages->set_margin_top(12);
  messages->set_margin_bottom(12);
  for (const MailboxMessage& message : state_.threadMessages) {
    // Without a layout each message becomes a row. The id test below leaves the latest card
    // without a Collapse button.
    if (layout_ && layout_->isExpanded(state_, message.messageId)) {
      messages->pack_start(*makeExpanded(message, message.messageId != latest.messageId), Gtk::PACK_SHRINK);
    } else {
      messages->pack_start(*makeCollapsed(message), Gtk::PACK_SHRINK);
    }
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("mailbox_thread_messages");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*messages);
  followScroll(*scroller);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->set_margin_start(12);
  bar->set_margin_end(12);
  bar->set_margin_top(8);
  bar->set_margin_bottom(8);
  auto* replyTo = makeMailboxLabel("Reply to " + mailboxSenderDisplay(latest), theme_.textTheme.bodyMedium,
                                   colors.onSurfaceVariant);
  replyTo->set_name("mailbox_reply_bar_text");
  bar->pack_start(*replyTo, Gtk::PACK_EXPAND_WIDGET);
  auto* reply = Gtk::make_managed<Gtk::Button>("Reply");
  reply->set_name("thread_reply_open");
  reply->get_style_context()->add_class("suggested-action");
  reply->signal_clicked().connect([this, latest] {
    if (onCompose_) onCompose_(latest, false);
  });
  bar->pack_end(*reply, Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);
  show_all_children();
}

// message refers into state_.threadMessages, which show() overwrites before rebuild() drops the
// old widgets, so the handlers below capture copies of the message or its id and not the
// reference.
Gtk::Widget* EmailThreadView::makeExpanded(const MailboxMessage& message, bool canCollapse) {
  const ColorScheme& colors = theme_.colorScheme;
  std::vector<Gtk::Widget*> extra;
  if (!message.htmlUrl.empty()) {
    const bool preview = static_cast<bool>(config_.onPreviewHtml);
    auto* html = Gtk::make_managed<Gtk::Button>(preview ? "Preview HTML" : "Open HTML");
    html->set_name("thread_html_" + message.messageId);
    html->signal_clicked().connect([this, message, preview] {
      if (preview) {
        platform::spawn(scope_, config_.onPreviewHtml(*this, message));
      } else {
        platform::spawn(scope_, openMailboxUrlExternally(message.htmlUrl));
      }
    });
    extra.push_back(html);
  }
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  card->set_name("thread_expanded_" + message.messageId);
  card->set_margin_start(12);
  card->set_margin_end(12);
  card->set_margin_top(12);
  card->set_margin_bottom(8);
  // The fold is read from the layout here and written back on each toggle, so the next rebuild()
  // finds it; without a layout the recipients start folded.
  MailboxRecipientsFold fold{.unfolded = layout_ && layout_->recipientsUnfolded(message.messageId),
                             .onToggled = [this, id = message.messageId](bool unfolded) {
                               if (layout_) layout_->setRecipientsUnfolded(id, unfolded);
                             }};
  card->pack_start(
      *Gtk::make_managed<EmailDetailHeader>(
          message, config_, theme_, std::move(extra),
          [this](const std::string& url) { platform::spawn(scope_, openMailboxUrlExternally(url)); }, std::move(fold)),
      Gtk::PACK_SHRINK);
  const bool hasBody = !trimText(message.textBody).empty();
  auto* body = Gtk::make_managed<Gtk::Label>();
  body->set_name("thread_body_" + message.messageId);
  // set_markup() parses its text, so the body is escaped first; a bare & or < from the mail would
  // otherwise break the markup. A body of blanks gets the placeholder in the muted colour.
  body->set_markup(
      markupSpan(Glib::Markup::escape_text(hasBody ? message.textBody : "No plain-text body was included."),
                 {.color = hasBody ? colors.onSurface : colors.onSurfaceVariant, .lineHeight = 1.45}));
  body->set_selectable(true);
  body->set_line_wrap(true);
  // Breaks inside a word when the word alone is wider than the line. The horizontal policy is
  // NEVER, so a long URL would otherwise force the pane to its own width.
  body->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  body->set_xalign(0);
  body->set_yalign(0);
  auto* bodyScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  bodyScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  bodyScroll->set_propagate_natural_height(true);
  bodyScroll->set_max_content_height(kBodyMaxHeight);
  bodyScroll->add(*body);
  card->pack_start(*bodyScroll, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  const auto textButton = [actions](const std::string& caption, const std::string& name, std::function<void()> run) {
    auto* button = Gtk::make_managed<Gtk::Button>(caption);
    button->set_relief(Gtk::RELIEF_NONE);
    button->set_name(name);
    button->signal_clicked().connect(std::move(run));
    actions->pack_start(*button, Gtk::PACK_SHRINK);
  };
  textButton("Reply", "thread_reply_" + message.messageId, [this, message] {
    if (onCompose_) onCompose_(message, false);
  });
  textButton("Forward", "thread_forward_" + message.messageId, [this, message] {
    if (onCompose_) onCompose_(message, true);
  });
  // pack_end() fills from the right edge inwards, so trash is outermost, then Collapse if there is
  // one, then the star.
  auto* trash = makeIconButton(*makeLineIcon(kMailboxTrashGlyph, 18, colors.error), "Move to trash");
  trash->set_name("thread_trash_" + message.messageId);
  trash->signal_clicked().connect([this, message] { controller_.trash(message, config_); });
  actions->pack_end(*trash, Gtk::PACK_SHRINK);
  if (canCollapse) {
    auto* collapse = makeIconButton(*makeLineIcon(U'\uE070', 18, colors.onSurfaceVariant), "Collapse");
    collapse->set_name("thread_collapse_" + message.messageId);
    collapse->signal_clicked().connect([this, id = message.messageId] {
      if (layout_) layout_->collapse(id);
    });
    actions->pack_end(*collapse, Gtk::PACK_SHRINK);
  }
  auto* starGlyph = Gtk::make_managed<Gtk::Label>();
  starGlyph->set_markup(styledText(message.isStarred ? "\u2605" : "\u2606", TextStyle{.fontSize = 18},
                                   message.isStarred ? colors.tertiary : colors.onSurfaceVariant));
  auto* star = makeIconButton(*starGlyph, message.isStarred ? "Remove star" : "Add star");
  star->set_name("thread_star_" + message.messageId);
  star->signal_clicked().connect([this, message] { controller_.toggleStar(message); });
  actions->pack_end(*star, Gtk::PACK_SHRINK);
  card->pack_start(*actions, Gtk::PACK_SHRINK);

  auto* frame = Gtk::make_managed<Gtk::Frame>();
  frame->add(*card);
  return frame;
}

Gtk::Widget* EmailThreadView::makeCollapsed(const MailboxMessage& message) {
  const ColorScheme& colors = theme_.colorScheme;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_margin_start(12);
  row->set_margin_end(12);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  row->pack_start(*Gtk::make_managed<SenderAvatar>(message.fromName, message.fromAddress, 32), Gtk::PACK_SHRINK);
  TextStyle senderStyle = theme_.textTheme.bodyMedium;
  senderStyle.fontWeight = message.isUnread() ? 700 : 600;
  // Sender and snippet share one label, so the ellipsis cuts the snippet before the name, while
  // the date keeps its own label at the right.
  std::string markup = styledText(mailboxSenderDisplay(message), senderStyle, colors.onSurface);
  if (const std::string_view snippet = trimText(message.snippet); !snippet.empty()) {
    markup += styledText("  " + std::string(snippet), theme_.textTheme.bodyMedium, colors.onSurfaceVariant);
  }
  auto* line = Gtk::make_managed<Gtk::Label>();
  line->set_markup(markup);
  line->set_xalign(0);
  line->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*line, Gtk::PACK_EXPAND_WIDGET);
  row->pack_end(*makeMailboxLabel(formatMailboxListDate(message.receivedAt), theme_.textTheme.bodySmall,
                                  colors.onSurfaceVariant, false),
                Gtk::PACK_SHRINK);
  // A Gtk::Box has no window of its own to receive button events, so the row sits in an EventBox.
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  box->set_name("thread_collapsed_" + message.messageId);
  box->add(*row);
  box->signal_button_release_event().connect(
      [this, id = message.messageId](GdkEventButton* event) {
        // Other buttons are passed on by returning false; the left one is used up here. expand()
        // changes the layout, whose bound callback redraws the pane with this message as a card.
        // The false that ends connect() runs this handler ahead of the widget's default one.
        if (event->button != 1) return false;
        if (layout_) layout_->expand(id);
        return true;
      },
      false);
  auto* frame = Gtk::make_managed<Gtk::Frame>();
  frame->add(*box);
  return frame;
}

}  // namespace tessarel

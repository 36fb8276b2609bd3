/*
 * Shows an issue's comments above a composer and keeps both in step with state held outside the
 * widget. The list is rebuilt from commentProvider whenever its state arrives, while the composer
 * mirrors the draft and the sending flag of the bound controller. Typing, sending and deleting go
 * to that controller, and the results come back through the two bindings, so the handlers here do
 * not edit the list themselves. The controller pointer is set in the constructor's body, and code
 * that runs before that must not use it. Asynchronous work is spawned in the widget's own scope.
 */
#include "hub/widgets/comment_thread.h"

#include <gtkmm/label.h>

#include <utility>
#include <vector>

#include "hub/providers/comment_notifier.h"
#include "hub/providers/issue_thread_controllers.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/utils/comment_rules.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/section_label_text.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/message.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Comments = CommentNotifier::Comments;

// Selects a label's colour, size and weight, and whether its text wraps: body wraps, the other
// roles stay on one line.
enum class CommentTextRole { author, age, body, muted, error };

Gtk::Label* commentLabel(const std::string& text, CommentTextRole role, const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (!name.empty()) label->set_name(name);
  label->set_xalign(0);
  if (role == CommentTextRole::body) {
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  }
  // The callback outlives this call, so it keeps copies of the text and the role and builds the
  // whole markup again from them for the theme it is given.
  tessarel::followScreenTheme(*label, [label, text, role](const tessarel::ThemeData& theme) {
    const auto& colors = theme.colorScheme;
    tessarel::SpanStyle style{.color = colors.onSurface, .points = pointsOf(13)};
    if (role == CommentTextRole::author) style.weight = 600;
    if (role == CommentTextRole::age || role == CommentTextRole::muted) {
      style.color = colors.onSurfaceVariant;
      style.points = pointsOf(12);
    }
    if (role == CommentTextRole::error) style.color = colors.error;
    const std::string markup = tessarel::textSpan(text, style);
    // The italic tags go around the finished span, so they are markup and not part of the text
    // handed to textSpan.
    label->set_markup(role == CommentTextRole::muted ? "<i>" + markup + "</i>" : markup);
  });
  return label;
}

Gtk::Widget* commentAvatar(const std::string& author) {
  // Glib::ustring counts characters, not bytes, so an author "élan" gives "É" although that letter
  // takes two bytes in UTF-8. An empty author gives an empty initial and a plain disc.
  const Glib::ustring initial = Glib::ustring(author).substr(0, 1).uppercase();
  auto* avatar = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  avatar->set_size_request(28, 28);
  avatar->set_valign(Gtk::ALIGN_START);
  avatar->set_halign(Gtk::ALIGN_START);
  auto* letter = Gtk::make_managed<Gtk::Label>();
  // Centred by size alone: an expanding letter would make the whole tile row share its width with the avatar.
  letter->set_halign(Gtk::ALIGN_CENTER);
  letter->set_valign(Gtk::ALIGN_CENTER);
  avatar->pack_start(*letter, true, true);
  tessarel::followScreenTheme(*avatar, [avatar, letter, initial](const tessarel::ThemeData& theme) {
    // The radius is half of the 28 pixel side, which makes the square a circle; change the two
    // together.
    avatar->setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.primaryContainer, .radius = 14});
    letter->set_markup(tessarel::textSpan(
        initial, {.color = theme.colorScheme.onPrimaryContainer, .points = pointsOf(12), .weight = 600}));
  });
  return avatar;
}

}  // namespace

// The field's callbacks go through controller_, which is still null while the members are
// initialised. They are safe to install here because they run on user input, which comes after the
// bind in the body.
CommentThread::CommentThread(platform::ProviderContainer& container, std::string issueId)
    : tessarel::DecoratedBox(tessarel::BoxDecoration{}),
      container_(container),
      issueId_(std::move(issueId)),
      field_(
          "comment_composer", 1, 3, [this](std::string text) { controller_->type(std::move(text)); },
          [this] { send(); }) {
  set_name("comment_thread");
  tessarel::followScreenTheme(
      *this, [this](const tessarel::ThemeData& theme) { setDecoration(tessarel::ContentCard::decorationFor(theme)); });
  column_.set_border_width(16);
  column_.pack_start(*Gtk::make_managed<SectionHeadingText>("Comments", "comment_thread_heading"), false, false);
  list_.set_name("comment_thread_list");
  column_.pack_start(list_, false, false);
  field_.setHint("Write a comment...");
  composer_.pack_start(field_, true, true);
  send_.set_name("comment_send");
  send_.set_relief(Gtk::RELIEF_NONE);
  tessarel::nameIconControl(send_, "Send");
  auto* sendContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  Gtk::Label* icon = tessarel::makeMaterialIcon("send", 18);
  tessarel::hideIconGlyph(*icon);
  sendContent->pack_start(*icon, false, false);
  spinner_.set_name("comment_send_spinner");
  spinner_.set_size_request(16, 16);
  // Keeps the show_all at the end of the constructor from revealing the spinner; showSending alone
  // decides when it is visible.
  spinner_.set_no_show_all(true);
  sendContent->pack_start(spinner_, false, false);
  send_.add(*sendContent);
  send_.signal_clicked().connect([this] { send(); });
  composer_.pack_start(send_, false, false);
  column_.pack_start(composer_, false, false);
  pack_start(column_, true, true);
  // The button's content is in place before this bind because showSending walks it. A show that
  // arrives during the call finds controller_ null and skips showSending, which reads through that
  // pointer.
  controller_ = &platform::bindController(*this, container_, commentThreadControllerProvider(issueId_),
                                          [this](CommentThreadController& thread) {
                                            // Notices are taken from the controller as they are
                                            // shown, and this happens even during the first show.
                                            for (const ControllerNotice& notice : thread.takeNotices()) {
                                              showErrorToast(*this, notice.text);
                                            }
                                            // The first show is the constructor's.
                                            if (controller_) showSending();
                                          });
  platform::bindProvider(
      list_, container_, commentProvider(issueId_), [this](const platform::AsyncValue<Comments>& state) {
        // The list is rebuilt from nothing for each state, so the placeholder, the error or the
        // old tiles have to go first.
        tessarel::discardChildren(list_);
        // A cancelled load is not reported as a failure: without a value it falls through to the
        // spinner, and with one the comments are shown. Any other error replaces the list, even if
        // the state also carries a value.
        if (state.hasError() && !state.error()->isCancellation()) {
          list_.pack_start(*commentLabel("Failed to load comments", CommentTextRole::error, "comment_thread_error"),
                           false, false);
        } else if (!state.hasValue()) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->set_name("comment_thread_loading");
          spinner->set_size_request(18, 18);
          spinner->set_halign(Gtk::ALIGN_CENTER);
          spinner->start();
          list_.pack_start(*spinner, false, false);
        } else if (state.value()->empty()) {
          list_.pack_start(*commentLabel("No comments yet", CommentTextRole::muted, "comment_thread_empty"), false,
                           false);
        } else {
          for (const auto& comment : *state.value()) {
            if (comment) list_.pack_start(*makeTile(comment), false, false);
          }
        }
        list_.show_all();
      });
  show_all();
  // Has to follow show_all, which makes the send icon visible again. The controller outlives the
  // view, so a thread opened while a send is still running must start with the spinner and the
  // held draft.
  showSending();
}

CommentThread::~CommentThread() = default;

// Builds one row: avatar, then a header with author, age and delete button above the text. The
// tile is managed and belongs to the list it is packed into. A comment without an id gets widget
// names with an empty suffix, such as "comment_tile_".
Gtk::Widget* CommentThread::makeTile(const std::shared_ptr<tessarel::Message>& comment) {
  const std::string id = comment->id.value_or("");
  const std::string author = commentAuthorName(*comment);
  // The clock gives milliseconds and the date wants microseconds: 1,500 ms becomes 1,500,000. The
  // age is worked out once per build of the tile.
  const tessarel::DateTime now =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
  auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  tile->set_name("comment_tile_" + id);
  tile->pack_start(*commentAvatar(author), false, false);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*commentLabel(author, CommentTextRole::author, "comment_author_" + id), false, false);
  header->pack_start(*commentLabel(commentAge(comment->createdAt, now), CommentTextRole::age, "comment_age_" + id),
                     false, false);
  auto* cross = Gtk::make_managed<Gtk::Label>();
  tessarel::followScreenTheme(*cross, [cross](const tessarel::ThemeData& theme) {
    cross->set_markup(tessarel::materialIconMarkup("close", 14, theme.colorScheme.onSurfaceVariant));
  });
  Gtk::Button* remove = tessarel::makeIconButton(*cross, "Delete comment");
  remove->set_name("comment_delete_" + id);
  // The handler shares ownership of the message, so it stays valid for the removal even after the
  // provider has replaced its list.
  remove->signal_clicked().connect([this, comment] { platform::spawn(scope_, controller_->remove(comment)); });
  // Packed from the end, so the cross sits at the far edge while author and age stay together at
  // the start.
  header->pack_end(*remove, false, false);
  body->pack_start(*header, false, false);
  body->pack_start(*commentLabel(comment->content, CommentTextRole::body, "comment_content_" + id), false, false);
  tile->pack_start(*body, true, true);
  return tile;
}

// Brings the composer in line with the controller. It can be called at any time after the bind,
// since it sets both the idle and the sending look in full.
void CommentThread::showSending() {
  // A show caused by typing finds field and draft equal and leaves the field alone. They differ
  // when the controller changed the draft itself, for example by emptying it after a send.
  if (field_.text() != controller_->draft()) field_.setText(controller_->draft());
  const bool sending = controller_->sending();
  send_.set_sensitive(!sending);
  // The cast relies on the constructor having put a Gtk::Box into the button; another kind of
  // child would make it null. The spinner is skipped because it is shown in the opposite state to
  // its siblings.
  for (Gtk::Widget* child : dynamic_cast<Gtk::Box*>(send_.get_child())->get_children()) {
    if (child != &spinner_) child->set_visible(!sending);
  }
  spinner_.set_visible(sending);
  if (sending) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
}

// Shared by the button and the field's submit callback, so both take the same path; the outcome
// arrives through showSending and the notices.
void CommentThread::send() { platform::spawn(scope_, controller_->send()); }

}  // namespace cadix

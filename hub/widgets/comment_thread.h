#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/spinner.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/text_area.h"

namespace tessarel {
class Message;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class CommentThreadController;

// `CommentThread`: the comments of one issue in a card ("comment_thread"): the heading "Comments", then the list as
// commentProvider holds it (a spinner "comment_thread_loading", "Failed to load comments", "No comments yet"
// ("comment_thread_empty"), or one tile per comment, "comment_tile_" + id, with the author, the age and a delete
// cross "comment_delete_" + id), then the composer: the field "comment_composer" ("Write a comment...", one to three
// lines, scrolling beyond) and "Send" ("comment_send"), a spinner while sending. Enter starts a new line and
// Ctrl+Enter sends as the button does; a success clears the
// field (unless more was typed meanwhile), a failure keeps it and shows the error toast. What is typed and sent is the
// issue's CommentThreadController, which the view binds. Main loop only; `container` outlives this.
class CommentThread : public tessarel::DecoratedBox {
 public:
  CommentThread(tessarel::platform::ProviderContainer& container, std::string issueId);
  ~CommentThread() override;

 private:
  void showSending();
  void send();
  Gtk::Widget* makeTile(const std::shared_ptr<tessarel::Message>& comment);

  tessarel::platform::ProviderContainer& container_;
  std::string issueId_;
  // The issue's, in the container; it outlives the view.
  CommentThreadController* controller_ = nullptr;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box composer_{Gtk::ORIENTATION_HORIZONTAL, 8};
  // What is typed goes to the controller; a fill of the field is not typing.
  tessarel::TextArea field_;
  Gtk::Button send_;
  Gtk::Spinner spinner_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glibmm/refptr.h>
#include <gtkmm/textbuffer.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

class LineItem;

namespace platform {
class ProviderContainer;
}

// One todo to read and work on ("assessment_todo_dialog"): its chips, why it matters, the recommended action, its
// prerequisites, files and messages, and while it is editable (not read-only, the todo open) "Attach file", the
// message field and "Start" / "Mark done". It reads the todo from the assessment's todo state on every change and
// keeps the last one it saw when the todo leaves the list. One action runs at a time; each ends in a toast. Work
// still running when it closes touches nothing. Main loop only; `container` outlives it.
class AssessmentTodoDialog : public DecoratedBox {
 public:
  AssessmentTodoDialog(platform::ProviderContainer& container, std::string assessmentId, std::string todoId,
                       bool readOnly, std::function<void()> close);
  ~AssessmentTodoDialog() override;

  void setStatus(ProcessingStatus status);
  void sendMessage();
  void upload();
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] Glib::RefPtr<Gtk::TextBuffer> messageBuffer() const { return message_; }

 private:
  using Action = std::function<platform::Future<void>()>;

  void scheduleRebuild();
  void rebuild();
  void run(Action action, std::string successMessage);
  [[nodiscard]] bool editable() const;

  [[nodiscard]] static platform::Future<void> running(AssessmentTodoDialog* self, platform::CancellationToken token,
                                                      Action action, std::string successMessage);
  [[nodiscard]] static platform::Future<void> statusCall(AssessmentTodoDialog* self, platform::CancellationToken token,
                                                         std::shared_ptr<LineItem> todo, ProcessingStatus status);
  [[nodiscard]] static platform::Future<void> messageCall(AssessmentTodoDialog* self, platform::CancellationToken token,
                                                          std::shared_ptr<LineItem> todo, std::string text);
  [[nodiscard]] static platform::Future<void> picking(AssessmentTodoDialog* self, platform::CancellationToken token,
                                                      std::shared_ptr<LineItem> todo);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::string todoId_;
  bool readOnly_;
  std::function<void()> close_;
  platform::CancellationScope scope_;
  Glib::RefPtr<Gtk::TextBuffer> message_;
  std::shared_ptr<LineItem> lastSeen_;
  bool busy_ = false;
  bool rebuildPending_ = false;
};

// Shows the dialog over the window of `context`, at most 760 by 780 with margins of 40 by 32 (12 by 16 on windows
// narrower than 700); completes when it closes.
[[nodiscard]] platform::Future<void> showAssessmentTodoDialog(Gtk::Widget& context,
                                                              platform::ProviderContainer& container,
                                                              std::string assessmentId, std::string todoId,
                                                              bool readOnly);

}  // namespace tessarel

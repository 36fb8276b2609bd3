#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/msg_preview.h"

namespace tessarel {

class AssessmentFile;
struct ThemeData;

// An e-mail message file of an assessment as the backend read it: the header card (subject, From, To, CC, Date),
// the body (plain text, or markdown when the backend says so) and the attachment list, under the toolbar (badge
// "MSG"). The file's bytes are never downloaded. A failure shows "Failed to load email preview: ..." with "Retry";
// a new file id reloads; a load for a file no longer shown is dropped. Main loop only.
//
// Widget names: "msg_file_viewer", "msg_file_viewer_loading", "msg_file_viewer_error_text", "msg_file_viewer_retry",
// "msg_file_viewer_preview", "msg_file_viewer_subject", "msg_file_viewer_body", "msg_file_viewer_attachments".
class MsgFileViewer : public Gtk::Box {
 public:
  // Answers the preview of a file of an assessment; by default readMsgPreview.
  using PreviewLoader = std::function<platform::Future<MsgPreview>(std::string assessmentId, std::string fileId)>;

  MsgFileViewer(std::string assessmentId, std::shared_ptr<AssessmentFile> file, PreviewLoader loader = {});

  void update(std::string assessmentId, std::shared_ptr<AssessmentFile> file);
  [[nodiscard]] bool loading() const { return loading_; }

 private:
  void load();
  static platform::Future<void> run(MsgFileViewer* self, platform::CancellationToken token, std::string assessmentId,
                                    std::string fileId, std::uint64_t generation);
  void showPreview(const MsgPreview& preview);

  std::string assessmentId_;
  std::shared_ptr<AssessmentFile> file_;
  PreviewLoader loader_;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack content_;
  Gtk::Box loadingBox_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Spinner spinner_;
  Gtk::Box error_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label errorIcon_;
  Gtk::Label errorText_;
  Gtk::Button retry_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box previewSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label empty_{"No preview available"};
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

// The strip that heads every file viewer: the kind's icon (a tap copies the file's id and says so in a toast), the
// title cut with an ellipsis, the upper-cased badge and the viewer's actions. Main loop only.
//
// Widget names: "file_viewer_toolbar", "file_viewer_toolbar_icon", "file_viewer_toolbar_title",
// "file_viewer_toolbar_badge".
class FileViewerToolbar : public Gtk::Box {
 public:
  struct Fields {
    std::string fileUid;
    std::optional<std::string> title;
    std::string fallbackTitle;
    SupportedFileType fileType = SupportedFileType::unsupported;
    std::optional<std::string> badge;
  };

  // `actions` are managed widgets appended at the right end, in their order.
  explicit FileViewerToolbar(Fields fields, std::vector<Gtk::Widget*> actions = {});

  [[nodiscard]] const Fields& fields() const { return fields_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  static platform::Future<void> copy(FileViewerToolbar* self, platform::CancellationToken owner, std::string id);

  Fields fields_;
  Gtk::EventBox iconBox_;
  Gtk::Label icon_;
  Gtk::Label title_;
  DecoratedBox badgeBox_;
  Gtk::Label badge_;
  Color surface_;
  Color divider_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

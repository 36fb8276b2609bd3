#pragma once

#include <gtkmm/box.h>

#include <functional>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/files/files_callbacks.h"
#include "shared/src/widgets/files/state/files_entry.h"

namespace tessarel {

struct ThemeData;

// The right-hand details of the focused entry: kind, size, date, description, summary and the actions the host
// allows. Stateless; the browser gives it 320 of width and drops it when the focus goes. Named
// "files_details_panel"; parts "files_details_name", "files_details_path", "files_details_type",
// "files_details_size", "files_details_date", "files_details_description", "files_details_summary",
// "files_details_close" and the buttons "files_details_open", "_share", "_reindex", "_delete".
class FilesDetailsPanel : public Gtk::Box {
 public:
  static constexpr int kWidth = 320;

  FilesDetailsPanel(const ThemeData& theme, FilesEntry entry, const FilesCapabilities& capabilities,
                    const FilesCallbacks& callbacks, std::function<void()> onClose);

 private:
  FilesEntry entry_;
  // Owns the reindex the host runs; it ends with the panel.
  platform::CancellationScope scope_;
};

}  // namespace tessarel

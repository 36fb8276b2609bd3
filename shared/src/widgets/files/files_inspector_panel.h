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
// "files_inspector_panel"; parts "files_inspector_name", "files_inspector_path", "files_inspector_type",
// "files_inspector_size", "files_inspector_date", "files_inspector_description", "files_inspector_summary",
// "files_inspector_close" and the buttons "files_inspector_open", "_share", "_reindex", "_delete".
class FilesInspectorPanel : public Gtk::Box {
 public:
  static constexpr int kWidth = 320;

  FilesInspectorPanel(const ThemeData& theme, FilesEntry entry, const FilesCapabilities& capabilities,
                      const FilesCallbacks& callbacks, std::function<void()> onClose);

 private:
  FilesEntry entry_;
  // Owns the reindex the host runs; it ends with the panel.
  platform::CancellationScope scope_;
};

}  // namespace tessarel

/*
 * Fills in the shared confirmation dialog for deleting a file and returns its answer as a future.
 */
#include "app/screens/assessments/tender/widgets/documents/document_panel_parts.h"

#include <utility>

#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

// The strings are taken by value and moved on; an empty `warning` is handed over unchanged.
platform::Future<bool> confirmFileDeletion(Gtk::Widget& context, std::string message, std::string name,
                                           std::string warning) {
  ConfirmOptions options;
  options.title = "Delete File";
  options.message = std::move(message);
  options.warning = std::move(warning);
  options.confirmLabel = "Delete";
  options.filledConfirm = true;
  options.name = std::move(name);
  return confirm(context, std::move(options));
}

}  // namespace tessarel

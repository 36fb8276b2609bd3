/*
 * Assembles the shared failure layout from widgets that the calling viewer owns, stacking icon,
 * text and retry button in its box. It keeps no state, and the references in the parts must stay
 * valid for as long as the box shows them.
 */
#include "app/screens/assessments/tender/widgets/viewers/file_viewer_error_state.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "shared/src/widgets/material_icon.h"

namespace tessarel {

void buildFileViewerErrorState(FileViewerErrorStateParts parts, const std::string& namePrefix, bool wrapText,
                               std::function<void()> onRetry) {
  parts.box.set_valign(Gtk::ALIGN_CENTER);
  parts.text.set_name(namePrefix + "_error_text");
  if (wrapText) {
    parts.text.set_line_wrap(true);
    parts.text.set_justify(Gtk::JUSTIFY_CENTER);
  }
  parts.retry.set_name(namePrefix + "_retry");
  auto* retryContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  retryContent->pack_start(*makeMaterialIcon("refresh", 18), Gtk::PACK_SHRINK);
  retryContent->pack_start(*Gtk::make_managed<Gtk::Label>("Retry"), Gtk::PACK_SHRINK);
  // A Gtk::Button holds a single child, so this function is to be called once per set of parts.
  parts.retry.add(*retryContent);
  parts.retry.set_halign(Gtk::ALIGN_CENTER);
  // The button keeps the callback, so whatever it captures has to live as long as the button does.
  parts.retry.signal_clicked().connect(std::move(onRetry));
  parts.box.pack_start(parts.icon, Gtk::PACK_SHRINK);
  parts.box.pack_start(parts.text, Gtk::PACK_SHRINK);
  parts.box.pack_start(parts.retry, Gtk::PACK_SHRINK);
}

}  // namespace tessarel

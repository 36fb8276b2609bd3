/*
 * Builds the badge entirely at construction, as a decorated box around one glyph label.
 */
#include "shared/src/widgets/files/file_icon_badge.h"

#include <gtkmm/label.h>

#include "shared/src/widgets/line_icon.h"

namespace tessarel {

// Size 41 gives radius 10.25 but glyph size 20.
FileIconBadge::FileIconBadge(char32_t icon, Color color, int size)
    : DecoratedBox(BoxDecoration{.color = color.withOpacity(0.1), .radius = BorderRadius::circular(size / 4.0)}),
      glyph_(makeLineIcon(icon, size / 2, color)) {
  // Only a minimum, so the centring below stops a larger allocation stretching the square.
  set_size_request(size, size);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  glyph_->set_halign(Gtk::ALIGN_CENTER);
  glyph_->set_valign(Gtk::ALIGN_CENTER);
  pack_start(*glyph_, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace tessarel

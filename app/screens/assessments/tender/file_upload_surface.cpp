#include "app/screens/assessments/tender/file_upload_surface.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/widgets/layouts/assessment_view_parts.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

FileUploadSurface::FileUploadSurface(FileUploadSurfaceOptions options) : options_(std::move(options)) {
  set_name("file_upload_surface");
  set_sensitive(enabled());
  set_visible_window(false);
  add_events(Gdk::BUTTON_RELEASE_MASK);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* face = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerLow,
                                                             .border = BoxBorder{theme.colorScheme.outlineVariant, 1},
                                                             .radius = AppShape::mdBorder});
  face->set_name("file_upload_surface_face");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->property_margin() = 24;
  column->set_halign(Gtk::ALIGN_CENTER);
  column->pack_start(*makeColoredIcon("cloud_upload", 40, theme.colorScheme.primary), false, false);
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 600;
  column->pack_start(
      *makeStyledLabel(options_.title, titleStyle, theme.colorScheme.onSurface, "file_upload_surface_title"), false,
      false);
  if (!options_.message.empty()) {
    Gtk::Label* message = makeStyledLabel(options_.message, theme.textTheme.bodyMedium,
                                          theme.colorScheme.onSurfaceVariant, "file_upload_surface_message");
    message->set_line_wrap(true);
    message->set_justify(Gtk::JUSTIFY_CENTER);
    column->pack_start(*message, false, false);
  }
  if (!options_.buttonLabel.empty()) {
    auto* button = Gtk::make_managed<Gtk::Button>(options_.buttonLabel);
    button->set_name("file_upload_surface_button");
    button->set_halign(Gtk::ALIGN_CENTER);
    button->get_style_context()->add_class("suggested-action");
    button->signal_clicked().connect([this] {
      if (options_.onUpload) options_.onUpload();
    });
    column->pack_start(*button, false, false);
  }
  column->pack_start(*makeStyledLabel(options_.hint, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                                      "file_upload_surface_hint"),
                     false, false);
  column->pack_start(*makeStyledLabel(options_.caption, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                      "file_upload_surface_caption"),
                     false, false);
  face->add(*column);
  add(*face);
}

void FileUploadSurface::setDragging(bool dragging) {
  if (dragging && !(enabled() && options_.onDrop)) return;
  dragging_ = dragging;
  set_state_flags(dragging ? Gtk::STATE_FLAG_PRELIGHT : Gtk::STATE_FLAG_NORMAL, true);
}

void FileUploadSurface::handleDroppedFiles(std::vector<std::string> paths) {
  setDragging(false);
  if (!enabled() || !options_.onDrop || paths.empty()) return;
  options_.onDrop(std::move(paths));
}

bool FileUploadSurface::on_button_release_event(GdkEventButton* event) {
  if (event->button == 1 && options_.onUpload) options_.onUpload();
  return true;
}

}  // namespace tessarel

/*
 * Builds the block that takes files by click or drop, and the row of further sources shown under
 * it. The options are moved into the surface and read again at each click and drop, so the
 * callbacks live as long as the widget. Whether onUpload is set decides if the surface is enabled,
 * and drops need both that and onDrop. A drag switches the highlight through setDragging, and the
 * drop ends it before the paths are handed on.
 */
#include "app/screens/assessments/tender/file_upload_surface.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <utility>

#include "app/widgets/layouts/assessment_view_parts.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {

FileUploadSurface::FileUploadSurface(FileUploadSurfaceOptions options) : options_(std::move(options)) {
  set_name("file_upload_surface");
  // GTK gives an insensitive widget and its children no clicks, so without onUpload the whole
  // block is inert, inner button included.
  set_sensitive(enabled());
  // The event box draws no background of its own; the decorated face inside supplies the look.
  set_visible_window(false);
  // Release events have to be asked for, or on_button_release_event might not be called.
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
  // A copy, so the heavier weight stays out of the shared theme.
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
    // Capturing this is fine because the button is a managed child and goes when the surface does.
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
  // Only switching on is refused. Switching off always passes, so a highlight can be removed
  // whatever the options are.
  if (dragging && !(enabled() && options_.onDrop)) return;
  dragging_ = dragging;
  // With true as the second argument the given flags replace the old ones; NORMAL is zero and so
  // clears the prelight.
  set_state_flags(dragging ? Gtk::STATE_FLAG_PRELIGHT : Gtk::STATE_FLAG_NORMAL, true);
}

void FileUploadSurface::handleDroppedFiles(std::vector<std::string> paths) {
  // The highlight ends first, even for a drop that is then refused as disabled, without a handler
  // or empty.
  setDragging(false);
  if (!enabled() || !options_.onDrop || paths.empty()) return;
  options_.onDrop(std::move(paths));
}

bool FileUploadSurface::on_button_release_event(GdkEventButton* event) {
  // Button 1 is the primary button. Releases of other buttons do nothing here, but returning true
  // still stops them from reaching the parent widgets.
  if (event->button == 1 && options_.onUpload) options_.onUpload();
  return true;
}

Gtk::Widget* makeFileSourceButtons(const std::vector<FilesSourceAction>& actions, const std::string& name) {
  // Callers have to check for null before packing the result.
  if (actions.empty()) return nullptr;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name(name);
  auto* divider = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  divider->set_name(name + "_or");
  divider->pack_start(*Gtk::make_managed<Gtk::Separator>(), true, true);
  divider->pack_start(*makeStyledLabel("or", theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant), false,
                      false);
  divider->pack_start(*Gtk::make_managed<Gtk::Separator>(), true, true);
  // Centring keeps the two lines level with the middle of the word between them.
  for (Gtk::Widget* child : divider->get_children()) child->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(*divider, false, false);
  auto* group = Gtk::make_managed<Gtk::FlowBox>();
  group->set_selection_mode(Gtk::SELECTION_NONE);
  group->set_halign(Gtk::ALIGN_CENTER);
  // Side by side while the width allows.
  group->set_min_children_per_line(std::min<guint>(actions.size(), 2));
  group->set_column_spacing(8);
  group->set_row_spacing(8);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    auto* button = Gtk::make_managed<Gtk::Button>(actions[i].label);
    // With the name "sources" and two actions the buttons are "sources_0" and "sources_1", so
    // reordering the actions changes which button has which name.
    button->set_name(name + "_" + std::to_string(i));
    button->set_image(*makeColoredIcon(actions[i].icon, 18, theme.colorScheme.primary));
    nameControl(*button, actions[i].label);
    // GTK can hide button images by its settings; this shows the icon regardless.
    button->set_always_show_image(true);
    // Minus one leaves the width to the label, while the height is at least 40.
    button->set_size_request(-1, 40);
    // The action is copied into the handler, so the vector may be gone by the time of a click. The
    // button pointer stays valid because the handler belongs to that button's own signal.
    button->signal_clicked().connect([action = actions[i].onSelected, button] {
      if (action) action(*button);
    });
    group->add(*button);
  }
  column->pack_start(*group, false, false);
  return column;
}

}  // namespace tessarel

/*
 * Builds a tinted area that serves as both upload button and drop zone, and repaints it as files
 * are dragged over it. The constructor lays out a one-line or a stacked version inside face_, then
 * calls paint(), which picks the tint from highlighted(). A drag reaches setDragging(), which
 * stores the flag and repaints; a drop goes through handleDroppedFiles() to onDrop, and a primary
 * click goes to onPick. The options stay in the widget because paint() and the event handlers read
 * them again.
 */
#include "shared/src/widgets/files/file_upload_surface.h"

#include <atk/atk.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <utility>

#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr char32_t kUploadGlyph = U'\uE091';

Gtk::Label* surfaceLabel(const std::string& text, const SpanStyle& style, const char* name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(textSpan(text, style));
  label->set_name(name);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_line_wrap(true);
  return label;
}

}  // namespace

FileUploadSurface::FileUploadSurface(FileUploadSurfaceOptions options) : options_(std::move(options)) {
  set_name("file_upload_surface");
  // The event box draws no background of its own, so the rounded face_ is the only thing painted,
  // while input still arrives here.
  set_visible_window(false);
  add_events(Gdk::BUTTON_RELEASE_MASK);
  nameControl(*this, options_.title);
  // An event box does not announce itself as a button, so the role is set by hand for assistive
  // technology.
  if (AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(gobj()))) {
    atk_object_set_role(accessible, ATK_ROLE_PUSH_BUTTON);
  }
  // GTK delivers no pointer events to an insensitive widget; the handlers still test enabled
  // themselves, since drops come by another route.
  set_sensitive(options_.enabled);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  // The empty decoration is a placeholder that paint() replaces at the end of the constructor.
  face_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  face_->set_name("file_upload_surface_face");
  Gtk::Label* glyph = makeLineIcon(kUploadGlyph, options_.compact ? 20 : 36, colors.primary);
  glyph->set_name("file_upload_surface_glyph");
  hideIconGlyph(*glyph);
  if (options_.compact) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_halign(Gtk::ALIGN_CENTER);
    row->set_margin_start(16);
    row->set_margin_end(16);
    row->set_margin_top(12);
    row->set_margin_bottom(12);
    row->pack_start(*glyph, Gtk::PACK_SHRINK);
    title_ = surfaceLabel(options_.title,
                          {.color = colors.primary, .points = theme.textTheme.bodyMedium.fontSize, .weight = 600},
                          "file_upload_surface_title");
    // Undoes the wrapping surfaceLabel() turned on: the compact form must stay on one line, so a
    // long title is cut with an ellipsis.
    title_->set_line_wrap(false);
    title_->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(*title_, Gtk::PACK_SHRINK);
    face_->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    column->set_halign(Gtk::ALIGN_CENTER);
    column->set_margin_start(32);
    column->set_margin_end(32);
    column->set_margin_top(36);
    column->set_margin_bottom(36);
    column->pack_start(*glyph, Gtk::PACK_SHRINK);
    title_ = surfaceLabel(options_.title,
                          {.color = colors.onSurface, .points = theme.textTheme.titleMedium.fontSize, .weight = 600},
                          "file_upload_surface_title");
    title_->set_margin_top(14);
    column->pack_start(*title_, Gtk::PACK_SHRINK);
    Gtk::Label* subtitle = surfaceLabel(
        options_.subtitle, {.color = colors.onSurfaceVariant, .points = theme.textTheme.bodySmall.fontSize},
        "file_upload_surface_subtitle");
    subtitle->set_margin_top(6);
    column->pack_start(*subtitle, Gtk::PACK_SHRINK);
    if (options_.hint) {
      Gtk::Label* hint = surfaceLabel(*options_.hint,
                                      {.color = colors.onSurfaceVariant, .points = theme.textTheme.labelSmall.fontSize},
                                      "file_upload_surface_hint");
      hint->set_margin_top(12);
      column->pack_start(*hint, Gtk::PACK_SHRINK);
    }
    face_->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  }
  add(*face_);
  // Must come last, since paint() dereferences face_ and, in the full layout, title_.
  paint();
}

void FileUploadSurface::paint() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  const BorderRadius radius = options_.compact ? AppShape::mdBorder : AppShape::lgBorder;
  face_->setDecoration(
      highlighted()
          ? dec(theme).tintedSurface(colors.primary, {.borderAlpha = 0.85, .fillAlpha = 0.08, .radius = radius})
          : dec(theme).tintedSurface(colors.surfaceContainerHighest,
                                     {.borderAlpha = 0.5, .fillAlpha = 0.3, .radius = radius}));
  // The compact title keeps its text and primary colour during a drag; only the tint changes.
  if (options_.compact) return;
  // Replaces the whole markup, so the style has to match the one given to the title in the
  // constructor, or the title would change look on the first paint.
  title_->set_markup(
      textSpan(highlighted() ? kDraggingTitle : options_.title,
               {.color = colors.onSurface, .points = theme.textTheme.titleMedium.fontSize, .weight = 600}));
}

void FileUploadSurface::setDragging(bool dragging) {
  // Files over a surface that takes no drop change nothing.
  if (dragging && !acceptsDrops()) return;
  // Repeated drag reports with the same value cost no repaint.
  if (dragging_ == dragging) return;
  dragging_ = dragging;
  paint();
}

void FileUploadSurface::handleDroppedFiles(std::vector<std::string> paths) {
  // The highlight is cleared before the host runs, and even when the drop is then refused.
  setDragging(false);
  if (!acceptsDrops()) return;
  options_.onDrop(std::move(paths));
}

bool FileUploadSurface::on_button_release_event(GdkEventButton* event) {
  if (event->button == 1 && options_.enabled && options_.onPick) options_.onPick();
  // Releases of other buttons are consumed too, so they do not travel on to parent widgets.
  return true;
}

}  // namespace tessarel

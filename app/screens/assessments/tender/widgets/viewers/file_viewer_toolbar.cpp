/*
 * Draws the bar above a file: a type icon that copies the file's id on a click, a title, an
 * optional badge and any extra actions. The constructor lays the widgets out once, and the theme
 * callback fills in their text and colours. That callback also stores the two colours on_draw()
 * paints with, so a theme change ends in a redraw.
 */
#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"

#include <gdkmm/cursor.h>
#include <glibmm/ustring.h>

#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr int kIconSize = 16;

TextStyle weighted(TextStyle style, int weight) {
  style.fontWeight = weight;
  return style;
}

}  // namespace

FileViewerToolbar::FileViewerToolbar(Fields fields, std::vector<Gtk::Widget*> actions)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), fields_(std::move(fields)), badgeBox_(BoxDecoration{}) {
  set_name("file_viewer_toolbar");
  set_app_paintable(true);
  set_border_width(0);
  set_margin_start(0);
  ensureIconFont();
  iconBox_.set_name("file_viewer_toolbar_icon");
  // Without a window of its own the event box paints no background, and the surface drawn by the
  // toolbar shows behind the icon.
  iconBox_.set_visible_window(false);
  iconBox_.add(icon_);
  iconBox_.set_margin_start(12);
  iconBox_.set_margin_top(8);
  iconBox_.set_margin_bottom(9);  // 1 more for the divider line
  iconBox_.set_valign(Gtk::ALIGN_CENTER);
  // get_window() gives nothing until the widget is realized, so the cursor is set from this
  // signal.
  iconBox_.signal_realize().connect([this] {
    if (auto window = iconBox_.get_window()) {
      window->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
    }
  });
  iconBox_.add_events(Gdk::BUTTON_RELEASE_MASK);
  iconBox_.signal_button_release_event().connect([this](GdkEventButton* event) {
    // Other buttons are left for further handlers. A primary click is consumed even when the id is
    // empty, but then nothing is copied.
    if (event->button != 1) return false;
    if (!fields_.fileUid.empty()) platform::spawn(scope_, copy(this, scope_.token(), fields_.fileUid));
    return true;
  });
  pack_start(iconBox_, Gtk::PACK_SHRINK);

  title_.set_name("file_viewer_toolbar_title");
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_xalign(0);
  title_.set_margin_start(8);
  title_.set_margin_end(8);
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);

  badge_.set_name("file_viewer_toolbar_badge");
  badgeBox_.pack_start(badge_, Gtk::PACK_SHRINK);
  badge_.set_margin_start(8);
  badge_.set_margin_end(8);
  badge_.set_margin_top(2);
  badge_.set_margin_bottom(2);
  badgeBox_.set_valign(Gtk::ALIGN_CENTER);
  badgeBox_.set_margin_end(12);
  pack_start(badgeBox_, Gtk::PACK_SHRINK);
  // Keeps an absent badge hidden through the show_all() below and through later ones by a host,
  // such as the one in FileViewer::build().
  badgeBox_.set_no_show_all(!fields_.badge);

  for (Gtk::Widget* action : actions) {
    action->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*action, Gtk::PACK_SHRINK);
  }
  // The check is needed because back() on an empty vector is undefined.
  if (!actions.empty()) actions.back()->set_margin_end(8);

  followScreenTheme(*this, [this](const ThemeData& theme) {
    surface_ = theme.colorScheme.surface;
    divider_ = theme.dividerColor;
    const Color kind = FileTypeUtils::fileTypeColor(fields_.fileType);
    icon_.set_markup(lineIconMarkup(FileTypeUtils::fileTypeIcon(fields_.fileType), kIconSize, kind));
    // The fallback replaces a missing title only; one that is present but empty stays empty.
    title_.set_markup(styledText(fields_.title.value_or(fields_.fallbackTitle),
                                 weighted(theme.textTheme.titleSmall, 600), theme.colorScheme.onSurface));
    if (fields_.badge) {
      badge_.set_markup(styledText(Glib::ustring(*fields_.badge).uppercase(), theme.textTheme.bodySmall,
                                   theme.colorScheme.onSurfaceVariant));
      badgeBox_.setDecoration(
          BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest, .radius = BorderRadius::circular(4)});
    }
    queue_draw();
  });
  show_all();
}

// The order matters: surface, then divider, then the base class, which draws the children on top.
// The divider takes the last pixel row, so at height 41 it fills y 40 to 41. Colour channels are
// scaled to Cairo's 0 to 1 range (51 becomes 0.2), while opacity is passed on unscaled.
bool FileViewerToolbar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  cr->set_source_rgba(surface_.red() / 255.0, surface_.green() / 255.0, surface_.blue() / 255.0, surface_.opacity());
  cr->rectangle(0, 0, width, height);
  cr->fill();
  cr->set_source_rgba(divider_.red() / 255.0, divider_.green() / 255.0, divider_.blue() / 255.0, divider_.opacity());
  cr->rectangle(0, height - 1, width, 1);
  cr->fill();
  return Gtk::Box::on_draw(cr);
}

// Takes the id by value, so the coroutine has its own copy while it waits. Viewers replace their
// toolbar on each load, so it may be gone by then; the token is therefore checked before self is
// used for the toast.
platform::Future<void> FileViewerToolbar::copy(FileViewerToolbar* self, platform::CancellationToken owner,
                                               std::string id) {
  platform::Future<void> copying = copyToClipboard(id);
  co_await copying;
  if (owner.isCancelled()) co_return;
  showInfoToast(*self, "Copied file UID: " + id);
}

}  // namespace tessarel

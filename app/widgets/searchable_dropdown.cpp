/*
 * Builds the parts of a searchable dropdown: the closed field, the sheet with search entry and
 * results, the empty state and the progress row. No state is kept between calls; what changes
 * comes in as arguments, and user actions go out through the callbacks. Colours are taken from the
 * theme current at the call, so a widget has to be built again to follow a theme change. The
 * widgets made here are managed and are not shown here, which leaves showing them to the caller.
 */
#include "app/widgets/searchable_dropdown.h"

#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel::detail {
namespace {

// The shared tone of everything inactive: the disabled field's text, border and fill, and the
// empty state's icon and text.
Color disabledColor(const ThemeData& theme) { return theme.colorScheme.onSurface.withOpacity(0.38); }

// Takes the taps on its child so that they never reach what lies behind (the sheet's tap-to-close frame).
Gtk::EventBox* tapTarget(Gtk::Widget& child, std::function<void()> onTap) {
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  // Without a visible window the event box paints nothing of its own, so the child's rounded
  // corners and shadow keep their surroundings.
  box->set_visible_window(false);
  box->add(child);
  box->signal_button_release_event().connect([onTap = std::move(onTap)](GdkEventButton* event) {
    // Only the primary button runs onTap, but a release of any button is consumed by the `true`
    // below. An empty onTap is allowed and gives a target that just swallows clicks.
    if (event->button == 1 && onTap) onTap();
    return true;
  });
  return box;
}

}  // namespace

Gtk::Widget* SearchableDropdownLook::field(const std::string& label, const std::string& text, bool isHint, bool enabled,
                                           std::function<void()> onTap) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_xalign(0);
  // A copy, so changing the weight leaves the theme's own style alone.
  TextStyle labelStyle = theme.textTheme.bodyMedium;
  labelStyle.fontWeight = 500;
  title->set_markup(styledText(label, labelStyle, scheme.onSurface));
  column->pack_start(*title, Gtk::PACK_SHRINK);

  BoxDecoration decoration = dec(theme).card();
  // Starts from the normal card and overrides only fill, border and shadows, so the disabled field
  // keeps the card's shape.
  if (!enabled) {
    decoration.color = disabledColor(theme).withOpacity(0.1);
    decoration.border = BoxBorder{.color = disabledColor(theme)};
    decoration.shadows.clear();
  }
  auto* box = Gtk::make_managed<DecoratedBox>(decoration);
  box->set_name(enabled ? "searchable_dropdown_field" : "searchable_dropdown_field_disabled");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  setWidgetMargin(*row, EdgeInsets::symmetric(16, 12));
  auto* value = Gtk::make_managed<Gtk::Label>();
  value->set_name("searchable_dropdown_text");
  value->set_xalign(0);
  // Long text is cut with an ellipsis at the end, so it does not force the field wider or push the
  // arrow out.
  value->set_ellipsize(Pango::ELLIPSIZE_END);
  // Disabled wins over hint: a disabled field showing its hint gets the disabled colour.
  const Color textColor = !enabled ? disabledColor(theme) : (isHint ? theme.hintColor : scheme.onSurface);
  // A fully transparent colour would make the text invisible, so a hint colour with alpha 0 falls
  // back to onSurface.
  value->set_markup(styledText(text, theme.textTheme.bodyLarge, textColor.alpha() > 0 ? textColor : scheme.onSurface));
  row->pack_start(*value, true, true);
  auto* arrow = Gtk::make_managed<Gtk::Image>();
  arrow->set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  arrow->override_color(Gdk::RGBA((enabled ? scheme.onSurfaceVariant : disabledColor(theme)).withOpacity(1).css()));
  row->pack_start(*arrow, Gtk::PACK_SHRINK);
  box->pack_start(*row, true, true);
  // A disabled field still gets a tap target, with an empty callback: the click does nothing and
  // does not pass through to what lies behind.
  column->pack_start(*tapTarget(*box, enabled ? std::move(onTap) : std::function<void()>()), Gtk::PACK_SHRINK);
  return column;
}

Gtk::Widget* SearchableDropdownLook::sheet(const std::string& label, Gtk::Entry& search, Gtk::Widget& results,
                                           std::function<void()> onClose, int height) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // A transparent scaffold colour would let the page behind show through the sheet, so the surface
  // colour is used instead.
  const Color background = theme.scaffoldBackgroundColor.alpha() > 0 ? theme.scaffoldBackgroundColor : scheme.surface;
  auto* frame = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = background, .radius = BorderRadius{.topLeft = 16, .topRight = 16}});
  frame->set_name("searchable_dropdown_sheet");
  frame->set_orientation(Gtk::ORIENTATION_VERTICAL);
  // -1 leaves the width to the container, while `height` is a minimum: content that needs more can
  // still make the sheet taller.
  frame->set_size_request(-1, height);

  auto* handle = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.dividerColor.alpha() > 0 ? theme.dividerColor : scheme.outlineVariant,
                    .radius = BorderRadius::circular(2)});
  handle->set_size_request(40, 4);
  handle->set_halign(Gtk::ALIGN_CENTER);
  handle->set_margin_top(8);
  frame->pack_start(*handle, Gtk::PACK_SHRINK);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->property_margin() = 16;
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("searchable_dropdown_title");
  title->set_xalign(0);
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.fontWeight = 700;
  title->set_markup(styledText(label, titleStyle, scheme.onSurface));
  header->pack_start(*title, true, true);
  auto* close = Gtk::make_managed<Gtk::Button>();
  close->set_name("searchable_dropdown_close");
  close->set_relief(Gtk::RELIEF_NONE);
  close->set_image_from_icon_name("window-close-symbolic");
  close->signal_clicked().connect(std::move(onClose));
  header->pack_start(*close, Gtk::PACK_SHRINK);
  frame->pack_start(*header, Gtk::PACK_SHRINK);

  // The entry and the results belong to the caller and are only packed here. A GTK widget has one
  // parent at a time, so neither may still sit in another container when this is called.
  search.set_margin_start(16);
  search.set_margin_end(16);
  frame->pack_start(search, Gtk::PACK_SHRINK);
  auto* divider = Gtk::make_managed<Gtk::Separator>();
  divider->set_margin_top(16);
  frame->pack_start(*divider, Gtk::PACK_SHRINK);
  // The only child of the frame packed to expand, so the results take the height left over by the
  // handle, header, search entry and divider.
  frame->pack_start(results, true, true);
  // The empty callback makes clicks on bare parts of the sheet end here, so they do not count as a
  // tap outside it.
  Gtk::EventBox* sheet = tapTarget(*frame, {});
  // The list inside asks to expand; the sheet keeps its height at the bottom edge.
  sheet->set_vexpand(false);
  sheet->set_valign(Gtk::ALIGN_END);
  return sheet;
}

// onRetry is connected only when `failed` is true; for a search that simply found nothing it may
// be empty.
Gtk::Widget* SearchableDropdownLook::emptyState(bool failed, std::function<void()> onRetry) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("searchable_dropdown_empty");
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("edit-find-symbolic", Gtk::ICON_SIZE_DIALOG);
  // The pixel size takes precedence over the icon size named above.
  icon->set_pixel_size(64);
  icon->override_color(Gdk::RGBA(disabledColor(theme).css()));
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("searchable_dropdown_empty_text");
  text->set_markup(styledText("No results found", theme.textTheme.titleMedium, disabledColor(theme)));
  column->pack_start(*text, Gtk::PACK_SHRINK);
  if (failed) {
    // A failed first page is fetched again only when the user asks.
    auto* retry = Gtk::make_managed<Gtk::Button>("Try again");
    retry->set_name("searchable_dropdown_retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect(std::move(onRetry));
    column->pack_start(*retry, Gtk::PACK_SHRINK);
  }
  return column;
}

Gtk::Widget* SearchableDropdownLook::progressRow() {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name("searchable_dropdown_progress");
  spinner->set_margin_top(16);
  spinner->set_margin_bottom(16);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  // A spinner stands still until it is started, so the row would otherwise show no activity.
  spinner->start();
  return spinner;
}

}  // namespace tessarel::detail

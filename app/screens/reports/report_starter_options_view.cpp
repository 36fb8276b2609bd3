/*
 * Draws the choices for starting a report as a wrapping grid of clickable cards. The constructor
 * stores the selection, limit and callbacks and binds the provider; from then on showOptions()
 * replaces the whole content for each state it is given, be it an error, a spinner or the cards.
 * Clicks go straight to the stored callbacks, and the view itself never changes its selection or
 * limit.
 */
#include "app/screens/reports/report_starter_options_view.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "app/screens/reports/report_view_parts.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr int kCardWidth = 264;
constexpr int kStarterGap = 8;

// Texts of several lines are capped at 30 characters per line so that they wrap inside a card; a
// single line passes -1, which sets no cap.
Gtk::Label* textLabel(const std::string& text, const TextStyle& style, Color color, int lines,
                      const std::string& name = {}) {
  return makeReportLabel(text, style, color, {.lines = lines, .maxWidthChars = lines > 1 ? 30 : -1, .name = name});
}

Gtk::Widget* tag(const std::string& text, const ThemeData& theme) {
  auto* box = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surfaceContainerHigh, .radius = BorderRadius::circular(999)});
  auto* label = textLabel(text, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant, 1);
  label->set_margin_start(8);
  label->set_margin_end(8);
  label->set_margin_top(2);
  label->set_margin_bottom(2);
  box->pack_start(*label, false, false);
  box->set_halign(Gtk::ALIGN_START);
  return box;
}

// The template is tested before the style, so an option that has both gets the bookmark.
std::string kindIcon(const ReportStarterOption& option) {
  if (option.reportTemplate) return "bookmark";
  if (option.style) return "auto_stories";
  return "note_add";
}

}  // namespace

// A count of 0 would read "0 more starting points", but showOptions() asks for the label only when
// something is hidden.
std::string moreStartingPointsLabel(std::size_t hidden) {
  if (hidden == 1) return "1 more starting point";
  return std::to_string(hidden) + " more starting points";
}

ReportStarterOptionsView::ReportStarterOptionsView(platform::ProviderContainer& container,
                                                   std::optional<std::string> selectedId,
                                                   std::optional<std::size_t> limit,
                                                   std::function<void(ReportStarterOption)> onSelected,
                                                   std::function<void()> onShowAll)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, kStarterGap),
      selectedId_(std::move(selectedId)),
      limit_(limit),
      onSelected_(std::move(onSelected)),
      onShowAll_(std::move(onShowAll)) {
  set_name("report_starter_options_view");
  platform::bindProvider(
      *this, container, reportStarterOptionsProvider,
      [this](const platform::AsyncValue<std::vector<ReportStarterOption>>& options) { showOptions(options); });
}

void ReportStarterOptionsView::showOptions(const platform::AsyncValue<std::vector<ReportStarterOption>>& options) {
  discardChildren(*this);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  // An error counts only once loading has stopped. While a failed load is being tried again,
  // control passes on to the spinner below.
  if (options.hasError() && !options.isLoading()) {
    auto* box = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = colors.error.withOpacity(0.08), .radius = BorderRadius::circular(8)});
    auto* text = textLabel("Could not load report starting points: " + options.error()->message(),
                           theme.textTheme.bodyMedium, colors.error, 3, "report_starter_options_error");
    text->set_margin_start(12);
    text->set_margin_end(12);
    text->set_margin_top(12);
    text->set_margin_bottom(12);
    box->pack_start(*text, true, true);
    pack_start(*box, false, true);
    show_all();
    return;
  }
  const std::vector<ReportStarterOption>* list = options.value();
  // A reload shows the spinner even when an earlier value is at hand, so old cards cannot be
  // clicked while new ones are on their way.
  if (!list || options.isLoading()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("report_starter_options_loading");
    spinner->start();
    spinner->set_size_request(24, 24);
    pack_start(*spinner, false, false);
    show_all();
    return;
  }
  // The smaller of limit and list size, or the full size without a limit. With a limit of 6 and 9
  // options, 6 cards are drawn and the button below reads "3 more starting points"; with 4 options
  // all are drawn and there is no button.
  const std::size_t shown = limit_ && *limit_ < list->size() ? *limit_ : list->size();
  auto* wrap = Gtk::make_managed<Gtk::FlowBox>();
  // The flow box's own selection is switched off because the chosen card is marked by its colours
  // and check icon instead.
  wrap->set_selection_mode(Gtk::SELECTION_NONE);
  wrap->set_row_spacing(kStarterGap);
  wrap->set_column_spacing(kStarterGap);
  wrap->set_homogeneous(true);
  wrap->set_max_children_per_line(4);
  for (std::size_t index = 0; index < shown; ++index) {
    const ReportStarterOption& option = (*list)[index];
    // An empty selectedId_ equals no id, so no card is marked then.
    const bool selected = selectedId_ == option.id();
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name("report_starter_option_" + option.id());
    // A box without a visible window still receives the clicks but paints no background of its own
    // around the card's rounded corners.
    tap->set_visible_window(false);
    auto* card = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = selected ? colors.primary.withOpacity(0.08) : colors.surfaceContainerLowest,
                      .border = BoxBorder{selected ? colors.primary : colors.outlineVariant, 1},
                      .radius = BorderRadius::circular(12)});
    card->set_orientation(Gtk::ORIENTATION_VERTICAL);
    card->set_spacing(6);
    // The width is a minimum; the homogeneous flow box may make the cards wider, but keeps them
    // all the same size.
    card->set_size_request(kCardWidth, -1);
    auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    inner->set_margin_start(12);
    inner->set_margin_end(12);
    inner->set_margin_top(12);
    inner->set_margin_bottom(12);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* icon = makeMaterialIcon(kindIcon(option), 18);
    // The markup is set again to give the icon the primary colour, which the call that makes it
    // does not take.
    icon->set_markup(materialIconMarkup(kindIcon(option), 18, colors.primary));
    top->pack_start(*icon, false, false);
    TextStyle titleStyle = theme.textTheme.titleSmall;
    titleStyle.fontWeight = 600;
    top->pack_start(
        *textLabel(option.title(), titleStyle, colors.onSurface, 1, "report_starter_option_title_" + option.id()), true,
        true);
    if (selected) {
      auto* check = makeMaterialIcon("check_circle", 18);
      check->set_markup(materialIconMarkup("check_circle", 18, colors.primary));
      top->pack_start(*check, false, false);
    }
    inner->pack_start(*top, false, false);
    inner->pack_start(*textLabel(option.description(), theme.textTheme.bodySmall, colors.onSurfaceVariant, 3), false,
                      false);
    auto* tags = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    tags->pack_start(*tag(option.kindTag(), theme), false, false);
    // An option without a section count gets no second tag, which differs from a count of zero:
    // that one reads "0 sections".
    if (const std::optional<std::size_t> sections = option.sectionCount()) {
      tags->pack_start(*tag(*sections == 1 ? "1 section" : std::to_string(*sections) + " sections", theme), false,
                       false);
    }
    inner->pack_start(*tags, false, false);
    card->pack_start(*inner, true, true);
    tap->add(*card);
    tap->add_events(Gdk::BUTTON_RELEASE_MASK);
    // The option is captured by value because the list belongs to the provider's state and can be
    // replaced while the card still exists.
    tap->signal_button_release_event().connect([this, option](GdkEventButton* event) {
      // Only the primary button selects. Returning false for the others lets the event travel on
      // to parent widgets.
      if (event->button != 1) return false;
      if (onSelected_) onSelected_(option);
      return true;
    });
    wrap->add(*tap);
  }
  pack_start(*wrap, false, false);
  if (shown < list->size()) {
    auto* more = Gtk::make_managed<Gtk::Button>();
    more->set_name("report_starter_show_all");
    more->set_relief(Gtk::RELIEF_NONE);
    more->set_halign(Gtk::ALIGN_START);
    more->set_label(moreStartingPointsLabel(list->size() - shown));
    more->signal_clicked().connect([this] {
      // The callback may be empty; the button is still shown then, and a click does nothing.
      if (onShowAll_) onShowAll_();
    });
    pack_start(*more, false, false);
  }
  show_all();
}

}  // namespace tessarel

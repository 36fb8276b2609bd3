#include "app/screens/assessments/widgets/todos/assessment_todo_banner.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/screens/assessments/widgets/todos/assessment_todo_labels.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The open count of the data, also of the previous data that a loading or failed state carries.
std::int64_t openCountOf(const platform::AsyncValue<AssessmentTodosState>& todos) {
  // Without data the count is 0, which hides the banner, so a first load shows nothing until it
  // has delivered.
  const AssessmentTodosState* data = todos.value();
  return data ? data->remainingTotal : 0;
}

}  // namespace

AssessmentTodoBanner::AssessmentTodoBanner(platform::ProviderContainer& container, std::string assessmentId,
                                           std::function<void()> open)
    : open_(std::move(open)) {
  set_name("AssessmentTodoBanner");
  add_events(Gdk::BUTTON_RELEASE_MASK);
  signal_button_release_event().connect([this](GdkEventButton* event) {
    // Returning false lets other buttons' clicks travel on to the parent widgets; a handled click
    // returns true and stops here.
    if (event->button != 1 || count_ <= 0) return false;
    if (open_) open_();
    return true;
  });
  platform::bindProvider(*this, container, assessmentTodosProvider(assessmentId),
                         [this](const platform::AsyncValue<AssessmentTodosState>& todos) {
                           const std::int64_t count = openCountOf(todos);
                           // Skips the rebuild when a reload ends with the same number. count_
                           // starts at -1, so even a first count of 0 differs from it and goes
                           // through rebuild, which hides the widget.
                           if (count == count_) return;
                           count_ = count;
                           rebuild();
                         });
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
}

void AssessmentTodoBanner::rebuild() {
  // An event box holds a single child, so the old strip has to go before the new one is added.
  discardChildren(*this);
  if (count_ <= 0) {
    hide();
    return;
  }
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // A theme whose tertiary colour is fully transparent has none to offer, so secondary is used for
  // the strip, icons and "Open".
  const Color tint = scheme.tertiary.alpha() ? scheme.tertiary : scheme.secondary;
  auto* strip = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = tint.withOpacity(0.14)});
  strip->set_name("assessment_todo_banner_strip");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Sets the four margins at once, so it comes before the wider start and end margins; the other
  // way round they would fall back to 10.
  row->property_margin() = 10;
  row->set_margin_start(16);
  row->set_margin_end(16);
  row->pack_start(*makeColoredIcon("assignment_late", 22, tint), Gtk::PACK_SHRINK);
  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 700;
  words->pack_start(
      *makeSingleLineLabel(todoBannerText(count_), titleStyle, scheme.onSurface, "assessment_todo_banner_text"),
      Gtk::PACK_SHRINK);
  words->pack_start(*makeSingleLineLabel("Review the reason and recommended next steps", theme.textTheme.bodySmall,
                                         scheme.onSurfaceVariant, "assessment_todo_banner_hint"),
                    Gtk::PACK_SHRINK);
  row->pack_start(*words, Gtk::PACK_EXPAND_WIDGET);
  TextStyle openStyle = theme.textTheme.labelLarge;
  openStyle.fontWeight = 700;
  row->pack_start(*makeStyledLabel("Open", openStyle, tint, "assessment_todo_banner_open"), Gtk::PACK_SHRINK);
  row->pack_start(*makeColoredIcon("arrow_forward", 18, tint), Gtk::PACK_SHRINK);
  strip->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  add(*strip);
  // Also shows the banner itself again after an earlier count of 0 had hidden it.
  show_all();
}

// The managed widget is owned by the container it is packed into, so the caller does not delete
// it.
Gtk::Widget* makeAssessmentTodoBanner(platform::ProviderContainer& container, std::string assessmentId,
                                      std::function<void()> open) {
  return Gtk::make_managed<AssessmentTodoBanner>(container, std::move(assessmentId), std::move(open));
}

}  // namespace tessarel

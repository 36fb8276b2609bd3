/*
 * Holds the page's child back behind a spinner column until one frame has passed. The constructor
 * packs both the column and a hidden slot, then queues showReady, which drops the column and
 * reveals the slot. setChild touches only the slot, so it may come before or after that swap.
 */
#include "app/screens/assessments/measurements_tab_view.h"

#include <gtkmm/spinner.h>

#include "platform/async/owned_work.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

MeasurementsTabView::MeasurementsTabView() : Gtk::Box(Gtk::ORIENTATION_VERTICAL), slot_(Gtk::ORIENTATION_VERTICAL) {
  set_name("measurements_tab_view");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* loading = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerLowest});
  loading->set_name("measurements_tab_loading");
  auto* column = makeCentredColumn({});
  column->set_spacing(16);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->start();
  column->pack_start(*spinner, false, false);
  column->pack_start(*makeStyledLabel("Loading measurements...", theme.textTheme.bodyMedium,
                                      theme.colorScheme.onSurface.withOpacity(0.6), "measurements_tab_loading_text"),
                     false, false);
  loading->pack_start(*column, true, true);
  loading_ = loading;
  pack_start(*loading, true, true);
  // The owner's show_all must not reveal the slot next to the spinner; showReady lifts this. A
  // child set earlier is already shown by setChild but stays unseen inside the hidden slot.
  slot_.set_no_show_all(true);
  pack_start(slot_, true, true);
  platform::runAfterFrame(scope_, [this] { showReady(); });
}

MeasurementsTabView::~MeasurementsTabView() { scope_.cancel(); }

void MeasurementsTabView::setChild(Gtk::Widget& child) {
  // Setting the same child again must stop here, or discardChildren would drop the very widget
  // about to be packed.
  if (child_ == &child) return;
  discardChildren(slot_);
  child_ = &child;
  slot_.pack_start(child, true, true);
  child.show_all();
}

void MeasurementsTabView::showReady() {
  ready_ = true;
  discardChild(*this, *loading_);
  loading_ = nullptr;
  slot_.set_no_show_all(false);
  slot_.show();
}

}  // namespace tessarel

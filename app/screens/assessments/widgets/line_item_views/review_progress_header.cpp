/*
 * Builds the bar's widgets once in the constructor and afterwards only refills them from the
 * stored inputs. Both `bind` and the environment's callback end in `rebind`, which derives each
 * text, visibility and sensitivity anew. The click handlers are connected a single time and look
 * up their callback in `inputs_` when pressed, so new inputs need no reconnecting.
 */
#include "app/screens/assessments/widgets/line_item_views/review_progress_header.h"

#include <algorithm>

#include "app/services/line_items/line_item_list_totals.h"
#include "app/services/line_items/line_items_components.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// Runs a copy: the callback may rebind the header.
void runCopy(const std::function<void()>& callback) {
  // An input without a callback turns the press into a no-op.
  if (!callback) return;
  // A rebind assigns `inputs_`, which would destroy the stored function while it is still running;
  // the local copy lives until the call returns.
  std::function<void()> run = callback;
  run();
}

void iconButton(Gtk::Button& button, const char* name, const char* icon, const char* tooltip) {
  button.set_name(name);
  button.set_relief(Gtk::RELIEF_NONE);
  nameIconControl(button, tooltip);
  // A mouse click leaves the keyboard focus where it was.
  button.set_focus_on_click(false);
  button.add(*makeMaterialIcon(icon, 20));
}

}  // namespace

// `surface_` is a managed widget that belongs to the container it is packed into, so the raw
// pointer must not be deleted here.
ReviewProgressHeader::ReviewProgressHeader()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      environment_(*this, [this] { rebind(); }),
      surface_(Gtk::make_managed<DecoratedBox>(BoxDecoration{})),
      rows_(Gtk::ORIENTATION_VERTICAL, 2),
      top_(Gtk::ORIENTATION_HORIZONTAL, 6),
      reviewedIcon_(makeMaterialIcon("check_circle", 16)) {
  set_name("review_progress_header");
  iconButton(previous_, "review_prev", "chevron_left", "Previous step");
  iconButton(next_, "review_next", "chevron_right", "Next step");
  position_.set_name("review_step_position");
  title_.set_name("review_step_title");
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_xalign(0);
  markNext_.set_name("review_mark_next");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*makeMaterialIcon("done_all", 18), Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("Mark all reviewed & next"), Gtk::PACK_SHRINK);
  markNext_.add(*face);
  markNext_.get_style_context()->add_class("suggested-action");
  unmark_.set_name("review_unmark");
  unmark_.set_label("Unmark all");
  info_.set_name("review_step_info");
  info_.set_xalign(0);
  previous_.signal_clicked().connect([this] { runCopy(inputs_.onPrevious); });
  next_.signal_clicked().connect([this] { runCopy(inputs_.onNext); });
  markNext_.signal_clicked().connect([this] { runCopy(inputs_.onMarkReviewedAndNext); });
  unmark_.signal_clicked().connect([this] { runCopy(inputs_.onUnmark); });

  top_.pack_start(previous_, Gtk::PACK_SHRINK);
  top_.pack_start(position_, Gtk::PACK_SHRINK);
  top_.pack_start(next_, Gtk::PACK_SHRINK);
  top_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  top_.pack_start(*reviewedIcon_, Gtk::PACK_SHRINK);
  // `pack_end` fills from the right edge inwards, so `unmark_` sits outermost with `markNext_` to
  // its left. At most one of them is visible at a time.
  top_.pack_end(unmark_, Gtk::PACK_SHRINK);
  top_.pack_end(markNext_, Gtk::PACK_SHRINK);
  info_.set_margin_start(8);
  rows_.set_margin_start(8);
  rows_.set_margin_end(12);
  rows_.set_margin_top(6);
  rows_.set_margin_bottom(6);
  rows_.pack_start(top_, Gtk::PACK_SHRINK);
  rows_.pack_start(info_, Gtk::PACK_SHRINK);
  surface_->pack_start(rows_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*surface_, Gtk::PACK_SHRINK);
  pack_start(bottom_, Gtk::PACK_SHRINK);
  show_all();
  // This must follow `show_all`, which would otherwise skip these widgets and leave the icon and
  // label inside `markNext_` hidden. From here on, a `show_all` from a parent cannot reveal what
  // `rebind` has hidden.
  for (Gtk::Widget* held : std::initializer_list<Gtk::Widget*>{reviewedIcon_, &markNext_, &unmark_}) {
    held->set_no_show_all(true);
  }
}

void ReviewProgressHeader::bind(ReviewProgressHeaderInputs inputs) {
  inputs_ = std::move(inputs);
  rebind();
}

// Depends on nothing but `inputs_` and the environment, so it can run at any moment and
// repeatedly.
void ReviewProgressHeader::rebind() {
  const ThemeData& theme = environment_.theme();
  const ColorScheme& scheme = theme.colorScheme;
  const ReviewStep& step = inputs_.step;
  surface_->setDecoration(BoxDecoration{.color = scheme.surfaceContainerLow});
  previous_.set_sensitive(inputs_.hasPrevious);
  next_.set_sensitive(inputs_.hasNext);
  // `stepIndex` counts from 0: index 1 with a count of 7 reads "Step 2 of 7".
  position_.set_markup(
      styledText("Step " + std::to_string(inputs_.stepIndex + 1) + " of " + std::to_string(inputs_.stepCount),
                 theme.textTheme.labelLarge, scheme.onSurface));
  TextStyle semibold = theme.textTheme.titleSmall;
  semibold.fontWeight = 600;
  std::string pathText;
  // The separator follows every part, the last one too, because the title comes straight after:
  // path "Roof" and title "Tiles" give "Roof › Tiles".
  for (const std::string& part : step.path) pathText += part + " \u203A ";
  title_.set_markup(styledText(pathText, theme.textTheme.titleSmall, scheme.onSurfaceVariant) +
                    styledText(step.title, semibold, scheme.onSurface));
  const std::size_t total = step.reviewable.size();
  const std::size_t reviewed = step.reviewedCount();
  // Three cases follow from this. With 5 of 5 reviewed, the check and `unmark_` show; with 3 of 5,
  // only `markNext_`; with no items, none of the three.
  const bool allReviewed = total > 0 && reviewed == total;
  reviewedIcon_->set_visible(allReviewed);
  unmark_.set_visible(allReviewed);
  // Without the callback the button stays visible but greyed out.
  unmark_.set_sensitive(inputs_.onUnmark != nullptr);
  markNext_.set_visible(total > 0 && !allReviewed);
  std::string info = total > 0 ? std::to_string(reviewed) + "/" + std::to_string(total) + " reviewed"
                               : std::string("No items to review");
  info += " · " + LineItemsComponents::formatMoney(environment_.currencySymbol(), step.cost);
  // The line grows from left to right, for example "3/5 reviewed · $1,250.00 · ⚠ 2"; a count of 0
  // warnings adds nothing.
  if (step.warningCount > 0) info += " · \u26A0 " + std::to_string(step.warningCount);
  info_.set_markup(styledText(info, theme.textTheme.bodySmall, scheme.onSurfaceVariant));
}

}  // namespace tessarel

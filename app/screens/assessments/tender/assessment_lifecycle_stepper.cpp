/*
 * Builds a fixed picture of the progress row for one stage: lifecycleStepsFor turns the stage into
 * steps, and makeStepTile turns each step into a tile. The nesting is frame, scrolled window,
 * viewport, row, so the border stays in place while the tiles scroll. The widget keeps no stage
 * and has no update method, so a new stage needs a new stepper.
 */
#include "app/screens/assessments/tender/assessment_lifecycle_stepper.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/viewport.h>

#include <string>

#include "app/screens/assessments/tender/lifecycle_stepper_rules.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
namespace {

// The result is the bare tile for the last step and a box of tile and divider for the others, so
// the caller handles it as a plain widget.
Gtk::Widget* makeStepTile(const LifecycleStep& step, const ThemeData& theme) {
  const bool current = step.state == LifecycleStepState::current;
  const Color ink = current                                  ? theme.colorScheme.onPrimary
                    : step.state == LifecycleStepState::done ? theme.colorScheme.onSurface
                                                             : theme.colorScheme.onSurfaceVariant;
  auto* tile =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = current ? theme.colorScheme.primary : kTransparent});
  tile->set_name("lifecycle_step_" + std::to_string(step.number));
  // -1 sets no minimum width, so the row decides it.
  tile->set_size_request(-1, kLifecycleStepTileHeight);
  tile->set_hexpand(true);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_valign(Gtk::ALIGN_CENTER);
  row->set_margin_start(8);
  row->set_margin_end(8);
  if (step.state == LifecycleStepState::done) {
    row->pack_start(*makeColoredIcon("check", 16, theme.colorScheme.primary), false, false);
  } else {
    row->pack_start(*makeStyledLabel(std::to_string(step.number), theme.textTheme.labelMedium, ink), false, false);
  }
  // A copy, so the heavier weight stays out of the shared theme.
  TextStyle labelStyle = theme.textTheme.labelLarge;
  if (current) labelStyle.fontWeight = 600;
  auto* label =
      makeStyledLabel(std::string(step.label), labelStyle, ink, "lifecycle_step_label_" + std::to_string(step.number));
  // Ellipsizing shrinks the label's minimum width, so a long label does not push the homogeneous
  // row past its minimum.
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*label, true, true);
  tile->add(*row);
  if (step.isLast) return tile;
  // The divider sits inside the slot, so the five slots stay equal.
  auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  slot->pack_start(*tile, true, true);
  slot->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), false, false);
  return slot;
}

}  // namespace

AssessmentLifecycleStepper::AssessmentLifecycleStepper(AssessmentLifecycleStage stage)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("lifecycle_stepper");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* frame = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface,
                                                              .border = BoxBorder{theme.colorScheme.outlineVariant, 1},
                                                              .radius = AppShape::smBorder});
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  row->set_name("lifecycle_stepper_row");
  // Equal slots: at the 560 px minimum each of the five gets 112 px, the divider's width included.
  row->set_homogeneous(true);
  row->set_size_request(kLifecycleStepperMinWidth, kLifecycleStepTileHeight);
  for (const LifecycleStep& step : lifecycleStepsFor(stage)) {
    row->pack_start(*makeStepTile(step, theme), true, true);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("lifecycle_stepper_scroller");
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_propagate_natural_height(true);
  // The scrollbar overlays the tiles, so they stay 46 high in both forms.
  scroller->set_overlay_scrolling(true);
  // Made by hand because the viewport a ScrolledWindow adds by itself would keep its default
  // shadow and scroll policy.
  auto* viewport = Gtk::make_managed<Gtk::Viewport>(scroller->get_hadjustment(), scroller->get_vadjustment());
  viewport->set_shadow_type(Gtk::SHADOW_NONE);
  // Scrolls only below the row's minimum; the labels' full widths are only what they would like.
  viewport->property_hscroll_policy() = Gtk::SCROLL_MINIMUM;
  viewport->add(*row);
  scroller->add(*viewport);
  frame->add(*scroller);
  pack_start(*frame, false, false);
  // GTK 3 widgets start hidden, so the tree is shown once it is complete.
  show_all();
}

}  // namespace tessarel

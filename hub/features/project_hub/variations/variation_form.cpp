/*
 * Lays out the raise form and ties its three entries to the project's raise controller. Text flows
 * from the controller into the entries once, at construction, and from the entries back on every
 * edit, so the controller holds what will be saved. Saving is reported back through the binding:
 * showSaving() compares the controller's count of raises with the one remembered here to tell a
 * completed raise from a mere change of state.
 */
#include "hub/features/project_hub/variations/variation_form.h"

#include <utility>

#include "hub/features/project_hub/variations/variation_parts.h"
#include "hub/providers/variation_raise_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_data.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// The field under its label.
Gtk::Box* labelled(const std::string& label, Gtk::Entry& entry, const std::string& name, const char* hint) {
  // The entry is a member of the form, not a managed widget, so the column just holds it. Its
  // label takes the same name with a suffix: "variation_cost" gives "variation_cost_label".
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->pack_start(*variationLabel(name + "_label",
                                     [label](const ThemeData& theme) {
                                       return variationBodyMarkup(theme, label, theme.colorScheme.onSurface, 500);
                                     }),
                     false, false);
  entry.set_name(name);
  entry.set_placeholder_text(hint);
  column->pack_start(entry, false, false);
  return column;
}

}  // namespace

VariationForm::VariationForm(tessarel::platform::ProviderContainer& container, std::string projectId,
                             std::function<void()> onDone)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), onDone_(std::move(onDone)) {
  set_name("variation_form");
  const auto provider = variationRaiseControllerProvider(projectId);
  controller_ = &container.notifier(provider);
  // Taken before the binding is made, so raises from earlier forms do not count. With 3 already
  // through, a report of 3 leaves the form open and a report of 4 closes it.
  raisesBefore_ = controller_->raises();

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->pack_start(*labelled("Title", title_, "variation_title", "What changed"), false, false);
  auto* amounts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  amounts->set_homogeneous(true);
  amounts->set_margin_top(10);
  amounts->pack_start(*labelled("Cost delta ($)", cost_, "variation_cost", "e.g. 1200 or -350"), true, true);
  amounts->pack_start(*labelled("Revenue delta ($)", revenue_, "variation_revenue", "e.g. 2500"), true, true);
  body->pack_start(*amounts, false, false);

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  buttons->set_halign(Gtk::ALIGN_END);
  buttons->set_margin_top(12);
  auto* cancel = Gtk::make_managed<CadixButton>(
      "Cancel", [this] { onDone_(); }, CadixButtonOptions{.kind = CadixButtonKind::ghost});
  cancel->set_name("variation_cancel");
  buttons->pack_start(*cancel, false, false);
  raise_ = Gtk::make_managed<CadixButton>(
      controller_->saveLabel(), [this] { (void)controller_->save(); },
      CadixButtonOptions{.kind = CadixButtonKind::primary});
  raise_->set_name("variation_raise");
  buttons->pack_start(*raise_, false, false);
  body->pack_start(*buttons, false, false);

  auto* chip = Gtk::make_managed<CadixChip>("DRAFT", CadixChipVariant::ai);
  auto* card = Gtk::make_managed<CadixCard>(*body, CadixCardOptions{.title = "New variation", .trailing = {chip}});
  card->set_margin_bottom(16);
  pack_start(*card, false, false);
  // What was typed before this form was made, then every key into the controller.
  const struct {
    // Pairs each entry with the controller's string as a pointer to member, so seeding and
    // write-back are written once for all three.
    Gtk::Entry* field;
    std::string VariationRaiseController::*text;
  } fields[] = {{&title_, &VariationRaiseController::title},
                {&cost_, &VariationRaiseController::cost},
                {&revenue_, &VariationRaiseController::revenue}};
  for (const auto& field : fields) {
    // Seeded before the handler is connected, so filling the field does not write back into the
    // controller.
    field.field->set_text(controller_->*field.text);
    field.field->signal_changed().connect(
        [this, entry = field.field, text = field.text] { controller_->*text = entry->get_text(); });
  }
  // Bound last, because showSaving() uses raise_, which must exist by the time a report comes.
  tessarel::platform::bindController(*this, container, provider, [this](VariationRaiseController&) { showSaving(); });
}

VariationForm::~VariationForm() = default;

void VariationForm::showSaving() {
  // A raise went through: the register closes the form (once, however often it is shown again).
  if (controller_->raises() > raisesBefore_) {
    // Moved forward before the call, so a further report with the same count, even one arriving
    // during onDone_, does not call it again.
    raisesBefore_ = controller_->raises();
    onDone_();
  }
  // Runs after onDone_ as well, so onDone_ has to leave the form alive until this method returns.
  raise_->setText(controller_->saveLabel());
  raise_->setEnabled(!controller_->saving());
}

}  // namespace cadix

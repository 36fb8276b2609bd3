#include "hub/features/project_hub/variations/variation_form.h"

#include <utility>

#include "hub/features/project_hub/variations/variation_parts.h"
#include "hub/providers/variation_raise_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_data.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// The field under its label.
Gtk::Box* labelled(const std::string& label, Gtk::Entry& entry, const std::string& name, const char* hint) {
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
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(VariationRaiseController::create(container, projectId)) {
  set_name("variation_form");
  controller_->onChanged([this] { showSaving(); });
  controller_->onDone(onDone);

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
      "Cancel", [onDone = std::move(onDone)] { onDone(); }, CadixButtonOptions{.kind = CadixButtonKind::ghost});
  cancel->set_name("variation_cancel");
  buttons->pack_start(*cancel, false, false);
  raise_ = Gtk::make_managed<CadixButton>(
      controller_->saveLabel(),
      [this] {
        tessarel::platform::spawn(tessarel::platform::widgetScope(*this),
                                  controller_->save(title_.get_text(), cost_.get_text(), revenue_.get_text()));
      },
      CadixButtonOptions{.kind = CadixButtonKind::primary});
  raise_->set_name("variation_raise");
  buttons->pack_start(*raise_, false, false);
  body->pack_start(*buttons, false, false);

  auto* chip = Gtk::make_managed<CadixChip>("DRAFT", CadixChipVariant::ai);
  auto* card = Gtk::make_managed<CadixCard>(*body, CadixCardOptions{.title = "New variation", .trailing = {chip}});
  card->set_margin_bottom(16);
  pack_start(*card, false, false);
}

VariationForm::~VariationForm() { controller_->detach(); }

void VariationForm::showSaving() {
  raise_->setText(controller_->saveLabel());
  raise_->setEnabled(!controller_->saving());
}

}  // namespace cadix

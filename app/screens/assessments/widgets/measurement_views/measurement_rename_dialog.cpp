#include "app/screens/assessments/widgets/measurement_views/measurement_rename_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/measurement/measurement_entry.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kCardWidth = 340;

std::string partName(const std::string& part) { return "measurement_rename_dialog_" + part; }

Gtk::Label* leftLabel(const std::string& part) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(partName(part));
  label->set_halign(Gtk::ALIGN_START);
  label->set_xalign(0);
  return label;
}

// The card's field, reached only while the card is being shown to give it the focus; the card owns the entry.
struct RenameForm {
  Gtk::Entry* field = nullptr;
};

std::unique_ptr<Gtk::Widget> buildCard(const std::shared_ptr<RenameForm>& form, const MeasurementEntry& entry,
                                       const OverlayDialogComplete<std::string>& complete) {
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
  card->set_name("measurement_rename_dialog");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_size_request(kCardWidth, -1);
  const int shadow = shadowExtent(dec(ThemeStyleProvider::currentTheme()).cardElevated());
  column->set_margin_start(shadow + 24);
  column->set_margin_end(shadow + 24);
  column->set_margin_top(shadow + 20);
  column->set_margin_bottom(shadow + 16);

  Gtk::Label* title = leftLabel("title");
  Gtk::Label* fieldLabel = leftLabel("field_label");
  fieldLabel->set_margin_top(16);
  fieldLabel->set_margin_bottom(4);
  auto* field = Gtk::make_managed<Gtk::Entry>();
  field->set_name(partName("field"));
  field->set_placeholder_text(entry.label);
  field->set_text(entry.shownName());
  form->field = field;

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(24);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(partName("cancel"));
  cancel->set_relief(Gtk::RELIEF_NONE);
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* save = Gtk::make_managed<Gtk::Button>("Save");
  save->set_name(partName("save"));
  save->get_style_context()->add_class("suggested-action");
  const auto submit = [field, complete] { complete(renameResult(field->get_text().raw())); };
  save->signal_clicked().connect(submit);
  field->signal_activate().connect(submit);
  actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  actions->pack_start(*save, Gtk::PACK_SHRINK);

  followScreenTheme(*card, [shown = card.get(), title, fieldLabel](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    shown->setDecoration(dec(theme).cardElevated());
    title->set_markup(styledText("Rename Measurement", theme.textTheme.titleLarge, scheme.onSurface));
    fieldLabel->set_markup(styledText("Name", theme.textTheme.labelMedium, scheme.onSurfaceVariant));
  });

  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*fieldLabel, Gtk::PACK_SHRINK);
  column->pack_start(*field, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  card->pack_start(*column, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

}  // namespace

platform::Future<std::optional<std::string>> showMeasurementRenameDialog(Gtk::Widget& context,
                                                                         const MeasurementEntry& entry) {
  auto form = std::make_shared<RenameForm>();
  OverlayDialogBuilder<std::string> builder = [form, entry](OverlayDialogComplete<std::string> complete) {
    return buildCard(form, entry, complete);
  };
  platform::Future<std::optional<std::string>> shown = showOverlayDialog<std::string>(context, std::move(builder));
  if (form->field) {
    form->field->grab_focus();
    form->field->select_region(0, -1);
  }
  return shown;
}

}  // namespace tessarel

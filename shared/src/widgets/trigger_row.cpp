#include "shared/src/widgets/trigger_row.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/modelbutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <memory>
#include <utility>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

void addEntry(Gtk::Box& menu, Gtk::Popover& popover, const std::string& name, const std::string& label,
              const std::function<void()>& action) {
  if (!action) return;
  auto* entry = Gtk::make_managed<Gtk::ModelButton>();
  entry->set_name(name);
  entry->property_text() = label;
  entry->signal_clicked().connect([&popover, action] {
    popover.popdown();
    action();
  });
  menu.pack_start(*entry, false, false);
}

AgentTriggerDelayUnit unitOf(const std::string& id) {
  for (const AgentTriggerDelayUnit unit : kTriggerDelayUnits) {
    if (unit.unit() == id) return unit;
  }
  return AgentTriggerDelayUnit::hours;
}

std::unique_ptr<Gtk::Widget> editCard(const std::string& prompt, TriggerTimingMode mode, AgentTriggerDelay delay,
                                      const OverlayDialogComplete<TriggerEditResult>& complete) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{.color = theme.dialogTheme.backgroundColor.alpha() > 0
                                                                        ? theme.dialogTheme.backgroundColor
                                                                        : theme.colorScheme.surface,
                                                           .radius = AppShape::mdBorder});
  card->set_name("trigger_edit_dialog");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  for (auto side : {&Gtk::Widget::set_margin_start, &Gtk::Widget::set_margin_end, &Gtk::Widget::set_margin_top,
                    &Gtk::Widget::set_margin_bottom}) {
    (column->*side)(20);
  }
  column->set_size_request(400, -1);
  card->pack_start(*column, true, true);
  auto* title = Gtk::make_managed<Gtk::Label>("Edit trigger");
  title->set_name("trigger_edit_title");
  title->set_xalign(0);
  title->get_style_context()->add_class("trigger_edit_title");
  column->pack_start(*title, false, false);
  auto* label = Gtk::make_managed<Gtk::Label>("Message");
  label->set_xalign(0);
  column->pack_start(*label, false, false);
  auto* text = Gtk::make_managed<Gtk::TextView>();
  text->set_name("trigger_edit_message");
  text->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text->set_size_request(-1, 80);
  text->get_buffer()->set_text(prompt);
  column->pack_start(*text, false, false);

  Gtk::SpinButton* value = nullptr;
  Gtk::ComboBoxText* unit = nullptr;
  if (mode == TriggerTimingMode::delay) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    value = Gtk::make_managed<Gtk::SpinButton>(Gtk::Adjustment::create(1, 0, 100000, 1, 10));
    value->set_name("trigger_edit_delay_value");
    value->set_numeric(true);
    value->set_value(static_cast<double>(delay.value));
    unit = Gtk::make_managed<Gtk::ComboBoxText>();
    unit->set_name("trigger_edit_delay_unit");
    for (const AgentTriggerDelayUnit each : kTriggerDelayUnits) {
      unit->append(std::string(each.unit()), std::string(each.label()));
    }
    unit->set_active_id(std::string(delay.unit.unit()));
    row->pack_start(*value, true, true);
    row->pack_start(*unit, false, false);
    column->pack_start(*row, false, false);
  }

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("trigger_edit_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* save = Gtk::make_managed<Gtk::Button>("Save");
  save->set_name("trigger_edit_save");
  save->get_style_context()->add_class("suggested-action");
  const auto read = [text, value, unit]() -> std::optional<TriggerEditResult> {
    const std::string written = text->get_buffer()->get_text();
    TriggerEditResult result{.prompt = std::string(trimText(written))};
    if (result.prompt.empty()) return std::nullopt;
    if (value) {
      const auto amount = static_cast<std::int64_t>(value->get_value_as_int());
      if (amount < 1) return std::nullopt;
      result.delay = AgentTriggerDelay{.value = amount, .unit = unitOf(unit->get_active_id())};
    }
    return result;
  };
  const auto refresh = [save, read] { save->set_sensitive(read().has_value()); };
  text->get_buffer()->signal_changed().connect(refresh);
  if (value) value->signal_value_changed().connect(refresh);
  refresh();
  save->signal_clicked().connect([complete, read] {
    if (std::optional<TriggerEditResult> result = read()) complete(std::move(result));
  });
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*save, false, false);
  column->pack_start(*actions, false, false);
  card->show_all();
  return card;
}

}  // namespace

TriggerRow::TriggerRow(const std::string& icon, const std::string& title, const std::string& subtitle, bool busy,
                       TriggerRowActions actions)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10) {
  set_name("trigger_row");
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
  image->set_valign(Gtk::ALIGN_START);
  pack_start(*image, false, false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* titleLabel = Gtk::make_managed<Gtk::Label>(title);
  titleLabel->set_name("trigger_row_title");
  titleLabel->set_xalign(0);
  titleLabel->set_line_wrap(true);
  titleLabel->set_lines(2);
  titleLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  auto* subtitleLabel = Gtk::make_managed<Gtk::Label>(subtitle);
  subtitleLabel->set_name("trigger_row_subtitle");
  subtitleLabel->set_xalign(0);
  subtitleLabel->set_line_wrap(true);
  column->pack_start(*titleLabel, false, false);
  column->pack_start(*subtitleLabel, false, false);
  pack_start(*column, true, true);
  if (busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("trigger_row_busy");
    spinner->set_size_request(16, 16);
    spinner->start();
    pack_start(*spinner, false, false);
    return;
  }
  hasMenu_ = actions.onEdit || actions.onPause || actions.onResume || actions.onCancel;
  if (!hasMenu_) return;
  auto* button = Gtk::make_managed<Gtk::MenuButton>();
  button->set_name("trigger_row_menu");
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_START);
  button->set_image_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_MENU);
  auto* popover = Gtk::make_managed<Gtk::Popover>(*button);
  auto* menu = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  menu->set_border_width(6);
  addEntry(*menu, *popover, "trigger_row_edit", "Edit", actions.onEdit);
  addEntry(*menu, *popover, "trigger_row_pause", actions.pauseLabel, actions.onPause);
  addEntry(*menu, *popover, "trigger_row_resume", actions.resumeLabel, actions.onResume);
  addEntry(*menu, *popover, "trigger_row_cancel", actions.cancelLabel, actions.onCancel);
  menu->show_all();
  popover->add(*menu);
  button->set_popover(*popover);
  pack_start(*button, false, false);
}

platform::Future<std::optional<TriggerEditResult>> showTriggerEditDialog(
    Gtk::Widget& context, const std::string& prompt, TriggerTimingMode mode,
    std::optional<AgentTriggerDelay> initialDelay) {
  const AgentTriggerDelay delay =
      initialDelay.value_or(AgentTriggerDelay{.value = 1, .unit = AgentTriggerDelayUnit::minutes});
  OverlayDialogBuilder<TriggerEditResult> builder = [prompt, mode,
                                                     delay](OverlayDialogComplete<TriggerEditResult> complete) {
    return editCard(prompt, mode, delay, complete);
  };
  return showOverlayDialog<TriggerEditResult>(context, std::move(builder));
}

}  // namespace tessarel

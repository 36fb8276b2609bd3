/*
 * Builds the card for one diary entry and keeps it in step with a form controller that holds the
 * values. The widgets write their values and day steps to the controller; the day label,
 * percentage, save label and busy state come back through showState. Summary and labour are filled
 * once at construction and not refreshed, so typing is not disturbed. A risen save count is the
 * signal that closes the form. showState uses the buttons, so it may run only once they are made.
 */
#include "hub/features/project_hub/log/log_entry_form.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include <cmath>
#include <utility>

#include "hub/features/project_hub/log/diary_markup.h"
#include "hub/providers/daily_log_form_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/text_area.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

// The text is copied into the callback because each theme change builds the markup again.
Gtk::Label* eyebrow(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  tessarel::followScreenTheme(*label, [label, text](const tessarel::ThemeData& theme) {
    label->set_markup(diaryEyebrowMarkup(theme, text, theme.colorScheme.onSurfaceVariant));
  });
  return label;
}

Gtk::Button* dayStep(const char* icon, const char* action, std::function<void()> step) {
  Gtk::Button* button = tessarel::makeIconButton(*tessarel::makeMaterialIcon(icon, 18), action);
  // The widget name depends on the action text: "Previous day" gives "daily_log_form_previous",
  // other text "daily_log_form_next". Rewording that action therefore changes the name. The
  // std::string makes this a comparison of characters, not of pointers.
  button->set_name(std::string("daily_log_form_") + (std::string(action) == "Previous day" ? "previous" : "next"));
  button->signal_clicked().connect(std::move(step));
  return button;
}

}  // namespace

LogEntryForm::LogEntryForm(tessarel::platform::ProviderContainer& container, std::string projectId,
                           std::function<void()> done, std::optional<CadixDailyLog> entry)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), done_(std::move(done)), percent_(Gtk::ORIENTATION_HORIZONTAL) {
  // Both arguments are moved into the key, so they must not be read after this. `provider` is kept
  // so that the lookup here and the binding at the end use the same key.
  const auto provider = dailyLogFormControllerProvider(DailyLogFormKey{std::move(projectId), std::move(entry)});
  controller_ = &container.notifier(provider);
  // The controller may have served an earlier form, so its count need not be zero. Starting at 2,
  // for example, this form closes when the count reaches 3.
  savesBefore_ = controller_->saves();

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* dayRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  dayRow->pack_start(*dayStep("chevron_left", "Previous day", [this] { controller_->shiftDay(-1); }), false, false);
  day_.set_name("daily_log_form_day");
  dayRow->pack_start(day_, false, false);
  dayRow->pack_start(*dayStep("chevron_right", "Next day", [this] { controller_->shiftDay(1); }), false, false);
  today_ = Gtk::make_managed<CadixButton>(
      "Today", [this] { controller_->goToday(); }, CadixButtonOptions{.kind = CadixButtonKind::ghost});
  today_->set_name("daily_log_form_today");
  dayRow->pack_start(*today_, false, false);
  column->pack_start(*dayRow, false, false);

  auto* summaryLabel = eyebrow("Summary");
  summaryLabel->set_margin_top(8);
  column->pack_start(*summaryLabel, false, false);
  summary_ = Gtk::make_managed<tessarel::TextArea>(
      "daily_log_form_summary", 3, 8, [this](std::string text) { controller_->summary = std::move(text); });
  summary_->setHint("What happened on site today");
  summary_->setText(controller_->summary);
  column->pack_start(*summary_, false, false);

  auto* labourLabel = eyebrow("Labour");
  labourLabel->set_margin_top(10);
  column->pack_start(*labourLabel, false, false);
  auto* labour = Gtk::make_managed<Gtk::Entry>();
  labour->set_name("daily_log_form_labour");
  labour->set_placeholder_text("e.g. 12 workers \u00b7 4 trades");
  // Set before the handler is connected, so filling the entry does not write back to the
  // controller.
  labour->set_text(controller_->labour);
  labour->signal_changed().connect([this, labour] { controller_->labour = labour->get_text(); });
  column->pack_start(*labour, false, false);

  auto* percentRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  percentRow->set_margin_top(10);
  percentRow->pack_start(*eyebrow("COMPLETE"), false, false);
  percent_.set_name("daily_log_form_percent");
  // The range comes before the value, since a scale clamps its value to the range in force.
  percent_.set_range(0, 100);
  percent_.set_increments(1, 10);
  percent_.set_digits(0);
  percent_.set_round_digits(0);
  percent_.set_draw_value(false);
  // Also set before its handler is connected; later writes rely on `showing_` instead.
  percent_.set_value(controller_->percent());
  percent_.signal_value_changed().connect([this] {
    if (!showing_) controller_->setPercent(percent_.get_value());
  });
  percentRow->pack_start(percent_, true, true);
  readout_.set_name("daily_log_form_percent_readout");
  // The minimum width keeps the slider from resizing as the readout grows from one digit to three.
  readout_.set_size_request(44, -1);
  readout_.set_xalign(1);
  percentRow->pack_start(readout_, false, false);
  column->pack_start(*percentRow, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  actions->set_margin_top(8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<CadixButton>(
      "Cancel", [this] { done_(); }, CadixButtonOptions{.kind = CadixButtonKind::ghost});
  cancel->set_name("daily_log_form_cancel");
  actions->pack_start(*cancel, false, false);
  save_ = Gtk::make_managed<CadixButton>(
      controller_->saveLabel(), [this] { (void)controller_->save(); },
      CadixButtonOptions{.kind = CadixButtonKind::primary});
  save_->set_name("daily_log_form_save");
  actions->pack_start(*save_, false, false);
  column->pack_start(*actions, false, false);

  auto* card = Gtk::make_managed<CadixCard>(
      *column, CadixCardOptions{.title = controller_->title(),
                                .trailing = {Gtk::make_managed<CadixChip>(controller_->chip(), CadixChipVariant::ai)}});
  card->set_name("daily_log_form");
  card->set_margin_bottom(16);
  pack_start(*card, false, false);
  // One step above application priority, so these colours win over rules the application's style
  // sheets set for the slider. The provider sits on this slider's own context and leaves other
  // scales as they are.
  percent_.get_style_context()->add_provider(percentColours_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  // The day and the readout carry theme colours in their markup, so a theme change has to run
  // showState as well as reload the slider's style.
  tessarel::followScreenTheme(readout_, [this](const tessarel::ThemeData& theme) {
    percentColours_->load_from_data(
        "scale highlight { background-color: " + tessarel::semanticColors(theme).emerald.css() +
        "; } scale trough { background-color: " + theme.colorScheme.outlineVariant.css() + "; }");
    showState();
  });
  tessarel::platform::bindController(*this, container, provider, [this](DailyLogFormController&) { showState(); });
}

LogEntryForm::~LogEntryForm() = default;

// Runs on controller notifications and on theme changes. The form's members are still used after
// `done_` returns, so that callback must not destroy the form at once.
void LogEntryForm::showState() {
  // A save went through: the section closes the form (once, however often it is shown again).
  if (controller_->saves() > savesBefore_) {
    // Raised before the call, so that a showState nested in `done_` does not run it again.
    savesBefore_ = controller_->saves();
    done_();
  }
  // A set_value below emits value_changed synchronously; while this flag is up, the handler does
  // not send the controller's own number back to it.
  showing_ = true;
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  day_.set_markup(diaryBodyMarkup(theme, controller_->dayLabel(), theme.colorScheme.onSurface, 600));
  today_->set_visible(controller_->showsToday());
  // Without this, a show_all on a parent would bring the hidden button back.
  today_->set_no_show_all(!controller_->showsToday());
  // Compares whole numbers: a slider at 42.4 against a percentage of 42 counts as equal and stays
  // put, while one at 42 against 40 moves to 40.
  if (std::round(percent_.get_value()) != controller_->percent()) percent_.set_value(controller_->percent());
  readout_.set_markup(diaryMonoMarkup(controller_->percentText(), theme.colorScheme.onSurfaceVariant));
  save_->setText(controller_->saveLabel());
  save_->setEnabled(!controller_->saving());
  save_->set_sensitive(!controller_->saving());
  showing_ = false;
}

}  // namespace cadix

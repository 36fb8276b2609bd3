/*
 * Builds the form for a new report and hands back what the user chose, creating nothing on its
 * own. The constructor lays out the header, the name entry, the assessment row and the buttons,
 * while showLink() decides what the assessment row holds from assessment_. A click in that row
 * starts runPick(), which stores the picked assessment and has showLink() draw the row again.
 * Close, "Cancel" and "Create report" end through close_, which showNewReportDialog() ties to the
 * overlay's completion; choiceOf() then reduces the overlay's answer to one optional for the
 * caller.
 */
#include "app/screens/reports/new_report_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include "app/screens/reports/assessment_picker_dialog.h"
#include "app/screens/reports/report_view_parts.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr int kNewReportDialogWidth = 520;

Gtk::Label* newReportDialogTextLabel(const std::string& text, const TextStyle& style, Color color,
                                     const std::string& name = {}) {
  return makeReportLabel(text, style, color, {.maxWidthChars = 56, .name = name});
}

Gtk::Widget* sectionLabel(const std::string& icon, const std::string& text, const ThemeData& theme) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* glyph = makeMaterialIcon(icon, 16);
  // The markup is set again to draw the glyph in the primary colour, as the call above takes no
  // colour.
  glyph->set_markup(materialIconMarkup(icon, 16, theme.colorScheme.primary));
  row->pack_start(*glyph, false, false);
  // A copy, so that the heavier weight stays out of the theme's own labelLarge.
  TextStyle style = theme.textTheme.labelLarge;
  style.fontWeight = 600;
  row->pack_start(*newReportDialogTextLabel(text, style, theme.colorScheme.onSurface), false, false);
  return row;
}

// Flattens the two levels of "no answer": the outer optional is empty when the overlay ended
// without a result, the inner one when the dialog completed with nullopt, and both come out as
// nullopt. A completed choice passes through unchanged. `shown` is taken by value, so the
// coroutine keeps the future it waits on.
platform::Future<std::optional<ReportCreationChoice>> choiceOf(
    platform::Future<std::optional<std::optional<ReportCreationChoice>>> shown) {
  const std::optional<std::optional<ReportCreationChoice>> choice = co_await shown;
  co_return choice ? *choice : std::nullopt;
}

}  // namespace

// The buttons call `close` without testing it, so it must hold a function. name_ and link_ are
// managed widgets owned by the boxes they are packed into; the dialog keeps plain pointers to them
// for its handlers.
NewReportDialog::NewReportDialog(platform::ProviderContainer& container, std::optional<ReportStarterOption> startFrom,
                                 std::function<void(std::optional<ReportCreationChoice>)> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      option_(startFrom.value_or(ReportStarterOption{})),
      close_(std::move(close)) {
  set_name("new_report_dialog");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  // The -1 leaves the height to the content, which changes little between the two forms of the
  // assessment row.
  card->set_size_request(kNewReportDialogWidth, -1);
  pack_start(*card, true, true);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(24);
  header->set_margin_end(12);
  header->set_margin_top(20);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*newReportDialogTextLabel("New report", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                               "new_report_dialog_title"),
                     false, false);
  // Tests startFrom and not option_, which holds a default option when none was given and so
  // cannot tell the two cases apart.
  const std::string subtitle =
      startFrom ? "Starting from " + option_.title() + ". You can change its layout and wording afterwards."
                : "Once created, the report guides you through a starting point, its material, and a first draft.";
  titles->pack_start(*newReportDialogTextLabel(subtitle, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                                               "new_report_dialog_subtitle"),
                     false, false);
  header->pack_start(*titles, true, true);
  auto* closeButton = Gtk::make_managed<Gtk::Button>();
  closeButton->set_name("new_report_dialog_close");
  nameIconControl(*closeButton, "Close");
  closeButton->set_relief(Gtk::RELIEF_NONE);
  closeButton->set_valign(Gtk::ALIGN_START);
  closeButton->add(*makeMaterialIcon("close", 20));
  closeButton->signal_clicked().connect([this] { close_(std::nullopt); });
  header->pack_start(*closeButton, false, false);
  card->pack_start(*header, false, false);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  body->set_margin_start(24);
  body->set_margin_end(24);
  body->set_margin_top(16);
  body->set_margin_bottom(20);
  body->pack_start(*sectionLabel("edit", "Name", theme), false, false);
  name_ = Gtk::make_managed<Gtk::Entry>();
  name_->set_name("new_report_dialog_name");
  name_->set_placeholder_text("e.g. Roof damage — 14 Marine Parade");
  // Focus is asked for when the entry is mapped: during construction the dialog is not in a window
  // yet, so a grab here would not put the cursor in the field.
  name_->signal_map().connect([this] { name_->grab_focus(); });
  body->pack_start(*name_, false, false);
  auto* assessmentLabel = sectionLabel("home_work", "Assessment (optional)", theme);
  assessmentLabel->set_margin_top(12);
  body->pack_start(*assessmentLabel, false, false);
  body->pack_start(
      *newReportDialogTextLabel("Link an assessment so the report can draw on its schedule, evidence, and pricing.",
                                theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
      false, false);
  // An empty row that keeps its place in the body; showLink() swaps its children, so a later pick
  // or removal leaves the rest of the layout alone.
  link_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  body->pack_start(*link_, false, false);
  card->pack_start(*body, false, false);
  // The row must exist before this call, which fills it for the first time in the "nothing linked"
  // form.
  showLink();

  card->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_start(24);
  actions->set_margin_end(24);
  actions->set_margin_top(12);
  actions->set_margin_bottom(16);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("new_report_dialog_cancel");
  // Ends like the close button: the typed name and any picked assessment are dropped.
  cancel->signal_clicked().connect([this] { close_(std::nullopt); });
  auto* create = Gtk::make_managed<Gtk::Button>("Create report");
  create->set_name("new_report_dialog_create");
  create->get_style_context()->add_class("suggested-action");
  // The entry is read at the click, so the last edit counts. A typed "  Roof damage " is handed on
  // as "Roof damage". A blank name is not refused here: it goes on as an empty string, and without
  // a pick the assessment is null.
  create->signal_clicked().connect([this] {
    const std::string typed = name_->get_text();
    close_(ReportCreationChoice{option_, std::string(trimText(typed)), assessment_});
  });
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*create, false, false);
  card->pack_start(*actions, false, false);
  show_all();
}

// Draws the row afresh from assessment_, so whoever changes that field must call this afterwards.
// Without an assessment there is one pick button; with one there is a chip to replace it and a
// button to remove it.
void NewReportDialog::showLink() {
  discardChildren(*link_);
  if (!assessment_) {
    auto* pick = Gtk::make_managed<Gtk::Button>("Choose an assessment");
    pick->set_name("new_report_dialog_pick_assessment");
    pick->signal_clicked().connect([this] { platform::spawn(scope_, runPick(this, scope_.token())); });
    link_->pack_start(*pick, false, false);
  } else {
    // The label is the assessment's name, or its id when it has no name, or empty text when it has
    // neither.
    auto* chip = Gtk::make_managed<Gtk::Button>(assessment_->name.value_or(assessment_->id.value_or("")));
    chip->set_name("new_report_dialog_assessment_chip");
    // The chip opens the same picker; the present assessment stays linked until another is picked.
    chip->signal_clicked().connect([this] { platform::spawn(scope_, runPick(this, scope_.token())); });
    link_->pack_start(*chip, false, false);
    auto* remove = Gtk::make_managed<Gtk::Button>();
    remove->set_name("new_report_dialog_assessment_chip_delete");
    nameIconControl(*remove, "Remove");
    remove->set_relief(Gtk::RELIEF_NONE);
    remove->add(*makeMaterialIcon("close", 16));
    // The field is cleared first, because showLink() picks the row's form from it.
    remove->signal_clicked().connect([this] {
      assessment_.reset();
      showLink();
    });
    link_->pack_start(*remove, false, false);
  }
  // New GTK 3 children start hidden, and the constructor's show_all() has long run when the row is
  // drawn again.
  link_->show_all();
}

// Static, with `self` passed in, because the dialog may be closed while the picker is open. The
// token is held by the coroutine itself, so it can be asked after the wait without touching the
// dialog.
platform::Future<void> NewReportDialog::runPick(NewReportDialog* self, platform::CancellationToken token) {
  platform::Future<std::shared_ptr<Assessment>> picking = showAssessmentPickerDialog(*self, self->container_);
  std::shared_ptr<Assessment> picked = co_await picking;
  // Must stay ahead of every use of `self` after the wait. An empty pick also ends here, so
  // leaving the picker keeps an earlier assessment.
  if (token.isCancelled() || !picked) co_return;
  self->assessment_ = std::move(picked);
  self->showLink();
}

// `container` is captured by reference and must outlive the dialog, while startFrom and `complete`
// are copied into the closures that use them. A button's nullopt is passed to `complete` like a
// real choice, which is why the overlay's type nests one optional in another.
platform::Future<std::optional<ReportCreationChoice>> showNewReportDialog(
    Gtk::Widget& context, platform::ProviderContainer& container, std::optional<ReportStarterOption> startFrom) {
  return choiceOf(showOverlayDialog<std::optional<ReportCreationChoice>>(
      context, [&container, startFrom](OverlayDialogComplete<std::optional<ReportCreationChoice>> complete) {
        return std::make_unique<NewReportDialog>(
            container, startFrom, [complete](std::optional<ReportCreationChoice> choice) { complete(choice); });
      }));
}

}  // namespace tessarel

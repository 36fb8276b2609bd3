/*
 * Builds the card for a tender that has files: one row per file with its indexing state, and
 * beside the rows the buttons that start work on them. The constructor stores the options, derives
 * the header texts from stage and files, and passes buildRows and buildStartActions as the makers
 * of the two-part body. Both read only `options_` and the current theme, so each form of the body
 * shows the same content. The card has no way to take new files or a new stage: a change needs a
 * new card.
 */
#include "app/screens/assessments/tender/guided_pipeline_card.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/screens/assessments/tender/guided_card_rules.h"
#include "app/screens/assessments/tender/guided_card_shell.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

// The one source of a state's colour: the icon, the chip's text, its fill and its border all
// derive from it. The switch has no default, and the return after it covers a value outside the
// four states.
Color chipColor(FileStateChip chip, const ThemeData& theme) {
  switch (chip) {
    case FileStateChip::ready:
      return semanticColors(theme).emerald;
    case FileStateChip::failed:
      return theme.colorScheme.error;
    case FileStateChip::queued:
      return semanticColors(theme).amber;
    case FileStateChip::indexing:
      return theme.colorScheme.primary;
  }
  return theme.colorScheme.primary;
}

// Only a file being indexed gets the moving spinner, and `color` plays no part there. Of the other
// states, queued is the one that falls through to the "schedule" icon.
Gtk::Widget* makeStatusMark(FileStateChip chip, Color color) {
  if (chip == FileStateChip::indexing) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(14, 14);
    spinner->start();
    return spinner;
  }
  const char* icon = chip == FileStateChip::ready    ? "check_circle"
                     : chip == FileStateChip::failed ? "error"
                                                     : "schedule";
  return makeColoredIcon(icon, 16, color);
}

// Whether `action` holds a callback decides if the button can be pressed, so callers pass their
// option straight in. `styleClass` may be null for a plain button.
Gtk::Button* makeActionButton(const std::string& name, const std::string& label, const char* styleClass,
                              const std::function<void()>& action) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  if (styleClass) button->get_style_context()->add_class(styleClass);
  button->set_sensitive(static_cast<bool>(action));
  // The callback is copied into the handler, which therefore does not depend on the caller's
  // reference after this function returns.
  button->signal_clicked().connect([action] {
    if (action) action();
  });
  return button;
}

}  // namespace

// The makers capture `this` because the second form may be made well after construction, when the
// width first crosses the limit. The null argument is the shell's `trailing`: this card has
// nothing at the top right.
GuidedPipelineCard::GuidedPipelineCard(GuidedPipelineCardOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  set_name("guided_pipeline_card");
  const GuidedCardCopy copy = pipelineCardCopy(options_.stage, options_.files);
  Gtk::Widget* body = makeGuidedCardBody([this] { return buildRows(); }, [this] { return buildStartActions(); });
  auto* shell = Gtk::make_managed<GuidedCardShell>(copy.eyebrow, copy.title, copy.description, nullptr, *body);
  pack_start(*shell, false, false);
  show_all();
}

// Makes new widgets on each call. Names carry the position in `files`, not an id, so
// "guided_file_row_0" is whichever file comes first.
Gtk::Widget* GuidedPipelineCard::buildRows() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  rows->set_name("guided_file_rows");
  // With eight as the maximum, 3 files give rows 0 to 2, and 11 files give rows 0 to 7 with the
  // rest left to the overflow line.
  const std::size_t shown = std::min(options_.files.size(), kPipelineCardMaxRows);
  for (std::size_t index = 0; index < shown; ++index) {
    const std::shared_ptr<AssessmentFile>& file = options_.files[index];
    const std::string suffix = std::to_string(index);
    const FileStateChip chip = fileStateChipFor(file->status);
    const Color color = chipColor(chip, theme);
    auto* row = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.surfaceContainerLow, .radius = AppShape::smBorder});
    row->set_name("guided_file_row_" + suffix);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    line->property_margin() = 10;
    line->pack_start(*makeStatusMark(chip, color), false, false);
    Gtk::Label* name = makeStyledLabel(fileStateRowLabel(*file), theme.textTheme.bodyMedium,
                                       theme.colorScheme.onSurface, "guided_file_name_" + suffix);
    // A long file name is cut with an ellipsis, so it cannot push the chip and "Retry" out of the
    // row.
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    name->set_xalign(0);
    line->pack_start(*name, true, true);
    // One colour in three strengths: a tenth for the fill, three tenths for the border and the
    // full colour for the text.
    auto* pill = Gtk::make_managed<DecoratedBox>(BoxDecoration{
        .color = color.withOpacity(0.1), .border = BoxBorder{color.withOpacity(0.3), 1}, .radius = AppShape::xsBorder});
    pill->set_name("guided_file_chip_" + suffix);
    TextStyle chipStyle = theme.textTheme.labelSmall;
    chipStyle.fontWeight = 600;
    Gtk::Label* chipLabel =
        makeStyledLabel(std::string(fileStateChipLabel(chip)), chipStyle, color, "guided_file_chip_label_" + suffix);
    chipLabel->set_margin_start(8);
    chipLabel->set_margin_end(8);
    chipLabel->set_margin_top(2);
    chipLabel->set_margin_bottom(2);
    pill->add(*chipLabel);
    pill->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*pill, false, false);
    if (chip == FileStateChip::failed && options_.onRetryIndex) {
      auto* retry = Gtk::make_managed<Gtk::Button>(std::string(kRetryLabel));
      retry->set_name("guided_file_retry_" + suffix);
      retry->set_relief(Gtk::RELIEF_NONE);
      // `file` is a reference to the list's entry, but the capture copies the shared pointer, so
      // the handler keeps the file alive by itself.
      retry->signal_clicked().connect([onRetry = options_.onRetryIndex, file] { onRetry(file); });
      line->pack_start(*retry, false, false);
    }
    row->add(*line);
    rows->pack_start(*row, false, false);
  }
  // Takes the full number of files, not the number left over; without a line to show it gives no
  // value and nothing is packed.
  if (const std::optional<std::string> more = pipelineOverflowLine(options_.files.size())) {
    Gtk::Label* overflow =
        makeStyledLabel(*more, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, "guided_file_overflow");
    overflow->set_xalign(0);
    rows->pack_start(*overflow, false, false);
  }
  return rows;
}

// Indexing changes only the heading and the note here. The buttons follow their callbacks alone,
// so a run can be started while files are still being indexed if the callback is given.
Gtk::Widget* GuidedPipelineCard::buildStartActions() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool indexing = pipelineIsIndexing(options_.files);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->set_name("guided_start_actions");
  TextStyle headingStyle = theme.textTheme.titleSmall;
  headingStyle.fontWeight = 600;
  Gtk::Label* heading = makeStyledLabel(std::string(startActionsHeading(indexing)), headingStyle,
                                        theme.colorScheme.onSurface, "guided_start_heading");
  heading->set_xalign(0);
  column->pack_start(*heading, false, false);
  column->pack_start(*makeActionButton("guided_run_assessment", std::string(kRunFullAssessmentLabel),
                                       "suggested-action", options_.onRunAssessment),
                     false, false);
  column->pack_start(*makeActionButton("guided_generate_summary", std::string(kGenerateSummaryLabel), nullptr,
                                       options_.onGenerateSummary),
                     false, false);
  // Checked here, as makeActionButton would show a button without a callback greyed out instead of
  // leaving it out.
  if (options_.onInstructAgent) {
    Gtk::Button* instruct =
        makeActionButton("guided_instruct_agent", std::string(kInstructAgentLabel), nullptr, options_.onInstructAgent);
    instruct->set_image(*makeColoredIcon("chat", 16, theme.colorScheme.primary));
    nameControl(*instruct, std::string(kInstructAgentLabel));
    // GTK may hide images on buttons that also have a label, depending on the desktop's settings;
    // this shows the icon regardless.
    instruct->set_always_show_image(true);
    column->pack_start(*instruct, false, false);
  }
  Gtk::Label* note = makeStyledLabel(std::string(startActionsNote(indexing)), theme.textTheme.bodySmall,
                                     theme.colorScheme.onSurfaceVariant, "guided_start_note");
  note->set_xalign(0);
  note->set_line_wrap(true);
  // Lets the note wrap inside the narrow third of the card instead of asking for its full length.
  note->set_max_width_chars(1);
  column->pack_start(*note, false, false);
  return column;
}

}  // namespace tessarel

/*
 * Lays out a worked-out quote submission as one card column: scope rows, additional items,
 * inclusions, exclusions, notes and total, in that order. makeQuoteSubmissionPanel decides which
 * sections appear and sets dividers between them, while addRows draws the lines of both row lists.
 * Prices and totals arrive as finished texts, so nothing is calculated here.
 */
#include "app/screens/assessments/quotes/quote_submission_panel.h"

#include <gtkmm/separator.h>

#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "app/screens/assessments/quotes/quote_screen_parts.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

namespace {

constexpr int kIndent = 12;
constexpr int kTotalWidth = 80;

// Row names combine the panel's name, the kind and the position, such as "<name>_row_0" and
// "<name>_additional_0", so the two lists cannot clash although each counts from 0.
void addRows(Gtk::Box& column, const std::vector<QuoteSubmissionRow>& rows, const ThemeData& theme,
             const std::string& name, const std::string& kind) {
  const ColorScheme& scheme = theme.colorScheme;
  const TextTheme& text = theme.textTheme;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QuoteSubmissionRow& row = rows[i];
    const std::string rowName = name + "_" + kind + "_" + std::to_string(i);
    const bool group = row.kind == QuoteSubmissionRow::Kind::group;
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_name(rowName);
    // Nesting shows as 12 px per level: depth 0 starts at the edge, depth 2 at 24 px.
    line->set_margin_start(kIndent * row.depth);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    Gtk::Label* label = quoteLabel(
        row.label,
        group || row.kind == QuoteSubmissionRow::Kind::additional ? quoteWeighted(text.bodySmall, 600) : text.bodySmall,
        scheme.onSurface, rowName + "_label");
    // The two-line limit works just with wrapping and ellipsis both on; quoteLabel has already
    // turned on wrapping.
    label->set_lines(2);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    left->pack_start(*label, Gtk::PACK_SHRINK);
    if (row.note) {
      Gtk::Label* note = quoteLabel(*row.note, text.labelSmall, scheme.onSurfaceVariant, rowName + "_note");
      // get_label returns the markup quoteLabel set, so the note keeps its style inside the italic
      // tag. get_text would return the bare text, without style or escaping.
      note->set_markup("<i>" + note->get_label() + "</i>");
      left->pack_start(*note, Gtk::PACK_SHRINK);
    }
    // The left part takes the spare width, which pushes price and total to the right edge.
    line->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
    // A group row has no price label but still shows its total.
    if (!group) {
      line->pack_start(*quoteLabel(row.price, text.bodySmall, scheme.onSurfaceVariant, rowName + "_price"),
                       Gtk::PACK_SHRINK);
    }
    Gtk::Label* total = quoteLabel(row.total, quoteWeighted(text.bodySmall, 600), scheme.onSurface, rowName + "_total");
    total->set_xalign(1);
    // A minimum width with right-aligned text lines the totals up across rows; a longer total
    // widens its own row's label.
    total->set_size_request(kTotalWidth, -1);
    line->pack_start(*total, Gtk::PACK_SHRINK);
    column.pack_start(*line, Gtk::PACK_SHRINK);
  }
}

}  // namespace

// quoteCard sets `outer`, which is the widget to return; `column` is the part inside it that gets
// filled. Just the bottom corners are rounded, leaving the top edge square.
Gtk::Widget* makeQuoteSubmissionPanel(const QuoteSubmission& submission, const ThemeData& theme,
                                      const std::string& name) {
  const ColorScheme& scheme = theme.colorScheme;
  const TextTheme& text = theme.textTheme;
  DecoratedBox* outer = nullptr;
  Gtk::Box* column = quoteCard(
      outer,
      BoxDecoration{.color = scheme.surfaceContainer, .radius = BorderRadius{.bottomRight = 12, .bottomLeft = 12}},
      name);
  const auto divider = [column] { column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK); };
  const auto heading = [&](const std::string& label, const std::string& widgetName) {
    column->pack_start(
        *quoteLabel(label, quoteWeighted(text.labelSmall, 700), scheme.onSurfaceVariant, name + "_" + widgetName),
        Gtk::PACK_SHRINK);
  };
  heading("Submission", "heading");
  if (submission.noLines) {
    column->pack_start(
        *quoteLabel("No line prices submitted.", text.bodySmall, scheme.onSurfaceVariant, name + "_no_lines"),
        Gtk::PACK_SHRINK);
  } else {
    addRows(*column, submission.scope, theme, name, "row");
  }
  if (!submission.additional.empty()) {
    divider();
    heading("Additional items", "additional");
    addRows(*column, submission.additional, theme, name, "additional");
  }
  // Inclusions and exclusions share one divider, drawn when either is present.
  if (submission.inclusions || submission.exclusions) divider();
  if (submission.inclusions) {
    // The heading's name ends in "_heading" because the text below takes the plain "_inclusions".
    heading("Inclusions", "inclusions_heading");
    column->pack_start(*quoteLabel(*submission.inclusions, text.bodySmall, scheme.onSurface, name + "_inclusions"),
                       Gtk::PACK_SHRINK);
  }
  if (submission.exclusions) {
    heading("Exclusions", "exclusions_heading");
    column->pack_start(*quoteLabel(*submission.exclusions, text.bodySmall, scheme.onSurface, name + "_exclusions"),
                       Gtk::PACK_SHRINK);
  }
  if (submission.notes) {
    divider();
    heading("Contractor notes", "notes_heading");
    column->pack_start(*quoteLabel(*submission.notes, text.bodySmall, scheme.onSurface, name + "_notes"),
                       Gtk::PACK_SHRINK);
  }
  if (submission.total) {
    divider();
    Gtk::Label* total =
        quoteLabel(*submission.total, quoteWeighted(text.bodyMedium, 700), scheme.onSurface, name + "_total");
    total->set_xalign(1);
    column->pack_start(*total, Gtk::PACK_SHRINK);
  }
  return outer;
}

}  // namespace tessarel

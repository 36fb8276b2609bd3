/*
 * Builds the reports screen as a fixed frame around one holder box, whose content is replaced
 * whole by each rebuild. A change of the report list or of the company currency requests a
 * rebuild, which reads both again and shows a placeholder, an empty state or one card per report.
 * The functions in the unnamed namespace make the parts of a card. While a draft is being issued,
 * its gesture and progress line change in place through a binding of their own, without a rebuild.
 */
#include "hub/features/finance_hub/reports/reports_view.h"

#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <utility>
#include <vector>

#include "hub/features/finance_hub/reports/reports_rules.h"
#include "hub/models/cadix_finance_analysis.h"
#include "hub/models/cadix_finance_json.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/finance_card_actions.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_proposal_card.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/finance_holder_placeholder.h"
#include "hub/shared/cadix/finance_markup.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Money;
using tessarel::ThemeData;

constexpr const char* kLede =
    "Financial and performance reports drafted from the same certified figures on every other screen. You read, "
    "adjust, approve \u2014 they issue under your name, so nothing goes out unread.";

Gtk::Label* smallMono(const std::string& name, const std::string& text) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, [text](const ThemeData& theme) {
    return financeMonoMarkup(text, theme.colorScheme.onSurfaceVariant, 10.5, 400);
  });
  label->set_valign(Gtk::ALIGN_CENTER);
  return label;
}

// Title and status chip are always present; a blank period or an empty generated line adds no
// child, so no gap is left for it. The line wraps when the card is narrow.
Gtk::Widget* header(const CadixFinanceReport& report) {
  const bool draft = reportIsDraft(report);
  auto* line = Gtk::make_managed<tessarel::WrapBox>(10, 6);
  line->set_name("report_header");
  const std::string title = reportTitle(report);
  Gtk::Label* titleLabel = tessarel::makeThemedMarkupLabel("report_title", [title](const ThemeData& theme) {
    return tessarel::styledText(title, theme.textTheme.titleMedium, theme.colorScheme.onSurface);
  });
  titleLabel->set_line_wrap(true);
  line->add(*titleLabel);
  auto* chip =
      Gtk::make_managed<CadixChip>(draft ? "DRAFT" : "ISSUED", draft ? CadixChipVariant::ai : CadixChipVariant::set);
  chip->set_name("report_status_chip");
  chip->set_valign(Gtk::ALIGN_CENTER);
  line->add(*chip);
  if (!financeTrimmed(report.period).empty()) line->add(*smallMono("report_period", report.period));
  if (const std::string generated = reportGeneratedLine(report); !generated.empty()) {
    line->add(*smallMono("report_generated", generated));
  }
  return line;
}

// The margins go on the content and not on the box, so the fill reaches the box's edge and the
// space lies inside it. The content must not have a parent yet, since pack_start gives it one.
Gtk::Widget* filledBox(const std::string& name, Gtk::Widget& content) {
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  box->set_name(name);
  tessarel::followScreenTheme(*box,
                              [box](const ThemeData& theme) { box->setDecoration(tessarel::dec(theme).cardFilled()); });
  content.set_margin_start(12);
  content.set_margin_end(12);
  content.set_margin_top(10);
  content.set_margin_bottom(10);
  box->pack_start(content, true, true);
  return box;
}

Gtk::Widget* figureRow(const CadixReportFigure& figure, const std::string& currency) {
  // Three columns sharing the width 3 : 2 : 3.
  auto* row = Gtk::make_managed<Gtk::Grid>();
  row->set_name("report_figure");
  // Each row is a grid of its own, so equal columns are what line the rows up. At 456 px, seven
  // gaps of 8 leave 400, or 50 per column: the label gets 3 x 50 + 2 x 8 = 166, the value 108 and
  // the source 166.
  row->set_column_homogeneous(true);
  row->set_column_spacing(8);
  row->set_margin_start(12);
  row->set_margin_end(12);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  const std::string label = reportFigureLabel(figure);
  // The amount becomes fixed text here, so a new currency reaches it only through a rebuild.
  const std::string value = Money::format(figure.valueCents, currency);
  const std::string source = reportFigureSource(figure);
  Gtk::Label* labelText = tessarel::makeThemedMarkupLabel("report_figure_label", [label](const ThemeData& theme) {
    return financeTextMarkup(label, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize, 500);
  });
  // Lets the label shrink below its full width. Without it one long label would widen all eight
  // columns, as they share one width.
  labelText->set_ellipsize(Pango::ELLIPSIZE_END);
  row->attach(*labelText, 0, 0, 3, 1);
  Gtk::Label* valueText = tessarel::makeThemedMarkupLabel("report_figure_value", [value](const ThemeData& theme) {
    return financeMonoMarkup(value, theme.colorScheme.onSurface, 11.5, 600);
  });
  valueText->set_xalign(1);
  row->attach(*valueText, 3, 0, 2, 1);
  Gtk::Label* sourceText = tessarel::makeThemedMarkupLabel("report_figure_source", [source](const ThemeData& theme) {
    return financeMonoMarkup(source, theme.colorScheme.onSurfaceVariant, 10, 400);
  });
  sourceText->set_xalign(1);
  sourceText->set_ellipsize(Pango::ELLIPSIZE_END);
  // Keeps the height request to one line whatever the source text holds.
  sourceText->set_single_line_mode(true);
  row->attach(*sourceText, 5, 0, 3, 1);
  return row;
}

// The heading is shown in both cases; an empty list ends early with a note in place of the
// bordered table.
Gtk::Widget* figures(const CadixFinanceReport& report, const std::string& currency) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->pack_start(*tessarel::makeThemedMarkupLabel("report_figures_heading",
                                                      [](const ThemeData& theme) {
                                                        return financeEyebrowMarkup(theme, "FIGURES",
                                                                                    theme.colorScheme.onSurfaceVariant);
                                                      }),
                     false, false);
  if (report.figures.empty()) {
    column->pack_start(*tessarel::makeThemedMarkupLabel("report_no_figures",
                                                        [](const ThemeData& theme) {
                                                          return financeTextMarkup("No figures listed for this report.",
                                                                                   theme.colorScheme.onSurfaceVariant,
                                                                                   theme.textTheme.bodySmall.fontSize);
                                                        }),
                       false, false);
    return column;
  }
  auto* table = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  table->set_name("report_figures");
  tessarel::followScreenTheme(*table, [table](const ThemeData& theme) {
    table->setDecoration(
        tessarel::BoxDecoration{.border = tessarel::BoxBorder{.color = theme.colorScheme.outlineVariant, .width = 1},
                                .radius = tessarel::BorderRadius::circular(4)});
  });
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (std::size_t i = 0; i < report.figures.size(); ++i) {
    // Separators go between rows only: three figures get two, and none doubles the table's border.
    if (i > 0) rows->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    rows->pack_start(*figureRow(report.figures[i], currency), false, false);
  }
  table->pack_start(*rows, true, true);
  column->pack_start(*table, false, false);
  return column;
}

}  // namespace

ReportsView::ReportsView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("ReportsView");
  // Must exist before the bindings and the first rebuild, which all use it.
  holder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 08 \u2014 Reports",
                                                                        .title = "Written, waiting on your name",
                                                                        .lede = kLede,
                                                                        .child = holder_});
  pack_start(*frame, true, true);
  // Generic because the two providers hand over different value types. The value is ignored, since
  // rebuild() reads the current state itself.
  const auto request = [this](const auto&) { rebuildLater_.request(); };
  // Bound to the holder and not to a card, because the holder stays while rebuild() discards its
  // children.
  platform::bindProvider(*holder_, container_, cadixFinanceReportsProvider, request);
  platform::bindProvider(*holder_, container_, cadixCompanyCurrencyProvider, request);
  // The first content is built directly, so the holder is filled before the frame is shown.
  rebuild();
  frame->show_all();
}

// Picks the content in order: placeholder, empty state, list. Each later step runs only while
// nothing has been chosen.
void ReportsView::rebuild() {
  const auto& reports = container_.read(cadixFinanceReportsProvider);
  // Null is taken to mean that a list is present: the code below dereferences reports.value() with
  // no further test. The callback invalidates the provider, and the resulting change returns here
  // through the binding.
  Gtk::Widget* shown = financeHolderPlaceholder(reports, "Reports could not be loaded: ", "Loading reports",
                                                [this] { container_.invalidate(cadixFinanceReportsProvider); });
  if (!shown && reports.value()->empty()) {
    shown = Gtk::make_managed<CadixHubEmpty>(
        "No reports drafted yet",
        "When the model drafts a financial or performance report it lands here, waiting on your name.");
  }
  if (!shown) {
    const std::string currency = container_.read(cadixCompanyCurrencyProvider);
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    list->set_name("reports_list");
    // The sort works on a copy, so the provider's list keeps its order. That copy is gone after
    // the loop, so a card's callbacks must hold their own copies of what they need from the
    // report, as the label closures do.
    for (const CadixFinanceReport& report : reportsInShownOrder(*reports.value())) {
      list->pack_start(*reportCard(report, currency), false, false);
    }
    shown = list;
  }
  // The old content goes only once the new is complete, so a draft's new card is bound to its
  // issue action before the old card is dropped.
  tessarel::discardChildren(*holder_);
  holder_->pack_start(*shown, false, false);
  shown->show_all();
}

// Stacks header, summary if not blank, figures and, for a draft only, the issue gesture with its
// progress line.
Gtk::Widget* ReportsView::reportCard(const CadixFinanceReport& report, const std::string& currency) {
  const bool draft = reportIsDraft(report);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  content->pack_start(*header(report), false, false);
  if (const std::string summary = financeTrimmed(report.summary); !summary.empty()) {
    Gtk::Label* text = tessarel::makeThemedMarkupLabel("report_summary", [summary](const ThemeData& theme) {
      return financeTextMarkup(summary, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize);
    });
    text->set_line_wrap(true);
    content->pack_start(*filledBox("report_summary_box", *text), false, false);
  }
  content->pack_start(*figures(report, currency), false, false);
  if (draft) {
    // The report's action, which a card made anew binds again: running, it keeps the gesture off.
    const auto provider = reportIssueActionProvider(report.id);
    // The closures below keep this plain pointer, so the action has to stay alive as long as the
    // card can call them.
    ReportIssueAction* action = &container_.notifier(provider);
    // Reads running() on each call, so one builder serves both the first state and every update.
    // It captures the pointer by value because it is used after this function has returned.
    const auto gestureOf = [action] {
      return CadixGesture{.primaryLabel = "Approve & issue",
                          .onApprove = [action] { (void)action->issue(); },
                          .enabled = !action->running()};
    };
    auto* gesture = Gtk::make_managed<CadixGestureGroup>(gestureOf(), false);
    gesture->set_name("report_issue");
    gesture->set_halign(Gtk::ALIGN_START);
    content->pack_start(*gesture, false, false);
    Gtk::Label* issuing = tessarel::makeThemedMarkupLabel("report_issuing", [](const ThemeData& theme) {
      return financeTextMarkup("Issuing report\u2026", theme.colorScheme.onSurfaceVariant,
                               theme.textTheme.bodySmall.fontSize);
    });
    // rebuild() ends in show_all(), which would otherwise reveal this line on an idle draft; only
    // set_visible() below shows it.
    issuing->set_no_show_all(true);
    content->pack_start(*issuing, false, false);
    // Both widgets sit in the same card and go together, so the binding on the gesture can also
    // update the line. When issuing starts, the gesture is disabled and the line appears; when it
    // stops, both turn back.
    tessarel::platform::bindController(*gesture, container_, provider,
                                       [gesture, issuing, gestureOf](ReportIssueAction& shown) {
                                         gesture->setGesture(gestureOf(), false);
                                         issuing->set_visible(shown.running());
                                       });
  }
  // The optional is spelled out so that both arms of the conditional share a type with nullopt. A
  // draft passes no text; any other status passes "ISSUED".
  auto* card =
      Gtk::make_managed<CadixProposalCard>(draft ? CadixProposalVisualState::proposed : CadixProposalVisualState::set,
                                           *content, draft ? std::nullopt : std::optional<std::string>("ISSUED"));
  card->set_name("report_card_" + report.id);
  return card;
}

}  // namespace cadix

/*
 * Builds the whole card for one conflict in the constructor: a head row, the question, the
 * explanation, the gestures and the footer, stacked in one box inside a proposal card. The texts
 * are composed once from the conflict, while their colours come from the theme through a shared
 * label helper. Nothing here updates a card later, so a new busy state or queue position takes a
 * new card.
 */
#include "hub/features/project_hub/schedule/resequence_proposal_card.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <array>
#include <string>
#include <utility>

#include "hub/features/project_hub/flow/flow_functions.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_proposal_card.h"
#include "hub/shared/cadix/finance_markup.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// Monday first, to match ISO weekdays, which run from 1 to 7: a clash on a Wednesday is 3 and
// reads index 2.
constexpr std::array<const char*, 7> kResequenceWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                            "Friday", "Saturday", "Sunday"};

// The formatter is given a moment, not a date, so the day is placed at its local midnight first.
std::string resequenceDay(const tessarel::CivilDate& day) { return formatCadixDay(tessarel::localMidnight(day)); }
std::string resequenceDayYear(const tessarel::CivilDate& day) {
  return formatCadixDayYear(tessarel::localMidnight(day));
}

// The closure owns the text and takes its colour from the theme it is passed, so the label can be
// drawn again under another theme without the card's help.
Gtk::Label* resequenceText(const std::string& name, std::string text, double pixels, bool muted, bool mono) {
  Gtk::Label* label =
      tessarel::makeThemedMarkupLabel(name, [text = std::move(text), pixels, muted, mono](const ThemeData& theme) {
        const tessarel::Color color = muted ? theme.colorScheme.onSurfaceVariant : theme.colorScheme.onSurface;
        return mono ? financeMonoMarkup(text, color, pixels, 400) : financeTextMarkup(text, color, pixels, 400);
      });
  label->set_line_wrap(true);
  // Breaks inside a word when it must, so a long task name without spaces cannot force the card
  // wider.
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return label;
}

Gtk::Button* resequenceArrow(const char* name, const char* icon, const char* action, std::function<void()> pressed) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button->set_relief(Gtk::RELIEF_NONE);
  tessarel::nameIconControl(*button, action);
  // Must come before the move below, after which `pressed` no longer tells whether there was an
  // action. Without one no handler is connected either, as calling an empty std::function throws.
  button->set_sensitive(static_cast<bool>(pressed));
  if (pressed) button->signal_clicked().connect(std::move(pressed));
  return button;
}

// The queue navigator: previous, "<position> of <total>", next.
Gtk::Box* resequenceQueueNav(const ResequenceProposalCardOptions& options) {
  // Takes the options by const reference, so the arrows get copies of their actions and the
  // constructor can still move the others out afterwards. The busy flag is not looked at: the
  // queue can be paged while a move runs.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  row->set_name("resequence_queue");
  row->pack_start(
      *resequenceArrow("resequence_previous", "go-previous-symbolic", "Previous proposal", options.onPrevious), false,
      false);
  row->pack_start(
      *resequenceText("resequence_position", std::to_string(options.position) + " of " + std::to_string(options.total),
                      12, true, true),
      false, false);
  row->pack_start(*resequenceArrow("resequence_next", "go-next-symbolic", "Next proposal", options.onNext), false,
                  false);
  return row;
}

}  // namespace

ResequenceProposalCard::ResequenceProposalCard(const ResequenceConflict& conflict,
                                               ResequenceProposalCardOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("resequence_" + conflict.key());
  // A conflict may lack either task; the sentences below then still read whole.
  const std::string first = conflict.first ? taskNameOrUntitled(*conflict.first) : "Untitled task";
  const std::string second = conflict.second ? taskNameOrUntitled(*conflict.second) : "Untitled task";
  const std::string who = conflict.firstName();
  const int shift = conflict.shiftDays();

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*resequenceText("resequence_title", "Proposed resequence", 14, false, false), false, false);
  if (options.total > 1) head->pack_start(*resequenceQueueNav(options), false, false);
  auto* chip = Gtk::make_managed<CadixChip>("DRAFT", CadixChipVariant::ai);
  chip->set_valign(Gtk::ALIGN_CENTER);
  // Packed from the end, so the chip keeps to the far edge with or without the navigator.
  head->pack_end(*chip, false, false);
  content->pack_start(*head, false, false);

  const char* weekday = kResequenceWeekdays[static_cast<std::size_t>(tessarel::isoWeekday(conflict.clashDay) - 1)];
  content->pack_start(*resequenceText("resequence_question",
                                      "Two tasks claim " + who + " on " + weekday + " \u2014 move \u2018" + second +
                                          "\u2019 to " + resequenceDayYear(conflict.proposedStart) + "?",
                                      15, false, false),
                      false, false);
  // Names the task that stays and the one that moves, with the shift in days: 1 gives "shifts 1
  // day", 3 gives "shifts 3 days".
  content->pack_start(*resequenceText("resequence_explanation",
                                      "\u2018" + first + "\u2019 keeps its dates; \u2018" + second + "\u2019 shifts " +
                                          std::to_string(shift) + " day" + (shift == 1 ? "" : "s") + " to keep " + who +
                                          " on one front at a time.",
                                      12.5, true, false),
                      false, false);

  const bool enabled = !options.busy;
  // The gestures take over the four actions, so `options` must not be asked for them after this.
  // The main button repeats the new start day, without the year the question shows, so that the
  // label says what approving does.
  auto* gestures = Gtk::make_managed<CadixGestureGroup>(
      CadixGesture{.primaryLabel = "Move \u2018" + second + "\u2019 to " + resequenceDay(conflict.proposedStart),
                   .onApprove = std::move(options.onApply),
                   .onAdjust = std::move(options.onAdjust),
                   .onIntercept = std::move(options.onIntercept),
                   .onReject = std::move(options.onDismiss),
                   .enabled = enabled},
      true);
  gestures->set_margin_top(4);
  content->pack_start(*gestures, false, false);
  // The footer gives the grounds for the proposal: the shared assignee and the last day of the
  // task that keeps its dates.
  content->pack_start(*resequenceText("resequence_why",
                                      "why? \u00b7 both tasks assign " + who + "; \u2018" + first + "\u2019 runs to " +
                                          resequenceDay(conflict.firstEndDay()),
                                      11, true, true),
                      false, false);

  pack_start(*Gtk::make_managed<CadixProposalCard>(CadixProposalVisualState::proposed, *content), false, false);
}

}  // namespace cadix

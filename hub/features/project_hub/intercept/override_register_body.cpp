/*
 * Builds the list of a project's standing overrides, and the form that adds another. The
 * constructor hands the base class the texts and names that set this register apart and follows
 * the project's override provider; rows() later reads that same provider and turns each record
 * into widgets through row(). Strings that a styling callback needs are copied into it, so the
 * widgets do not lean on the record. openForm() draws from the controller held in form_ and sends
 * edits back to it, so the typed text and the chosen scope live there and not in the widgets.
 */
#include "hub/features/project_hub/intercept/override_register_body.h"

#include <gtkmm/label.h>

#include <utility>
#include <vector>

#include "hub/features/project_hub/intercept/cadix_release_link.h"
#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/models/proposals/cadix_intercept_format.h"
#include "hub/models/proposals/cadix_intercept_records.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/intercept_form_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/clock.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// The match is exact and case-sensitive. A string other than these two, the empty one included,
// falls through to mute, so a scope with no colour of its own still gets a chip.
CadixChipVariant scopeVariant(const std::string& scope) {
  if (scope == "ALWAYS") return CadixChipVariant::set;
  if (scope == "PROJECT") return CadixChipVariant::ai;
  return CadixChipVariant::mute;
}

}  // namespace

// projectId is moved into the base class here, so the body has to use projectId_; the parameter is
// spent by then.
OverrideRegisterBody::OverrideRegisterBody(tessarel::platform::ProviderContainer& container, std::string projectId)
    : InterceptRegisterList(
          container, std::move(projectId), InterceptFormController::Kind::standingOverride,
          InterceptRegisterTexts{
              .name = "OverrideRegisterBody",
              .states = "overrides",
              .unavailable = "Override register unavailable: ",
              .empty = "No overrides stand on this project. Intercept a proposal and your version lands here.",
              .addLabel = "+ Override",
              .addName = "override_add"}) {
  // Keep this provider and its key the same as in rows(). Following a different one would leave
  // the rows out of step with the data they are built from.
  follow(cadixOverridesProvider(projectId_));
}

InterceptRegisterList::Rows OverrideRegisterBody::rows() {
  return rowsOf(container_.read(cadixOverridesProvider(projectId_)),
                [this](const CadixOverride& standingOverride) { return row(standingOverride); });
}

// Stacks up to three lines: premise with chips, structured premise if there is one, then byline
// with the release link. Several widget names end in the record's id, so two records with one id
// would yield widgets that cannot be told apart by name.
Gtk::Widget* OverrideRegisterBody::row(const CadixOverride& standingOverride) {
  // The clock counts milliseconds and the factory takes microseconds, hence the factor: 1,500 ms
  // becomes 1,500,000 µs. One `now` serves both lapsed() and the byline, so the two cannot judge
  // the same row at different instants.
  const tessarel::DateTime now =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, true);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  row->set_name("override_" + standingOverride.id);

  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // Copied because the label callback captures it by value and must not depend on
  // standingOverride, which is only a reference. The release dialog's body text uses the same
  // copy.
  const std::string premise = standingOverride.premiseText;
  first->pack_start(
      *interceptLabel("override_premise",
                      [premise](const ThemeData& theme) {
                        // The curly quotes sit inside the span and so take its colour, while the
                        // italic tags are wrapped around the finished span as markup.
                        return "<i>" + tessarel::textSpan("“" + premise + "”", {.color = theme.colorScheme.onSurface}) +
                               "</i>";
                      }),
      false, false);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chips->set_name("override_chips_" + standingOverride.id);
  // Chips are packed from the left, so the order of the calls below is the order on screen: scope,
  // STALE, ACTIVE or RELEASED, HOLDING, LAPSED.
  const auto chip = [chips](std::string text, CadixChipVariant variant) {
    auto* made = Gtk::make_managed<CadixChip>(std::move(text), variant);
    made->set_valign(Gtk::ALIGN_CENTER);
    chips->pack_start(*made, false, false);
  };
  // Only the text is replaced when the scope is empty. The colour is still chosen from the raw
  // string, which gives mute for the dash.
  chip(standingOverride.scope.empty() ? "—" : standingOverride.scope, scopeVariant(standingOverride.scope));
  if (standingOverride.stale) chip("STALE", CadixChipVariant::bad);
  // One of the two always shows. STALE is tested separately, so a row can read STALE and ACTIVE
  // together.
  chip(standingOverride.active ? "ACTIVE" : "RELEASED",
       standingOverride.active ? CadixChipVariant::set : CadixChipVariant::mute);
  const std::int64_t holding = standingOverride.suppressedCount;
  // A count of zero or less adds no chip. A count of 1 gives "HOLDING 1 DRAFT" and 3 gives
  // "HOLDING 3 DRAFTS".
  if (holding > 0) {
    chip("HOLDING " + std::to_string(holding) + (holding == 1 ? " DRAFT" : " DRAFTS"), CadixChipVariant::warn);
  }
  if (standingOverride.lapsed(now)) chip("LAPSED", CadixChipVariant::mute);
  first->pack_start(*chips, false, false);
  row->pack_start(*first, false, false);

  // Skipped when empty so that the row does not keep a blank line between premise and byline.
  if (!standingOverride.structuredPremise.empty()) {
    const std::string structured = standingOverride.structuredPremise;
    row->pack_start(*interceptLabel("override_structured",
                                    [structured](const ThemeData& theme) {
                                      return "<span font_family=\"monospace\">" +
                                             tessarel::textSpan(
                                                 structured,
                                                 {.color = theme.colorScheme.onSurfaceVariant, .points = 10}) +
                                             "</span>";
                                    }),
                    false, false);
  }
  auto* last = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  const std::string byline = overrideByline(standingOverride, now);
  last->pack_start(*interceptLabel("override_byline_" + standingOverride.id,
                                   [byline](const ThemeData& theme) { return interceptMono(byline, theme, 10, 0.7); }),
                   false, false);
  // A released override has nothing left to release, so its last line holds the byline alone.
  if (standingOverride.active) {
    // The release callback binds the container by reference and copies the two ids. It therefore
    // needs neither this register nor the record when the user confirms, but it does need the
    // container to be alive.
    auto* release = Gtk::make_managed<CadixReleaseLink>(
        container_, CadixReleaseLinkOptions{
                        .confirmTitle = "Release this override?",
                        .confirmBody = "The model goes back to its own reading of “" + premise + "”.",
                        .onRelease = [&container = container_, projectId = projectId_, id = standingOverride.id] {
                          return releaseProjectOverride(container, projectId, id);
                        }});
    release->set_name("override_release_" + standingOverride.id);
    last->pack_start(*release, false, false);
  }
  row->pack_start(*last, false, false);
  return row;
}

// form_ must be set before this runs, since it is dereferenced at once. Fields start from the
// controller's present values, so a form built again shows what was typed before.
Gtk::Widget* OverrideRegisterBody::openForm() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->pack_start(*interceptCaption("NEW STANDING OVERRIDE"), false, false);
  column->pack_start(
      *interceptField("Premise — your words",
                      *interceptTextArea("override_premise_field",
                                         "e.g. Steel delivery is 04 Aug, not 11 Aug — confirmed with the fabricator.",
                                         form_->firstText, 2,
                                         [form = form_](std::string text) { form->firstText = std::move(text); })),
      false, false);
  column->pack_start(
      *interceptField("Structured premise",
                      *interceptEntry(
                          "override_structured_field", "e.g. SUPPLIER:canterbury-steel", form_->secondText,
                          [form = form_](std::string text) { form->secondText = std::move(text); }, true)),
      false, false);
  column->pack_start(*interceptCaption("SCOPE"), false, false);
  // The control reports a position in choices(), so choose() and choice() have to count in that
  // same order.
  auto* scope = Gtk::make_managed<CadixSegmentedControl>(form_->choices(), form_->choice(),
                                                         [form = form_](int index) { form->choose(index); });
  scope->set_name("override_scope");
  scope->set_halign(Gtk::ALIGN_START);
  column->pack_start(*scope, false, false);
  column->pack_start(*interceptFormButtons("override", *form_), false, false);
  return interceptFormPanel("override_form", *column, true);
}

}  // namespace cadix

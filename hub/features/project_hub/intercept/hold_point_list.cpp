/*
 * Supplies the hold-point side of a register list: the base class receives the texts and the form
 * kind, and this class adds the rows and the entry form. Rows are made from the project's
 * hold-points provider, which the constructor also follows. An active hold point offers a release
 * link behind a confirmation, a released one only a chip. The form keeps its input in form_, so
 * its widgets can be thrown away and made again without losing what was typed.
 */
#include "hub/features/project_hub/intercept/hold_point_list.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>

#include <utility>

#include "hub/features/project_hub/intercept/cadix_release_link.h"
#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/models/proposals/cadix_intercept_format.h"
#include "hub/models/proposals/cadix_intercept_records.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/intercept_form_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// The square "H" at the start of a row.
Gtk::Widget* badge() {
  // The box starts with an empty decoration. Its border and corner radius come from the theme
  // callback below, so the border colour follows a theme change.
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  box->set_name("hold_point_badge");
  box->set_size_request(22, 22);
  box->set_valign(Gtk::ALIGN_START);
  auto* letter = interceptLabel("hold_point_badge_letter", [](const ThemeData& theme) {
    return "<span font_family=\"monospace\">" +
           tessarel::textSpan("H", {.color = theme.colorScheme.primary, .points = 11, .weight = 600}) + "</span>";
  });
  letter->set_halign(Gtk::ALIGN_CENTER);
  letter->set_xalign(0.5);
  box->pack_start(*letter, true, true);
  tessarel::followScreenTheme(*box, [box](const ThemeData& theme) {
    box->setDecoration(tessarel::BoxDecoration{.border = tessarel::BoxBorder{.color = theme.colorScheme.primary},
                                               .radius = tessarel::BorderRadius::circular(3)});
  });
  return box;
}

// Only a count of exactly 1 takes the singular: "CATCHES" with 1 gives "CATCHES 1 DRAFT", and with
// 3 "CATCHES 3 DRAFTS".
std::string draftsChip(const char* verb, std::int64_t count) {
  return std::string(verb) + " " + std::to_string(count) + (count == 1 ? " DRAFT" : " DRAFTS");
}

}  // namespace

HoldPointList::HoldPointList(tessarel::platform::ProviderContainer& container, std::string projectId)
    : InterceptRegisterList(
          container, std::move(projectId), InterceptFormController::Kind::holdPoint,
          InterceptRegisterTexts{
              .name = "HoldPointList",
              .states = "hold_points",
              .unavailable = "Hold points unavailable: ",
              .empty = "No hold points stand. Set one and nothing touching the subject moves without you.",
              .addLabel = "+ Set a hold point",
              .addName = "hold_point_add"}) {
  // This must use the member projectId_, because the parameter was already moved into the base
  // class and no longer holds the id.
  follow(cadixHoldPointsProvider(projectId_));
}

// Reads the provider that the constructor follows, under the same project id, so the change that
// is reported and the data that is drawn belong together.
InterceptRegisterList::Rows HoldPointList::rows() {
  return rowsOf(container_.read(cadixHoldPointsProvider(projectId_)),
                [this](const CadixHoldPoint& holdPoint) { return row(holdPoint); });
}

Gtk::Widget* HoldPointList::row(const CadixHoldPoint& holdPoint) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("hold_point_" + holdPoint.id);
  row->pack_start(*badge(), false, false);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // Copied because the styling callback can outlive the hold-point reference. The confirmation
  // text below uses the same copy.
  const std::string reason = holdPoint.reason;
  text->pack_start(*interceptLabel("hold_point_reason",
                                   [reason](const ThemeData& theme) {
                                     return tessarel::textSpan(reason,
                                                               {.color = theme.colorScheme.onSurface, .weight = 500});
                                   }),
                   false, false);
  const std::string byline = holdPointByline(holdPoint);
  text->pack_start(*interceptLabel("hold_point_byline_" + holdPoint.id,
                                   [byline](const ThemeData& theme) {
                                     return "<span font_family=\"monospace\">" +
                                            tessarel::textSpan(
                                                byline, {.color = theme.colorScheme.onSurfaceVariant, .points = 10}) +
                                            "</span>";
                                   }),
                   false, false);
  row->pack_start(*text, true, true);
  // A count is shown only while the hold point stands. One released with 4 caught drafts shows
  // just "RELEASED", and an active one with 0 shows just the release link.
  if (holdPoint.active && holdPoint.caughtCount > 0) {
    auto* chip = Gtk::make_managed<CadixChip>(draftsChip("CATCHES", holdPoint.caughtCount), CadixChipVariant::warn);
    chip->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*chip, false, false);
  }
  if (holdPoint.active) {
    // Joins type and key into one text for the confirmation: type "invoice" and key "4471" read
    // "invoice:4471".
    const std::string subject = holdPoint.subjectType + ":" + holdPoint.subjectKey;
    auto* release = Gtk::make_managed<CadixReleaseLink>(
        container_,
        CadixReleaseLinkOptions{.confirmTitle = "Release this hold point?",
                                .confirmBody = "Work matching " + subject + " stops waiting for you: “" + reason + "”.",
                                .onRelease = [&container = container_, projectId = projectId_, id = holdPoint.id] {
                                  // The callback holds copies of the two ids and a reference to
                                  // the container, but not this list. A release can therefore run
                                  // on after the row or the whole list has gone, provided the
                                  // container still lives.
                                  return releaseHoldPoint(container, projectId, id);
                                }});
    release->set_name("hold_point_release_" + holdPoint.id);
    release->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*release, false, false);
  } else {
    auto* released = Gtk::make_managed<CadixChip>("RELEASED", CadixChipVariant::mute);
    released->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*released, false, false);
  }
  return row;
}

// Every field is filled from form_, so opening or rebuilding the form shows the current input and
// not blank fields.
Gtk::Widget* HoldPointList::openForm() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->pack_start(*interceptCaption("NEW HOLD POINT"), false, false);
  auto* type = Gtk::make_managed<Gtk::ComboBoxText>();
  type->set_name("hold_point_subject_type");
  // The entries are appended in the order of choices(), which makes a row number in the box the
  // same as the choice index in form_. The code below relies on this in both directions.
  for (const std::string& choice : form_->choices()) type->append(choice);
  // The selection is set before the handler is connected, so restoring it does not count as a
  // choice by the user.
  type->set_active(form_->choice());
  type->set_halign(Gtk::ALIGN_START);
  // The comparison drops a signal that only repeats the stored choice, so choose() runs for real
  // changes alone.
  type->signal_changed().connect([form = form_, type] {
    if (type->get_active_row_number() != form->choice()) form->choose(type->get_active_row_number());
  });
  column->pack_start(*interceptField("Subject type", *type), false, false);
  // Typing assigns straight to the form's text member, whereas the type box goes through choose().
  // The entry already shows the new text and needs no refresh from here.
  column->pack_start(
      *interceptField("Subject key",
                      *interceptEntry("hold_point_key", "e.g. southern-access or 4471", form_->firstText,
                                      [form = form_](std::string text) { form->firstText = std::move(text); })),
      false, false);
  column->pack_start(
      *interceptField(
          "Why it holds",
          *interceptTextArea("hold_point_reason_field", "e.g. hold every invoice for my eyes", form_->secondText, 1,
                             [form = form_](std::string text) { form->secondText = std::move(text); })),
      false, false);
  // The buttons receive the form object itself, so they work on the values that the fields above
  // have written into it.
  column->pack_start(*interceptFormButtons("hold_point", *form_), false, false);
  return interceptFormPanel("hold_point_form", *column, false);
}

}  // namespace cadix

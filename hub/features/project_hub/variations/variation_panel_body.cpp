/*
 * Shows one variation looked up by id in its project's list, with its audit trail loaded from a
 * second provider. A change to the list asks for a rebuild, which throws the whole content away
 * and makes it anew from the container's current state; a change to the trail refills just the
 * audit box. The two paths meet in audit_, which points into the current detail and is null while
 * a notice or the loading ring stands in its place. The audit provider is bound when a detail is
 * first shown, so a variation that is not found does not load a trail.
 */
#include "hub/features/project_hub/variations/variation_panel_body.h"

#include <utility>

#include "hub/features/project_hub/variations/variation_parts.h"
#include "hub/providers/cadix_project_variations_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

constexpr const char* kNoProject =
    "This variation link carries no project, so the record cannot be loaded. Open it from the project\u2019s "
    "Variations section.";
// For a list that did load but holds no entry with the requested id; a failed list gets its own
// text in rebuild().
constexpr const char* kGone = "This variation is no longer on the project.";
// Wider than the card's 72, as the captions here are the longer "COST DELTA" and "REVENUE DELTA".
constexpr int kAmountLabelWidth = 110;

Gtk::Widget* notice(const std::string& text) {
  Gtk::Label* label = variationLabel(
      "variation_inspector_notice", [text](const ThemeData& theme) { return variationBodyMarkup(theme, text); }, true);
  label->set_margin_start(20);
  label->set_margin_end(20);
  label->set_margin_top(20);
  label->set_margin_bottom(20);
  return label;
}

// The opacity also picks the colour: below 1 the text takes the stronger onSurface and the label
// is then faded, while at 1 it takes onSurfaceVariant unfaded. So the line amounts, at 0.7, are
// faded onSurface.
Gtk::Label* mono(const std::string& name, const std::string& text, double opacity = 1) {
  Gtk::Label* label = variationLabel(name, [text, opacity](const ThemeData& theme) {
    return variationMonoMarkup(text, opacity < 1 ? theme.colorScheme.onSurface : theme.colorScheme.onSurfaceVariant);
  });
  if (opacity < 1) label->set_opacity(opacity);
  return label;
}

Gtk::Widget* lineBlock(const ProjectVariationLine& line, const std::optional<std::string>& currency) {
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  block->set_name("variation_inspector_line");
  block->set_margin_bottom(8);
  block->pack_start(*variationLineNames(line), false, false);
  auto* amounts = Gtk::make_managed<tessarel::WrapBox>(12, 2);
  amounts->set_margin_top(2);
  // The side is spelled out in the text because these amounts carry no tone colour, unlike the
  // head deltas.
  amounts->add(*mono("variation_line_cost", "COST " + variationDeltaText(line.costDelta, currency), 0.7));
  amounts->add(*mono("variation_line_revenue", "REVENUE " + variationDeltaText(line.revenueDelta, currency), 0.7));
  block->pack_start(*amounts, false, false);
  return block;
}

// One event: the action, the entity's label and who did it, the time stamp at the right.
Gtk::Widget* auditRow(const CadixFinanceAuditEvent& event) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("variation_audit_event");
  row->set_margin_bottom(8);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // Copied, because the markup callback runs again on a theme change, when the event it came from
  // may have been replaced by a reload.
  const std::string action = event.action;
  left->pack_start(*variationLabel(
                       "variation_audit_action",
                       [action](const ThemeData& theme) {
                         return variationBodyMarkup(theme, action, theme.colorScheme.onSurface, 600);
                       },
                       true),
                   false, false);
  // A missing label and an empty one are treated alike: no widget is added, so the row has no
  // blank line.
  if (event.entityLabel && !event.entityLabel->empty()) {
    left->pack_start(*variationMutedText("variation_audit_entity", *event.entityLabel), false, false);
  }
  if (const std::optional<std::string> actor = variationAuditActorName(event)) {
    left->pack_start(*mono("variation_audit_actor", "by " + *actor), false, false);
  }
  row->pack_start(*left, true, true);
  if (event.createdAt) {
    // A moment that cannot be turned into local fields gives an empty text here, not a failure.
    Gtk::Label* stamp = mono("variation_audit_stamp", variationAuditStamp(*event.createdAt));
    stamp->set_valign(Gtk::ALIGN_START);
    row->pack_end(*stamp, false, false);
  }
  return row;
}

}  // namespace

VariationInspectorBody::VariationInspectorBody(tessarel::platform::ProviderContainer& container,
                                               VariationInspector request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), request_(std::move(request)) {
  set_name("VariationInspectorBody");
  // Returns before anything is bound, so no provider is asked for an empty project id. show_all()
  // is called here because rebuild(), which otherwise does it, is not reached.
  if (request_.projectId.empty()) {
    pack_start(*notice(kNoProject), false, false);
    show_all();
    return;
  }
  tessarel::platform::bindProvider(
      *this, container_, cadixProjectVariationsProvider(request_.projectId), [this](const auto& variations) {
        if (variations.hasError()) {
          // Logged on the provider's report and not in rebuild(), so drawing the same failure
          // again does not log it again.
          tessarel::logError("Variation inspector load failed variation=" + request_.variationId + ": " +
                             variations.error()->message());
        }
        // Goes through rebuildLater_ instead of rebuilding inside the notification, so several
        // reports close together can share one rebuild.
        rebuildLater_.request();
      });
  // The first build is made directly, so the body has content as soon as it is constructed.
  rebuild();
}

// Picks one of four contents: the failure, the loading ring, the matching variation or the notice
// that it is gone. It then sees to the audit trail, but only when a detail was made.
void VariationInspectorBody::rebuild() {
  const auto& variations = container_.read(cadixProjectVariationsProvider(request_.projectId));
  tessarel::discardChildren(*this);
  // The box it pointed to went with the children just discarded. Cleared at once, so that it stays
  // null unless detail() sets it again below.
  audit_ = nullptr;
  Gtk::Widget* shown = nullptr;
  // Tested before the value, so a failure is shown whether or not a value is there as well.
  if (variations.hasError()) {
    shown = notice("Variation unavailable: " + variations.error()->message());
  } else if (!variations.value()) {
    shown = variationLoadingRing(22, 20);
    shown->set_margin_start(20);
    shown->set_margin_end(20);
  } else {
    for (const ProjectVariation& variation : *variations.value()) {
      // The first match wins, and detail() sets audit_ as it builds.
      if (variation.id == request_.variationId) {
        shown = detail(variation);
        break;
      }
    }
    if (!shown) shown = notice(kGone);
  }
  pack_start(*shown, false, false);
  // GTK 3 widgets start hidden, so the new children have to be shown after every rebuild.
  show_all();
  if (audit_) {
    // One binding serves the body for its whole life; binding on every rebuild would add another
    // callback each time. The first pass leaves the filling to that callback. Later passes have a
    // new, empty audit box and no fresh report to wait for, so they fill it directly.
    if (!auditBound_) {
      auditBound_ = true;
      tessarel::platform::bindProvider(
          *this, container_, variationAuditProvider(request_.projectId, request_.variationId),
          [this](const auto& events) {
            if (events.hasError()) {
              tessarel::logError("Variation audit load failed variation=" + request_.variationId + ": " +
                                 events.error()->message());
            }
            rebuildAudit();
          });
    } else {
      rebuildAudit();
    }
  }
}

// Besides returning the column, sets audit_ to a box inside it, so the result must be packed
// before the trail is filled.
Gtk::Widget* VariationInspectorBody::detail(const ProjectVariation& variation) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name("variation_detail");
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(16);
  column->set_margin_bottom(16);
  // No fallback currency is offered here, whereas the register's card passes one.
  const std::optional<std::string> currency = variation.currencyOr(std::nullopt);
  column->pack_start(*variationHead(variation, true), false, false);
  column->pack_start(*variationDeltas(variation, currency, "COST DELTA", "REVENUE DELTA", kAmountLabelWidth, 10), false,
                     false);
  if (Gtk::Widget* approvedOn = variationApprovalLine(variation)) {
    approvedOn->set_margin_top(10);
    column->pack_start(*approvedOn, false, false);
  }

  Gtk::Label* lines = variationCaption("variation_lines_caption", "LINES");
  lines->set_margin_top(14);
  lines->set_margin_bottom(6);
  column->pack_start(*lines, false, false);
  // The caption stays and a sentence explains the empty list; the card leaves the whole section
  // out instead.
  if (variation.lines.empty()) {
    column->pack_start(
        *variationMutedText("variation_no_lines", "No coded lines \u2014 the variation carries head deltas only."),
        false, false);
  }
  for (const ProjectVariationLine& line : variation.lines) column->pack_start(*lineBlock(line, currency), false, false);

  Gtk::Label* audit = variationCaption("variation_audit_caption", "AUDIT TRAIL");
  audit->set_margin_top(8);
  audit->set_margin_bottom(6);
  column->pack_start(*audit, false, false);
  // Left empty here: rebuild() has it filled once the column is in place.
  audit_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  audit_->set_name("variation_audit");
  column->pack_start(*audit_, false, false);
  return column;
}

void VariationInspectorBody::rebuildAudit() {
  // The trail can report while the list is loading, has failed or no longer holds the variation.
  // There is no box to fill then, and the next detail reads the state afresh.
  if (!audit_) return;
  const auto& events = container_.read(variationAuditProvider(request_.projectId, request_.variationId));
  tessarel::discardChildren(*audit_);
  if (events.hasError()) {
    audit_->pack_start(
        *variationMutedText("variation_audit_error", "Audit trail unavailable: " + events.error()->message()), false,
        false);
  } else if (!events.value()) {
    // No value yet means loading, which is kept apart from a loaded but empty trail below.
    audit_->pack_start(*variationLoadingRing(18, 8), false, false);
  } else if (events.value()->empty()) {
    audit_->pack_start(*variationMutedText("variation_audit_empty", "No audit events recorded for this variation yet."),
                       false, false);
  } else {
    for (const CadixFinanceAuditEvent& event : *events.value()) audit_->pack_start(*auditRow(event), false, false);
  }
  // The rows were made after the body's own show_all(), so they need showing here.
  audit_->show_all();
}

}  // namespace cadix

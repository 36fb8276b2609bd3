/*
 * Maps the name of a finished agent tool to the parts of an assessment it may have changed, then
 * refreshes those parts. Constant name tables feed a pure lookup that yields a set of flags, and
 * the refresh function acts on each raised flag through the state container. A name found in no
 * table raises no flag, so nothing is refreshed. A new tool takes effect by being added to the
 * table of every part it touches.
 */
#include "app/services/chat/assessment_chat_tool_refresh.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/providers/claim_events_provider.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/reports_version_provider.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {
namespace {

// Compares whole names, case included. N is deduced, so tables of different lengths share this one
// lookup.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, const std::string& toolName) {
  return std::ranges::find(names, toolName) != names.end();
}

// The stated size must follow the list: a surplus name fails to compile, while a missing one
// leaves an empty entry that an empty tool name would match.
constexpr std::array<std::string_view, 6> kLineItemTools = {"create_line_items", "update_line_items",
                                                            "delete_line_items", "move_line_items",
                                                            "clone_line_items",  "link_element_geometry"};
constexpr std::array<std::string_view, 4> kDamageItemTools = {"create_damage_items", "update_damage_items",
                                                              "delete_damage_items", "clone_damage_items"};
constexpr std::array<std::string_view, 2> kFileTools = {"save_file", "update_file"};
constexpr std::array<std::string_view, 3> kReportTools = {"create_report", "update_report", "get_reports"};
constexpr std::array<std::string_view, 2> kSummaryTools = {"edit_assessment_summary", "write_assessment_summary"};
// "link_element_geometry" also stands in kLineItemTools, so that tool refreshes both parts.
constexpr std::array<std::string_view, 3> kMeasurementTools = {"save_pdf_measurement", "save_image_measurement",
                                                               "link_element_geometry"};
constexpr std::array<std::string_view, 16> kClaimTools = {
    "save_property_address",  "save_property_owner",       "save_policy_details",
    "save_contact_info",      "save_incident_description", "save_date_of_loss",
    "save_claim_type",        "save_vehicle_details",      "save_driver_info",
    "save_accident_location", "save_other_party_info",     "save_item_details",
    "save_theft_details",     "update_claim_step",         "mark_claim_ready_for_submission",
    "save_image_analysis"};

}  // namespace

// Each table is searched independently, so several flags can be raised at once:
// "link_element_geometry" gives lineItems and measurements true and the other five false.
AssessmentToolChanges assessmentToolChanges(const std::string& toolName) {
  return {.lineItems = among(kLineItemTools, toolName),
          .damageItems = among(kDamageItemTools, toolName),
          .files = among(kFileTools, toolName),
          .reports = among(kReportTools, toolName),
          .summaryEditDone = among(kSummaryTools, toolName),
          .measurements = among(kMeasurementTools, toolName),
          .claimEvents = among(kClaimTools, toolName)};
}

void refreshAfterAssessmentTool(const platform::Ref& ref, const std::string& assessmentId,
                                const std::string& toolName) {
  const AssessmentToolChanges changes = assessmentToolChanges(toolName);
  // Separate ifs rather than a chain, because one tool may have raised more than one flag.
  if (changes.lineItems) notifyLineItemsChanged(ref.container(), {.assessmentId = assessmentId});
  if (changes.damageItems) notifyDamageItemsChanged(ref);
  if (changes.files) platform::publishChange(ref.container(), {record_kinds::assessmentFiles, assessmentId});
  if (changes.reports) notifyReportsChanged(ref, Assessment(assessmentId));
  if (changes.summaryEditDone) {
    // Only the edit scope of this assessment is emptied; scopes under other ids keep their pending
    // edit.
    ref.container().notifier(assessmentSummaryEditScopeProvider(assessmentId)).set(std::nullopt);
  }
  if (changes.measurements) notifyMeasurementsChanged(ref);
  // No assessment id goes in here, unlike the line item, file, report and summary refreshes above.
  if (changes.claimEvents) ref.container().invalidate(eventsProvider);
}

}  // namespace tessarel

/*
 * Maps the activity log's actions to and from their texts. One table, built at compile time, pairs
 * each member with its wire value and its member name, and parsing, listing, JSON output and
 * printing all consult it. Nothing in it changes at run time, so the functions below share no
 * mutable state.
 */
#include "shared/src/models/activity_action.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The lambda is called on the spot, which keeps the using enum declaration, and with it the short
// member names, inside its body instead of spilling them into the namespace. Because the result is
// constexpr, the table has to be built during compilation.
constexpr auto kActivityActionMembers = [] {
  using enum ActivityAction::Value;
  // A row holds the member, its wire value and its member name: userMfaEnabled is sent as
  // "USER_MFA_ENABLED" and printed with "userMfaEnabled". The rows stand in the order of the
  // enum's declaration, the order that values() promises, so a new action goes into the same place
  // in both lists. The wire value is what the backend exchanges; changing one alters what is sent
  // and what is recognised, whereas the third column only affects printed text. The fallback at
  // the end is the member that unrecognised text becomes.
  return wireTable<ActivityAction>(
      "ActivityAction",
      {
          {userRegistered, "USER_REGISTERED", "userRegistered"},
          {userUpdatedProfile, "USER_UPDATED_PROFILE", "userUpdatedProfile"},
          {userChangedPassword, "USER_CHANGED_PASSWORD", "userChangedPassword"},
          {userEmailVerified, "USER_EMAIL_VERIFIED", "userEmailVerified"},
          {userAccountDeleted, "USER_ACCOUNT_DELETED", "userAccountDeleted"},
          {userPreferencesUpdated, "USER_PREFERENCES_UPDATED", "userPreferencesUpdated"},
          {userLoggedIn, "USER_LOGGED_IN", "userLoggedIn"},
          {userLoggedOut, "USER_LOGGED_OUT", "userLoggedOut"},
          {userPasswordResetRequested, "USER_PASSWORD_RESET_REQUESTED", "userPasswordResetRequested"},
          {userMfaEnabled, "USER_MFA_ENABLED", "userMfaEnabled"},
          {userMfaDisabled, "USER_MFA_DISABLED", "userMfaDisabled"},
          {userLoginFailed, "USER_LOGIN_FAILED", "userLoginFailed"},
          {userLockedOut, "USER_LOCKED_OUT", "userLockedOut"},
          {propertyCreated, "PROPERTY_CREATED", "propertyCreated"},
          {propertyUpdated, "PROPERTY_UPDATED", "propertyUpdated"},
          {propertyDeleted, "PROPERTY_DELETED", "propertyDeleted"},
          {propertyDocumentAdded, "PROPERTY_DOCUMENT_ADDED", "propertyDocumentAdded"},
          {propertyDocumentRemoved, "PROPERTY_DOCUMENT_REMOVED", "propertyDocumentRemoved"},
          {propertyShared, "PROPERTY_SHARED", "propertyShared"},
          {caseCreated, "CASE_CREATED", "caseCreated"},
          {caseUpdated, "CASE_UPDATED", "caseUpdated"},
          {caseClosed, "CASE_CLOSED", "caseClosed"},
          {caseReopened, "CASE_REOPENED", "caseReopened"},
          {caseAssigned, "CASE_ASSIGNED", "caseAssigned"},
          {casePriorityChanged, "CASE_PRIORITY_CHANGED", "casePriorityChanged"},
          {eventCreated, "EVENT_CREATED", "eventCreated"},
          {eventUpdated, "EVENT_UPDATED", "eventUpdated"},
          {eventDeleted, "EVENT_DELETED", "eventDeleted"},
          {eventStatusChanged, "EVENT_STATUS_CHANGED", "eventStatusChanged"},
          {eventAssigned, "EVENT_ASSIGNED", "eventAssigned"},
          {uploadedPhotos, "UPLOADED_PHOTOS", "uploadedPhotos"},
          {deletedPhotos, "DELETED_PHOTOS", "deletedPhotos"},
          {photosAnalyzed, "PHOTOS_ANALYZED", "photosAnalyzed"},
          {photosTagged, "PHOTOS_TAGGED", "photosTagged"},
          {photosShared, "PHOTOS_SHARED", "photosShared"},
          {scheduledAssessment, "SCHEDULED_ASSESSMENT", "scheduledAssessment"},
          {cancelledAssessment, "CANCELLED_ASSESSMENT", "cancelledAssessment"},
          {rescheduledAssessment, "RESCHEDULED_ASSESSMENT", "rescheduledAssessment"},
          {completedAssessment, "COMPLETED_ASSESSMENT", "completedAssessment"},
          {assessmentFeedbackProvided, "ASSESSMENT_FEEDBACK_PROVIDED", "assessmentFeedbackProvided"},
          {assessmentExported, "ASSESSMENT_EXPORTED", "assessmentExported"},
          {damageItemCreated, "DAMAGE_ITEM_CREATED", "damageItemCreated"},
          {damageItemUpdated, "DAMAGE_ITEM_UPDATED", "damageItemUpdated"},
          {damageItemDeleted, "DAMAGE_ITEM_DELETED", "damageItemDeleted"},
          {damageItemCategorized, "DAMAGE_ITEM_CATEGORIZED", "damageItemCategorized"},
          {damageItemSeverityChanged, "DAMAGE_ITEM_SEVERITY_CHANGED", "damageItemSeverityChanged"},
          {lineItemCreated, "LINE_ITEM_CREATED", "lineItemCreated"},
          {lineItemUpdated, "LINE_ITEM_UPDATED", "lineItemUpdated"},
          {lineItemDeleted, "LINE_ITEM_DELETED", "lineItemDeleted"},
          {lineItemApproved, "LINE_ITEM_APPROVED", "lineItemApproved"},
          {lineItemRejected, "LINE_ITEM_REJECTED", "lineItemRejected"},
          {generatedReport, "GENERATED_REPORT", "generatedReport"},
          {completedReport, "COMPLETED_REPORT", "completedReport"},
          {downloadedReport, "DOWNLOADED_REPORT", "downloadedReport"},
          {sharedReport, "SHARED_REPORT", "sharedReport"},
          {reportCommented, "REPORT_COMMENTED", "reportCommented"},
          {reportApproved, "REPORT_APPROVED", "reportApproved"},
          {reportRejected, "REPORT_REJECTED", "reportRejected"},
          {userRoleAssigned, "USER_ROLE_ASSIGNED", "userRoleAssigned"},
          {userRoleRevoked, "USER_ROLE_REVOKED", "userRoleRevoked"},
          {systemSettingsUpdated, "SYSTEM_SETTINGS_UPDATED", "systemSettingsUpdated"},
          {systemMaintenancePerformed, "SYSTEM_MAINTENANCE_PERFORMED", "systemMaintenancePerformed"},
          {userBulkImported, "USER_BULK_IMPORTED", "userBulkImported"},
          {dataExported, "DATA_EXPORTED", "dataExported"},
          {materialItemCreated, "MATERIAL_ITEM_CREATED", "materialItemCreated"},
          {materialItemUpdated, "MATERIAL_ITEM_UPDATED", "materialItemUpdated"},
          {materialItemDeleted, "MATERIAL_ITEM_DELETED", "materialItemDeleted"},
          {materialItemPriced, "MATERIAL_ITEM_PRICED", "materialItemPriced"},
          {entityCreated, "ENTITY_CREATED", "entityCreated"},
          {entityUpdated, "ENTITY_UPDATED", "entityUpdated"},
          {entityDeleted, "ENTITY_DELETED", "entityDeleted"},
          {entityMemberAdded, "ENTITY_MEMBER_ADDED", "entityMemberAdded"},
          {entityMemberRemoved, "ENTITY_MEMBER_REMOVED", "entityMemberRemoved"},
          {marketingMarketSignalRecorded, "MARKETING_MARKET_SIGNAL_RECORDED", "marketingMarketSignalRecorded"},
          {marketingCampaignMembersChanged, "MARKETING_CAMPAIGN_MEMBERS_CHANGED", "marketingCampaignMembersChanged"},
          {marketingDraftCreated, "MARKETING_DRAFT_CREATED", "marketingDraftCreated"},
          {marketingSendValidated, "MARKETING_SEND_VALIDATED", "marketingSendValidated"},
          {marketingEmailSent, "MARKETING_EMAIL_SENT", "marketingEmailSent"},
          {marketingReplyReceived, "MARKETING_REPLY_RECEIVED", "marketingReplyReceived"},
          {marketingPersonaUpdated, "MARKETING_PERSONA_UPDATED", "marketingPersonaUpdated"},
          {marketingCampaignUpdated, "MARKETING_CAMPAIGN_UPDATED", "marketingCampaignUpdated"},
          {marketingExperimentUpdated, "MARKETING_EXPERIMENT_UPDATED", "marketingExperimentUpdated"},
      },
      {.fallback = userRegistered});
}();

}  // namespace

// An unknown action does not fail the record that holds it: "case_created" gives caseCreated,
// while "CASE_ARCHIVED" and an absent text both give userRegistered. The caller cannot tell such a
// fallback from a real registration, and the text received is lost, so writing the action again
// sends "USER_REGISTERED".
ActivityAction ActivityAction::fromString(std::optional<std::string_view> text) {
  return kActivityActionMembers.parse(text);
}

// The span owns nothing; it refers to elements held elsewhere, so callers may iterate over it but
// have nothing to release.
std::span<const ActivityAction> ActivityAction::values() { return kActivityActionMembers.values(); }

// Looks up the row of this member and returns a view of its wire text without building a string;
// caseClosed gives "CASE_CLOSED".
std::string_view ActivityAction::toJson() const { return kActivityActionMembers[*this].wire; }

// Returns an owned string, unlike toJson, since the type name given to the table and the member
// name are joined into a new text: caseClosed gives "ActivityAction.caseClosed".
std::string ActivityAction::toString() const { return kActivityActionMembers.memberText(*this); }

// The JSON library finds this overload by argument-dependent lookup, so it must stay in the
// namespace of ActivityAction. Assigning the wire text makes the JSON value a string rather than
// the member's number, which would shift whenever a member was inserted before it.
void to_json(Json& json, ActivityAction value) { json = value.toJson(); }

}  // namespace tessarel

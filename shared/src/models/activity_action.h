#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The closed vocabulary of the account activity log. The wire value is the member name in upper snake case.
class ActivityAction {
 public:
  enum Value : std::uint8_t {
    userRegistered,
    userUpdatedProfile,
    userChangedPassword,
    userEmailVerified,
    userAccountDeleted,
    userPreferencesUpdated,
    userLoggedIn,
    userLoggedOut,
    userPasswordResetRequested,
    userMfaEnabled,
    userMfaDisabled,
    userLoginFailed,
    userLockedOut,
    propertyCreated,
    propertyUpdated,
    propertyDeleted,
    propertyDocumentAdded,
    propertyDocumentRemoved,
    propertyShared,
    caseCreated,
    caseUpdated,
    caseClosed,
    caseReopened,
    caseAssigned,
    casePriorityChanged,
    eventCreated,
    eventUpdated,
    eventDeleted,
    eventStatusChanged,
    eventAssigned,
    uploadedPhotos,
    deletedPhotos,
    photosAnalyzed,
    photosTagged,
    photosShared,
    scheduledAssessment,
    cancelledAssessment,
    rescheduledAssessment,
    completedAssessment,
    assessmentFeedbackProvided,
    assessmentExported,
    damageItemCreated,
    damageItemUpdated,
    damageItemDeleted,
    damageItemCategorized,
    damageItemSeverityChanged,
    lineItemCreated,
    lineItemUpdated,
    lineItemDeleted,
    lineItemApproved,
    lineItemRejected,
    generatedReport,
    completedReport,
    downloadedReport,
    sharedReport,
    reportCommented,
    reportApproved,
    reportRejected,
    userRoleAssigned,
    userRoleRevoked,
    systemSettingsUpdated,
    systemMaintenancePerformed,
    userBulkImported,
    dataExported,
    materialItemCreated,
    materialItemUpdated,
    materialItemDeleted,
    materialItemPriced,
    entityCreated,
    entityUpdated,
    entityDeleted,
    entityMemberAdded,
    entityMemberRemoved,
    marketingMarketSignalRecorded,
    marketingCampaignMembersChanged,
    marketingDraftCreated,
    marketingSendValidated,
    marketingEmailSent,
    marketingReplyReceived,
    marketingPersonaUpdated,
    marketingCampaignUpdated,
    marketingExperimentUpdated
  };

  constexpr ActivityAction(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ActivityAction> values();

  // Case-blind on the wire values; none and any other text give userRegistered.
  [[nodiscard]] static ActivityAction fromString(std::optional<std::string_view> text);
  // The wire value, "USER_REGISTERED".
  [[nodiscard]] std::string_view toJson() const;
  // "ActivityAction.userRegistered".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, ActivityAction value);

}  // namespace tessarel

#pragma once

#include <cstddef>
#include <string>

#include "platform/state/ref.h"

namespace tessarel {

class Assessment;
class AssessmentFile;
struct FilesEntry;
class Property;
class Report;
class User;

// The per-record checks screens make before they offer an edit. They decide what the UI offers; the backend
// authorises. Each reads the signed-in user from the auth state (null: nobody signed in); the `User*` forms are
// the same checks for a given user.

// An owner or admin role of the user, of any status.
[[nodiscard]] bool canEditAssessment(const Assessment& assessment, const platform::Ref& ref);
[[nodiscard]] bool canEditAssessment(const Assessment& assessment, const User* user);
[[nodiscard]] bool canEditProperty(const Property& property, const platform::Ref& ref);
[[nodiscard]] bool canEditProperty(const Property& property, const User* user);
// An owner or admin role of the user's (non-empty) id, of any status.
[[nodiscard]] bool canManageAssessmentFile(const AssessmentFile& file, const platform::Ref& ref);
[[nodiscard]] bool canManageAssessmentFile(const AssessmentFile& file, const User* user);
// A browser entry holding a file: canManageAssessmentFile of it; any other entry (an image): true.
[[nodiscard]] bool canManageFilesEntry(const FilesEntry& entry, const platform::Ref& ref);
[[nodiscard]] bool canManageFilesEntry(const FilesEntry& entry, const User* user);
// An owner, admin or manager role of the user that is active or has no status, among the report's roles and its
// assessment's. Watches the auth state: `ref` must be a provider's or a binding's that rebuilds on a change.
[[nodiscard]] bool canManageReportFiles(const Report& report, platform::Ref& ref);
[[nodiscard]] bool canManageReportFiles(const Report& report, const User* user);

// The owner's (else the first admin's) name, else e-mail, else "Unknown".
[[nodiscard]] std::string getOwnerDisplayName(const Assessment& assessment);

inline constexpr std::size_t kBasicAssessmentImageLimit = 5;
inline constexpr const char* kBasicAssessmentImageLimitMessage = "Only 5 images are allowed for rapid assessment.";

[[nodiscard]] bool isBasicAssessment(const Assessment& assessment);
// Whether adding `newCount` images to `existingCount` (the images plus the pending uploads) passes the limit of a
// rapid assessment; a batch that would is refused whole.
[[nodiscard]] bool exceedsBasicAssessmentImageLimit(const Assessment& assessment, std::size_t existingCount,
                                                    std::size_t newCount);

}  // namespace tessarel

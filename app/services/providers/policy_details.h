#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/property_edit_changes.h"
#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
class ProviderContainer;
}  // namespace platform

class Policy;
class S3Object;

// What the policy page shows and how its changes end, decided without a window. Every change goes through
// policyProvider, which fetches the list again after it.

inline constexpr const char* kPolicyNameRequired = "Policy name is required";

// "5/3/2024 at 9:07": the fields as the time was read, without a move into local time; none reads "Unknown".
[[nodiscard]] std::string policyTimeText(const std::optional<DateTime>& time);
// "0 documents attached", "1 document attached", ...
[[nodiscard]] std::string policyDocumentCountText(std::size_t count);
// Whole bytes under 1024 ("0 B" for none), else one decimal in KB under 1048576 bytes and MB from there.
[[nodiscard]] std::string policyDocumentSizeText(std::optional<std::int64_t> size);

enum class PolicyDocumentKind : std::uint8_t { pdf, word, other };
// By the name's extension in lower case (a name without "." is its own extension).
[[nodiscard]] PolicyDocumentKind policyDocumentKind(const std::string& name);
// The extension in upper case, as the row's badge shows it.
[[nodiscard]] std::string policyDocumentBadge(const std::string& name);

// Trims both texts; an empty name reads "Policy name is required" and sends nothing. Then "Policy updated
// successfully" or "Failed to update policy: <error>". Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> savePolicyEdit(platform::ProviderContainer& container,
                                                                    std::shared_ptr<Policy> policy, std::string name,
                                                                    std::string description);

// The PDF and Word files the user picks, in the picker's order; none when the dialog is closed, refused as a
// second one, or fails (the picker logs why). Never throws but for a cancellation.
[[nodiscard]] platform::Future<std::vector<PlatformFile>> pickPolicyDocuments(platform::FileSelectorClient& selector);
// Attaches the files one after the other: "Successfully uploaded <n> document(s)", or at the first failure, with the
// later ones not sent, "Failed to upload documents: <error>". Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> attachPolicyDocuments(platform::ProviderContainer& container,
                                                                           std::shared_ptr<Policy> policy,
                                                                           std::vector<PlatformFile> files);
// "Are you sure you want to delete "<name>"?"
[[nodiscard]] std::string policyDocumentDeletionPrompt(const S3Object& document);
// "Document deleted successfully" or "Failed to delete document: <error>". Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> deletePolicyDocument(platform::ProviderContainer& container,
                                                                          std::shared_ptr<Policy> policy,
                                                                          std::shared_ptr<S3Object> document);

}  // namespace tessarel

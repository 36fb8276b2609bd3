/*
 * Holds the texts of a policy's page and the operations behind its buttons. The text helpers are
 * plain functions of their input. The operations go through the policy notifier and turn its
 * result or error into a PropertyWriteOutcome, so callers show a message instead of catching
 * errors. Picking files is the exception: it returns the files, and a failure looks the same as an
 * empty choice.
 */
#include "app/services/providers/policy_details.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "app/services/providers/policy_provider.h"
#include "app/services/providers/property_documents.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Cuts at the last dot: "plan.v2.pdf" gives "pdf", "README" gives itself, and "plan." gives an
// empty text.
std::string extensionOrName(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

std::string policyTimeText(const std::optional<DateTime>& time) {
  // Both a missing time and one whose fields cannot be had end as "Unknown".
  const std::optional<LocalDateTimeFields> fields = time ? dateTimeFieldsAsRead(*time) : std::nullopt;
  if (!fields) return "Unknown";
  // Only the minute is padded: hour 9 and minute 7 read "9:07".
  const std::string minute = (fields->minute < 10 ? "0" : "") + std::to_string(fields->minute);
  return std::to_string(fields->day) + "/" + std::to_string(fields->month) + "/" + std::to_string(fields->year) +
         " at " + std::to_string(fields->hour) + ":" + minute;
}

std::string policyDocumentCountText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " document" : " documents") + " attached";
}

std::string policyDocumentSizeText(std::optional<std::int64_t> size) {
  const std::int64_t bytes = size.value_or(0);
  // 1023 stays "1023 B"; from 1024 on the shared formatter takes over. A missing size counts as 0.
  if (bytes < 1024) return std::to_string(bytes) + " B";
  // One decimal by powers of 1024, as every size reads; 1048575 bytes still read KB.
  return BaseUploadService::formatFileSize(bytes);
}

PolicyDocumentKind policyDocumentKind(const std::string& name) {
  std::string extension = extensionOrName(name);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of a non-ASCII name can be where char is signed. "Plan.PDF" becomes "pdf".
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension == "pdf") return PolicyDocumentKind::pdf;
  if (extension == "doc" || extension == "docx") return PolicyDocumentKind::word;
  return PolicyDocumentKind::other;
}

std::string policyDocumentBadge(const std::string& name) {
  std::string extension = extensionOrName(name);
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::toupper(c); });
  return extension;
}

platform::Future<PropertyWriteOutcome> savePolicyEdit(platform::ProviderContainer& container,
                                                      std::shared_ptr<Policy> policy, std::string name,
                                                      std::string description) {
  const std::string trimmedName(trimText(name));
  // Tested after trimming, so a name of blanks is refused as well, and the outcome is ready at
  // once with no update started. The description may be empty.
  if (trimmedName.empty()) return platform::Future<PropertyWriteOutcome>::ready({false, kPolicyNameRequired});
  return writeOutcome(container.notifier(policyProvider)
                          .updatePolicy(std::move(policy), trimmedName, std::string(trimText(description))),
                      "Policy updated successfully", "Failed to update policy: ");
}

platform::Future<std::vector<PlatformFile>> pickPolicyDocuments(platform::FileSelectorClient& selector) {
  auto picking = FilePickerLock::pickFiles(
      selector, {.type = PickerFileType::custom, .allowedExtensions = std::vector<std::string>{"pdf", "doc", "docx"}});
  // The failure is dropped on purpose of the contract: the caller gets an empty list, as when the
  // user closes the dialog, and shows no message.
  const std::exception_ptr failure = co_await platform::failureOf(picking);
  if (!failure) co_return picking.get();
  co_return std::vector<PlatformFile>();
}

platform::Future<PropertyWriteOutcome> attachPolicyDocuments(platform::ProviderContainer& container,
                                                             std::shared_ptr<Policy> policy,
                                                             std::vector<PlatformFile> files) {
  // The container is passed by reference through every wait, so it must outlive the upload.
  platform::Future<void> attempt = [](platform::ProviderContainer& container, std::shared_ptr<Policy> policy,
                                      std::vector<PlatformFile> files) -> platform::Future<void> {
    // Each file is awaited before the next is sent. If the second of three fails, the first stays
    // attached and the third is never sent, though the message speaks only of the failure.
    for (PlatformFile& file : files) {
      // The file is moved, but the policy pointer is copied, as the next round needs it again.
      auto adding = container.notifier(policyProvider).addDocumentToPolicy(std::move(file), policy);
      co_await adding;
    }
  }(container, std::move(policy), files);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) co_return PropertyWriteOutcome{false, "Failed to upload documents: " + describeException(failure).text};
  co_return PropertyWriteOutcome{true, "Successfully uploaded " + std::to_string(files.size()) + " document(s)"};
}

std::string policyDocumentDeletionPrompt(const S3Object& document) {
  return "Are you sure you want to delete \"" + documentFileName(document) + "\"?";
}

platform::Future<PropertyWriteOutcome> deletePolicyDocument(platform::ProviderContainer& container,
                                                            std::shared_ptr<Policy> policy,
                                                            std::shared_ptr<S3Object> document) {
  // The success text stands alone, while the failure text is a prefix that the error's description
  // follows.
  return writeOutcome(
      container.notifier(policyProvider).removeDocumentFromPolicy(std::move(document), std::move(policy)),
      "Document deleted successfully", "Failed to delete document: ");
}

}  // namespace tessarel

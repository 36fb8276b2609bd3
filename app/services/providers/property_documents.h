#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/property_edit_changes.h"
#include "platform/async/future.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace platform {
class CancellationToken;
class FileSelectorClient;
class ProviderContainer;
}  // namespace platform

class PlatformFile;
class Property;
class S3Object;

// What the property's documents show and how their upload and deletion end, decided without a window.

inline constexpr const char* kPdfOnlyMessage = "Please select a PDF file only.";

enum class DocumentIconKind : std::uint8_t { document, image, spreadsheet, video, genericFile };

// The key after its last "/", the whole key without one.
[[nodiscard]] std::string documentFileName(const S3Object& document);
// "Uploaded on March 5, 2025" in the zone the date was read in; "Upload date unknown" without one.
[[nodiscard]] std::string documentUploadDateText(const std::optional<DateTime>& createdAt);
// The first that fits: none a document, "image/" an image, "pdf", "word" or "document" a document, "spreadsheet" or
// "excel" a spreadsheet, "video" a video, else a generic file.
[[nodiscard]] DocumentIconKind documentIconKind(const std::optional<std::string>& contentType);
// "Are you sure you want to delete "<name>"? This action cannot be undone."
[[nodiscard]] std::string documentDeletionPrompt(const S3Object& document);

// Adds the picked file to the property through the properties notifier: "Successfully uploaded <name>", "Please
// select a PDF file only." (nothing sent) or "Failed to upload document: <error>". Never throws but for a
// cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> uploadPropertyDocument(platform::ProviderContainer& container,
                                                                            std::shared_ptr<Property> property,
                                                                            PlatformFile file);
// Lets the user pick a PDF, then adds it as above; nothing picked ends without a message, a failure of the picker
// reads "Failed to upload document: <error>". Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> pickAndUploadPropertyDocument(
    platform::ProviderContainer& container, platform::FileSelectorClient& selector, std::shared_ptr<Property> property);
// Deletes it and, once the backend did, takes it out of the record's documents: "Successfully deleted <name>" or
// "Failed to delete document: <error>". Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> deletePropertyDocument(platform::ProviderContainer& container,
                                                                            std::shared_ptr<Property> property,
                                                                            std::shared_ptr<S3Object> document);

// Offers the document in the save dialog: "<name> downloaded successfully" once saved, no message when the dialog
// was cancelled, or "Failed to download document: <error>". Its bytes are fetched until `owner` is cancelled. Never
// throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> downloadPropertyDocument(platform::FileSelectorClient& selector,
                                                                              std::shared_ptr<S3Object> document,
                                                                              platform::CancellationToken owner);

}  // namespace tessarel

#pragma once

#include <functional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/crm/contact.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/files/supported_upload_types.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

inline constexpr const char* kContactCertificationsFolder = "contacts/certifications";

// What one certification section of the contact form hears from an upload batch. Each runs only while the form is
// open; every message is logged as an error before it is passed on.
struct CertificationUploadHooks {
  // The section's "Uploading…" state.
  std::function<void(bool)> uploading;
  std::function<void(ContactCertification)> added;
  std::function<void(const std::string&)> message;
};

// Takes the files of one pick into a section: the picker's rejection is reported, then each accepted file in turn is
// stored under its content address and registered in the user's library under kContactCertificationsFolder (each
// registered file is published to the change hub as a user file, record_kinds::userFile). A file
// that gets no id is reported ("Could not register <name>") and the batch goes on; a storage or network failure ends
// the batch ("Certification upload failed: <error>"), keeping what was added. Once `open` is cancelled (the form
// closed) the file under way still finishes, nothing more is added or said, and a failure is only logged. The
// client is read once from `container`, which outlives the batch. Main loop only; never fails.
[[nodiscard]] platform::Future<void> addContactCertifications(
    platform::Future<UploadFileFilterResult<PlatformFile>> picking, platform::ProviderContainer& container,
    platform::CancellationToken open, CertificationUploadHooks hooks);

}  // namespace tessarel

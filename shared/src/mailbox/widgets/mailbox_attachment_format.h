#pragma once

#include <cstdint>
#include <string>

namespace tessarel {

// The size of an attachment as the mailbox writes it: "" under one byte, "500 B", "1.0 KB" and "15 KB" (one decimal
// under ten units, halves away from zero), "1.5 MB" and "10 MB" from 1,048,576 bytes on.
[[nodiscard]] std::string formatMailboxBytes(std::int64_t bytes);

// The asset of the file-type icon for an attachment ("assets/mailbox/ic_file_pdf.svg"): by the lower-cased
// extension of the trimmed file name first, then by the content type, else "assets/mailbox/ic_file_default.svg".
[[nodiscard]] std::string mailboxFileTypeIconAsset(const std::string& contentType, const std::string& fileName);

// The paper clip beside an attachment count and the download button's icon.
inline constexpr const char* kMailboxAttachmentIconAsset = "assets/mailbox/ic_attachment.svg";
inline constexpr const char* kMailboxDownloadIconAsset = "assets/mailbox/ic_download_attachment.svg";

}  // namespace tessarel

/*
 * Decides by file-name extension which files may be uploaded, and words the log line and the
 * message for those that may not. The filter template in the header builds the narrowing set once,
 * tests each name with accepts(), and logs after the last item. Both extension rules share
 * afterLastDot() and differ in what they strip first: surrounding white space for the filter,
 * leading directories for PlatformFileNameParts.
 */
#include "shared/src/files/supported_upload_types.h"

#include <glib.h>

#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Takes a range rather than the vector so that rejectionMessage() can list just the first names.
std::string joined(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
  std::string text;
  for (auto it = begin; it != end; ++it) {
    if (it != begin) text += ", ";
    text += *it;
  }
  return text;
}

// The text after the last ".", lower-cased; none when there is no ".", it is the first character, or the last.
std::optional<std::string> afterLastDot(std::string_view name) {
  // For "archive.tar.gz" the last dot is at 11 of 14 characters, giving "gz"; ".pdf" and "plan."
  // give none.
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  return lowerCaseAscii(name.substr(dot + 1));
}

}  // namespace

const std::vector<std::string>& SupportedUploadTypes::extensions() {
  static const std::vector<std::string> kExtensions = {
      "pdf",  "doc",    "docx",   "xls",  "xlsx", "csv",  "txt", "md",  "html", "rtf", "dwg",  "dxf",
      "ifc",  "ifcxml", "ifczip", "zip",  "7z",   "tar",  "gz",  "tgz", "rar",  "jpg", "jpeg", "png",
      "webp", "gif",    "bmp",    "tiff", "heic", "heif", "mp3", "wav", "flac", "ogg", "oga",  "opus",
      "m4a",  "aac",    "amr",    "3gp",  "3gpp", "aiff", "aif", "caf", "wma",  "mp4", "webm", "msg"};
  return kExtensions;
}

std::optional<std::string> SupportedUploadTypes::extensionOf(std::string_view name) {
  // Without trimming, "plan.pdf " would give "pdf " with its space and match nothing.
  return afterLastDot(trimText(name));
}

std::optional<std::set<std::string>> SupportedUploadTypes::narrowingSet(
    const std::optional<std::vector<std::string>>& allowed) {
  // No list means no narrowing, whereas an empty list gives an empty set, which rejects all names.
  if (!allowed) return std::nullopt;
  std::set<std::string> set;
  // Case is evened out but a dot is kept, so an entry must be "pdf": ".pdf" would match no
  // extension.
  for (const auto& extension : *allowed) set.insert(lowerCaseAscii(extension));
  return set;
}

bool SupportedUploadTypes::accepts(std::string_view name, const std::optional<std::set<std::string>>& narrowing) {
  // Built once from the list, for lookup by value.
  static const std::set<std::string> kSupported(extensions().begin(), extensions().end());
  const std::optional<std::string> extension = extensionOf(name);
  return extension && kSupported.contains(*extension) && (!narrowing || narrowing->contains(*extension));
}

void SupportedUploadTypes::logRejected(const std::vector<std::string>& rejected, std::size_t acceptedCount) {
  if (rejected.empty()) return;
  logWarning(kUnsupportedFilesRejectedLog + std::to_string(rejected.size()) + " unsupported file(s) before upload",
             {{"rejected", joined(rejected.begin(), rejected.end())}, {"accepted", std::to_string(acceptedCount)}});
}

std::string SupportedUploadTypes::rejectionMessage(const std::vector<std::string>& rejected,
                                                   const std::string& supportedSummary) {
  const std::size_t count = rejected.size();
  const std::string supported = ". Supported: " + supportedSummary + ".";
  if (count == 0) return "";
  if (count == 1) return rejected[0] + " is not a supported file type" + supported;
  const std::string head = "Skipped " + std::to_string(count) + " unsupported files: ";
  // Up to three names are listed in full. With 5 rejected, the first three are followed by "and 2
  // more"; the count check also keeps `begin() + 3` within the vector.
  if (count <= 3) return head + joined(rejected.begin(), rejected.end()) + supported;
  return head + joined(rejected.begin(), rejected.begin() + 3) + " and " + std::to_string(count - 3) + " more" +
         supported;
}

std::optional<std::string> PlatformFileNameParts::extension(std::string_view fileName) {
  // Directories are cut off first, so a dot in one does not count: "v1.2/readme" gives none, not
  // "2/readme".
  const auto slash = fileName.rfind('/');
  return afterLastDot(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

}  // namespace tessarel

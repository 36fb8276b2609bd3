#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class PlatformFile;

// The library folder calibration documents are uploaded into and listed from.
inline constexpr const char* kCalibrationDocumentsFolder = "rate-book";

// The extensions a calibration run reads, without the dot, as the picker offers them.
[[nodiscard]] const std::vector<std::string>& calibrationDocumentExtensions();
// The text after the name's last ".", lower-cased, is one of them.
[[nodiscard]] bool calibrationDocumentAccepted(const std::string& name);

// "Skipped 1 unsupported file — supported: ...", "Added 2 files for extraction".
[[nodiscard]] std::string calibrationSkippedText(std::size_t count);
[[nodiscard]] std::string calibrationAddedText(std::size_t count);

// What an upload flow did: the uids that came back, in upload order, and the files left out for their type.
struct CalibrationUploadOutcome {
  std::vector<std::string> uids;
  std::size_t skipped = 0;
};

// Uploads each file into "rate-book" in turn; a failure or a registration without a uid is logged and the next file
// goes on. Then the uids join the staged documents and the library's list is read again. A flow cancelled midway
// stages nothing. No client: nothing uploaded, logged.
[[nodiscard]] platform::Future<CalibrationUploadOutcome> uploadCalibrationDocuments(
    platform::ProviderContainer& container, std::vector<PlatformFile> files, platform::CancellationToken token);
// The desktop's drop: folders are walked into their files, files of other types only counted as skipped.
[[nodiscard]] platform::Future<CalibrationUploadOutcome> uploadDroppedCalibrationDocuments(
    platform::ProviderContainer& container, std::vector<std::string> paths, platform::CancellationToken token);

// DELETE "/go-api/user/files/<id>" once, without retries. Any 2xx deletes: the id leaves the staged documents and
// the library's list is read again. None when deleted, else the failure's text ("Exception: Server returned non-204
// status"), logged.
[[nodiscard]] platform::Future<std::optional<std::string>> deleteCalibrationDocument(
    platform::ProviderContainer& container, std::string id, std::string name);

}  // namespace tessarel

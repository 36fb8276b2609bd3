/*
 * Resolves a tapped citation step by step: parse the link, hand an outside address back to the
 * caller, otherwise find the file among the loaded user files and set the preview state. Each step
 * that fails ends the work with no address.
 */
#include "app/services/chat/files_chat_citation.h"

#include <algorithm>
#include <memory>

#include "app/services/providers/files_folder_providers.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::int64_t filesCitationPageIndex(std::optional<std::int64_t> pageNumber) {
  return pageNumber && *pageNumber >= 1 ? *pageNumber - 1 : 0;
}

std::optional<std::string> openFilesChatCitation(const platform::Ref& ref, const std::string& target,
                                                 const std::string& text) {
  const std::optional<LineItemCitation> citation = LineItemCitation::fromDeepLink(target, text);
  if (!citation) return std::nullopt;
  // Tested before the file id, so a citation that has both leads to the browser.
  if (citation->hasExternalTarget()) return std::string(trimText(*citation->sourceUrl));
  const std::string fileId = citation->fileId.value_or("");
  if (fileId.empty()) {
    logWarning(kFilesCitationNoFileLog);
    return std::nullopt;
  }
  // A single read without waiting: a tap before the files have loaded is dropped, not queued.
  const AssessmentFileList* files = ref.read(userFilesProvider).value();
  if (!files) {
    logWarning(kFilesCitationFilesNotLoadedLog);
    return std::nullopt;
  }
  // Null entries in the list are skipped before their id is compared.
  const auto found = std::ranges::find_if(
      *files, [&fileId](const std::shared_ptr<AssessmentFile>& file) { return file && file->id == fileId; });
  if (found == files->end()) {
    logWarning("FilesChatAdapter: citation file " + fileId + " not found in user files");
    return std::nullopt;
  }
  ref.container()
      .notifier(filesPreviewProvider)
      .set(FilesPreviewState{.file = *found, .pageIndex = filesCitationPageIndex(citation->pageNumber)});
  // None is also the result of success here, so the caller cannot tell an opened preview from an
  // ignored citation.
  return std::nullopt;
}

}  // namespace tessarel

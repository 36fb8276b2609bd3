/*
 * Turns a link in the chat into a citation with a route, and carries out two of the routes:
 * opening a whole file in the preview and jumping within the tender workspace. Opening looks for
 * the file in the workspace's list first and fetches it otherwise, then pushes the preview. Both
 * check whether the view has gone before they show a toast.
 */
#include "app/services/chat/assessment_chat_citation.h"

#include <exception>
#include <memory>

#include "app/core/route_paths.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::optional<AssessmentCitationLink> routeAssessmentCitation(const std::string& target, const std::string& text) {
  std::optional<LineItemCitation> citation = LineItemCitation::fromDeepLink(target, text);
  if (!citation) return std::nullopt;
  AssessmentCitationRoute route = AssessmentCitationRoute::jump;
  // The external target is tested first, so a citation that also counts as a whole-file one still
  // opens externally. Whatever matches neither test stays a jump.
  if (citation->hasExternalTarget()) {
    route = AssessmentCitationRoute::openExternal;
  } else if (citation->isWholeFileCitation()) {
    route = AssessmentCitationRoute::openWholeFile;
  }
  return AssessmentCitationLink{std::move(*citation), route};
}

std::optional<std::pair<ChatNotifyLevel, std::string>> citationJumpToast(CitationJumpResult result) {
  switch (result) {
    case CitationJumpResult::unsupportedImage:
      return std::pair{ChatNotifyLevel::warning, std::string("Image citation navigation is unavailable")};
    case CitationJumpResult::missingFile:
      return std::pair{ChatNotifyLevel::error, std::string(kCitationFileUnavailableToast)};
    case CitationJumpResult::missingTarget:
      return std::pair{ChatNotifyLevel::error, std::string("Citation target is unavailable")};
    // Results not listed here end without a toast, including any added to the enum later.
    default:
      return std::nullopt;
  }
}

// A key of only blanks counts as none.
bool hasStoredObject(const AssessmentFile& file) { return file.file && !isBlankText(file.file->key); }

namespace {

platform::Future<std::shared_ptr<AssessmentFile>> findCitedFile(std::string assessmentId, std::string fileId,
                                                                AssessmentChatView view) {
  // Only an open tender workspace has a list; reading the controller would open one.
  const auto tender = tenderAssessmentControllerProvider(assessmentId);
  if (view.ref.container().exists(tender)) {
    for (const std::shared_ptr<AssessmentFile>& file : view.ref.read(tender).files) {
      // Null entries are skipped, and a file without an id never matches, since an empty optional
      // differs from any string.
      if (file && file->id == fileId) co_return file;
    }
  }
  platform::Future<AssessmentFile> fetching = workspace_requests::fetchAssessmentFile(view.ref.container(), fileId);
  AssessmentFile fetched = co_await fetching;
  co_return std::make_shared<AssessmentFile>(std::move(fetched));
}

}  // namespace

platform::Future<void> openWholeFileCitation(std::string assessmentId, LineItemCitation citation,
                                             platform::Navigator navigator, AssessmentChatView view) {
  const std::string cited = citation.fileId.value_or("");
  const std::string fileId(trimText(cited));
  // A citation with a missing or blank file id ends here without a toast.
  if (fileId.empty()) co_return;
  // The steps run in an inner coroutine, so that a failure in finding the file or pushing the
  // preview ends in one future and is handled once below. Everything is passed as a parameter and
  // nothing is captured: the lambda object is gone after this statement, while its parameters live
  // on in the coroutine.
  platform::Future<void> opening = [](std::string assessmentId, std::string fileId, platform::Navigator navigator,
                                      AssessmentChatView view) -> platform::Future<void> {
    platform::Future<std::shared_ptr<AssessmentFile>> finding = findCitedFile(assessmentId, fileId, view);
    const std::shared_ptr<AssessmentFile> file = co_await finding;
    // The view may have closed during the fetch; without this check the preview would open over
    // whatever screen came next.
    if (view.gone.isCancelled()) co_return;
    if (!file || !hasStoredObject(*file)) {
      logWarning(kWholeFileCitationLog + fileId + " has no S3 object");
      view.toast(ChatNotifyLevel::error, kCitationFileUnavailableToast);
      co_return;
    }
    navigator.push(
        kFilePreviewLocation,
        platform::RoutePayloadMap{{"item", std::make_shared<FileViewerItem>(FileViewerItem::fromAssessmentFile(file))},
                                  {"assessmentId", assessmentId}});
  }(assessmentId, fileId, navigator, view);
  const std::exception_ptr failure = co_await platform::failureOf(opening, platform::Cancellation::returned);
  // A cancellation is no error to the user, so it ends quietly like success, with neither log nor
  // toast.
  if (!failure || platform::isCancellation(failure) || view.gone.isCancelled()) co_return;
  logError(kWholeFileCitationFailedLog + fileId + ": " + describeException(failure).text);
  view.toast(ChatNotifyLevel::error, kCitationFileUnavailableToast);
}

void jumpToAssessmentCitation(const std::string& assessmentId, const LineItemCitation& citation,
                              const AssessmentChatView& view) {
  const CitationJumpResult result =
      view.ref.container().notifier(tenderAssessmentControllerProvider(assessmentId)).jumpToCitation(citation);
  // Checked after the jump, because the call itself may have led to the view being closed.
  if (view.gone.isCancelled()) return;
  if (const auto toast = citationJumpToast(result)) view.toast(toast->first, toast->second);
}

}  // namespace tessarel

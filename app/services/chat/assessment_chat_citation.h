#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/services/chat/assessment_chat_upload_flow.h"
#include "app/services/providers/tender_assessment_state.h"
#include "platform/async/future.h"
#include "platform/router/navigator.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/services/chat/chat_notify_level.h"

namespace tessarel {

class AssessmentFile;

inline constexpr const char* kCitationFileUnavailableToast = "Citation file is unavailable";
inline constexpr const char* kWholeFileCitationLog = "Whole-file citation ";
inline constexpr const char* kWholeFileCitationFailedLog = "Failed to open whole-file citation ";

// Where a citation link of the assessment chat leads.
enum class AssessmentCitationRoute : std::uint8_t {
  // Its source address, in the external browser (http and https only).
  openExternal,
  // The whole cited file, in the file preview.
  openWholeFile,
  // The cited page, image or line item, through the tender workspace.
  jump,
};

struct AssessmentCitationLink {
  LineItemCitation citation;
  AssessmentCitationRoute route = AssessmentCitationRoute::jump;
};

// None for a link that is no citation. Pure.
[[nodiscard]] std::optional<AssessmentCitationLink> routeAssessmentCitation(const std::string& target,
                                                                            const std::string& text);

// The toast a workspace jump ends with, none when it found its target.
[[nodiscard]] std::optional<std::pair<ChatNotifyLevel, std::string>> citationJumpToast(CitationJumpResult result);

// A whole-file citation can open the file only when it has a stored object with a key.
[[nodiscard]] bool hasStoredObject(const AssessmentFile& file);

// Opens the cited file whole in the file preview, pushed on `navigator`: the file as the tender workspace lists it,
// else as the backend has it. A file without a stored object or a failure tells "Citation file is unavailable";
// nothing happens once the view has gone.
[[nodiscard]] platform::Future<void> openWholeFileCitation(std::string assessmentId, LineItemCitation citation,
                                                           platform::Navigator navigator, AssessmentChatView view);

// Asks the tender workspace of the assessment to show the cited page, image or line item, and tells a failed jump.
void jumpToAssessmentCitation(const std::string& assessmentId, const LineItemCitation& citation,
                              const AssessmentChatView& view);

}  // namespace tessarel

#include "app/services/chat/assessment_chat_citation.h"

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

std::optional<AssessmentCitationLink> routeAssessmentCitation(const std::string& target, const std::string& text) {
  std::optional<LineItemCitation> citation = LineItemCitation::fromDeepLink(target, text);
  if (!citation) return std::nullopt;
  AssessmentCitationRoute route = AssessmentCitationRoute::jump;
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
    default:
      return std::nullopt;
  }
}

bool hasStoredObject(const AssessmentFile& file) { return file.file && !isBlankText(file.file->key); }

}  // namespace tessarel

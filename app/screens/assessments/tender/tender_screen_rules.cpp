/*
 * Decides from plain values what the tender screen allows, which document its chat speaks about
 * and how a tapped citation ends. The functions keep no state and change nothing they are given. A
 * citation goes one of two ways: citationJumpsInWorkspace picks either the controller's jump,
 * whose result citationActionAfterJump turns into an action, or citationLinkAction. Both ways end
 * in a TenderCitationAction, for which citationToast supplies the error text.
 */
#include "app/screens/assessments/tender/tender_screen_rules.h"

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/utils/external_url_rule.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

TenderScreenAccess TenderScreenAccess::of(bool isSnapshot, bool canEditAssessment, bool canEditAssessments,
                                          bool hasFiles) {
  TenderScreenAccess access;
  access.canEdit = !isSnapshot && canEditAssessment;
  // The snapshot test is repeated because canEditAssessments gets past the one inside canEdit.
  // With the general right only, files present and no snapshot, canEdit is false and chatAllowed
  // is true.
  access.chatAllowed = (access.canEdit || canEditAssessments) && !isSnapshot && hasFiles;
  return access;
}

bool waitsForLineItemsAtStart(bool hasFiles, const std::optional<AssessmentChatIntent>& intent) {
  return !hasFiles && !(intent && intent->openChat);
}

bool isMeasuring(const TenderAssessmentState& state) {
  return state.measurementFile != nullptr && state.measurementPage.has_value();
}

TenderChatContext TenderChatContext::of(const TenderAssessmentState& state) {
  TenderChatContext context;
  context.measuring = isMeasuring(state);
  // Measuring is tested first, so the measured image wins over a file that is still selected. It
  // also guarantees that measurementFile is not null below.
  if (context.measuring) {
    context.fileId = state.measurementFile->id;
    context.pageNumber = state.measurementPage;
  } else if (state.currentTabIndex == 1 && state.selectedFile) {
    context.fileId = state.selectedFile->id;
    // selectedPage counts from 0, so page 0 is passed on as 1, while measurementPage above is
    // taken unchanged.
    context.pageNumber = state.selectedPage + 1;
  }
  return context;
}

std::string measurementTitle(const TenderAssessmentState& state) {
  const std::optional<std::string> name = state.measurementFile ? state.measurementFile->name : std::nullopt;
  return std::string("Measure — ") + (name && !name->empty() ? *name : "Image");
}

bool citationJumpsInWorkspace(const LineItemCitation& citation) {
  const bool hasFile = citation.fileId && !citation.fileId->empty();
  const bool hasUrl = citation.sourceUrl && !citation.sourceUrl->empty();
  // An empty string counts as missing. A citation with both a file and an address jumps, and so
  // does one with neither, which leaves the jump to report what is missing.
  return hasFile || !hasUrl;
}

TenderCitationAction citationActionAfterJump(const LineItemCitation& citation, CitationJumpResult result) {
  switch (result) {
    case CitationJumpResult::documentPage:
    case CitationJumpResult::documentFile:
    case CitationJumpResult::highlightedMeasurement:
      return TenderCitationAction::showMeasure;
    case CitationJumpResult::lineItem:
      return TenderCitationAction::showLineItems;
    case CitationJumpResult::unsupportedImage:
      return TenderCitationAction::imageUnavailable;
    case CitationJumpResult::missingFile:
      // A file id of blanks alone passes the emptiness test in citationJumpsInWorkspace, but is
      // trimmed away here and ends as fileUnavailable instead of a fetch.
      return citation.fileId && !trimText(*citation.fileId).empty() ? TenderCitationAction::openFileById
                                                                    : TenderCitationAction::fileUnavailable;
    case CitationJumpResult::missingTarget:
      break;
  }
  return TenderCitationAction::targetUnavailable;
}

TenderCitationAction citationLinkAction(const LineItemCitation& citation) {
  return opensOutsideAsWebPage(citation.sourceUrl.value_or("")) ? TenderCitationAction::openLink
                                                                : TenderCitationAction::linkRefused;
}

std::string citationToast(TenderCitationAction action) {
  switch (action) {
    case TenderCitationAction::imageUnavailable:
      return "Image citation navigation is unavailable";
    case TenderCitationAction::fileUnavailable:
      return "Citation file is unavailable";
    case TenderCitationAction::targetUnavailable:
      return "Citation target is unavailable";
    case TenderCitationAction::linkRefused:
      return "Could not open citation link";
    // Actions without an error, such as showMeasure or openLink, land here. A new error action
    // needs its own case, or its text stays empty.
    default:
      return {};
  }
}

std::string deleteLineItemQuestion(const std::optional<std::string>& name) {
  // Only an absent name becomes "this item"; a name that is present is inserted as it is.
  return "Are you sure you want to delete \"" + (name ? *name : std::string("this item")) + "\"?";
}

}  // namespace tessarel

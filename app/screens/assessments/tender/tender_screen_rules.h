#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/screens/assessments/assessment_chat_intent.h"
#include "app/services/providers/tender_assessment_state.h"

namespace tessarel {

struct LineItemCitation;

// What the user may do on the tender screen. A snapshot allows nothing; the chat also needs files, and a user who
// may not edit this assessment still gets it with the general right to edit assessments.
struct TenderScreenAccess {
  bool canEdit = false;
  bool chatAllowed = false;

  [[nodiscard]] static TenderScreenAccess of(bool isSnapshot, bool canEditAssessment, bool canEditAssessments,
                                             bool hasFiles);
  bool operator==(const TenderScreenAccess&) const = default;
};

// After the first load: a tender without files waits for its line-item tree (and then opens on the line items when
// it holds any), unless the route asked for the chat.
[[nodiscard]] bool waitsForLineItemsAtStart(bool hasFiles, const std::optional<AssessmentChatIntent>& intent);

// The values the three heavy tabs (Measure, Line Items, Material List) are made for; while it stays equal the
// screen hands the same instances to the tab view on every rebuild.
struct TenderHeavyTabsKey {
  bool canEdit = false;
  std::optional<std::string> taxName;
  std::optional<double> taxRate;
  std::string unitSystem;

  bool operator==(const TenderHeavyTabsKey&) const = default;
};

// The document the tender chat speaks about: the measured image while measuring (its page as stored, 0 for an
// image), else the selected file and its page counted from 1 while the recorded tab is the Measure tab, else none.
// The screen makes a new chat adapter only when this changes.
struct TenderChatContext {
  bool measuring = false;
  std::optional<std::string> fileId;
  std::optional<std::int64_t> pageNumber;

  [[nodiscard]] static TenderChatContext of(const TenderAssessmentState& state);
  bool operator==(const TenderChatContext&) const = default;
};

// The measurement view is up while the state holds both a measurement file and page.
[[nodiscard]] bool isMeasuring(const TenderAssessmentState& state);
// "Measure — Plan.png", "Measure — Image" for a file without a name.
[[nodiscard]] std::string measurementTitle(const TenderAssessmentState& state);

// What the screen does with a citation the user tapped.
enum class TenderCitationAction : std::uint8_t {
  showMeasure,
  showLineItems,
  imageUnavailable,
  // The cited file is not in the tender's list: fetch it and open it in the file preview.
  openFileById,
  fileUnavailable,
  targetUnavailable,
  // A web page: open it in the browser.
  openLink,
  linkRefused,
};

// A citation with a file, or without a web address, is resolved by the controller's jump; only a bare web address
// is opened outside.
[[nodiscard]] bool citationJumpsInWorkspace(const LineItemCitation& citation);
[[nodiscard]] TenderCitationAction citationActionAfterJump(const LineItemCitation& citation, CitationJumpResult result);
// Only http and https addresses with a host leave the app; anything else ("smb://h/x", "notes") is refused.
[[nodiscard]] TenderCitationAction citationLinkAction(const LineItemCitation& citation);
// The error toast of an action that ends in one; empty for the others.
[[nodiscard]] std::string citationToast(TenderCitationAction action);

// 'Are you sure you want to delete "Roof sheeting"?', "this item" for an item without a name.
[[nodiscard]] std::string deleteLineItemQuestion(const std::optional<std::string>& name);

}  // namespace tessarel

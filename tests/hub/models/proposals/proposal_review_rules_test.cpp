/*
 * Pins the texts and rules around reviewing one proposal: how it is named and shown, how a
 * corrected value is prefilled and turned into a payload, and how a decision is worded, timed and
 * undone. Proposals are built directly, without JSON parsing, and the cases change the members
 * they need. The field name and the proposed text together steer the prefill and the payload.
 * Rules that depend on time take the moment as an argument, and the byline case also sets TZ
 * because it prints local time.
 */
#include "hub/models/proposals/proposal_review_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "shared/src/utils/date_time.h"

namespace cadix::proposal_review_rules_test {
namespace {

using tessarel::DateTime;

// proposedValue is JSON text and not a parsed value, so a string has to bring its own quotes:
// "Harbour" in quotes is a JSON string, while a bare word is no JSON at all. The remaining members
// keep their defaults, so the proposal starts undecided.
Proposal proposalOf(std::string field, std::string proposedValue) {
  Proposal proposal;
  proposal.id = "prop-1";
  proposal.subjectType = "LINE_ITEM";
  proposal.subjectUid = "task-1";
  proposal.field = std::move(field);
  proposal.proposedValue = std::move(proposedValue);
  return proposal;
}

TEST(ProposalReviewRulesTest, AUidOfTenCharactersIsWholeAndALongerOneKeepsItsLastEight) {
  // Ten characters is the longest id shown whole. From eleven on, the last eight follow an
  // ellipsis, so abcdefghijk becomes …defghijk.
  EXPECT_EQ(shortProposalUid("abcdefghij"), "abcdefghij");
  EXPECT_EQ(shortProposalUid("abcdefghijk"), "…defghijk");
  EXPECT_EQ(shortProposalUid(""), "");
  // Characters, not bytes: ten "é" are shown whole, and the last eight of eleven are kept whole.
  EXPECT_EQ(shortProposalUid("éééééééééé"), "éééééééééé");
  EXPECT_EQ(shortProposalUid("aééééééééé1"), "…ééééééé1");
}

TEST(ProposalReviewRulesTest, TheCallSaysWhatIsSetOnWhichSubject) {
  Proposal proposal = proposalOf("cost", "5");
  proposal.subjectUid = "task-3001-roof";
  // The sentence carries the shortened id, 001-roof being the last eight characters of
  // task-3001-roof, while the caption below keeps the full one.
  EXPECT_EQ(proposalCallSentence(proposal), "The model wants to set cost on this line item …001-roof:");
  EXPECT_EQ(proposalCallCaption(proposal), "LINE_ITEM:task-3001-roof · field cost");
  EXPECT_EQ(proposalSheetTitle(proposal), "cost");
  // With field, type and id empty, the sentence and the title use general words, whereas the
  // caption shrinks to its bare colon and drops the field part.
  proposal.field.clear();
  proposal.subjectType.clear();
  proposal.subjectUid.clear();
  EXPECT_EQ(proposalCallSentence(proposal), "The model wants to set a value on this record:");
  EXPECT_EQ(proposalCallCaption(proposal), ":");
  EXPECT_EQ(proposalSheetTitle(proposal), "record");
}

TEST(ProposalReviewRulesTest, DisplayValuesReadTextStringsAndNumbersAndShowTheRestAsItCame) {
  // A text member that is a string, a JSON string and a number are unwrapped. The rest is shown as
  // the characters that came in, not written out again, so {"text": 5} keeps its space.
  const struct {
    const char* proposed;
    const char* shown;
  } cases[] = {
      {R"({"text": "Ridge capping"})", "Ridge capping"},
      {R"("Harbour Roofing")", "Harbour Roofing"},
      {"8500", "8500"},
      {"true", "true"},
      {R"({"text": 5})", R"({"text": 5})"},
      {"[1, 2]", "[1, 2]"},
      {"not json", "not json"},
      {"", ""},
  };
  for (const auto& row : cases) EXPECT_EQ(proposalDisplayValue(row.proposed), row.shown) << row.proposed;
}

TEST(ProposalReviewRulesTest, SourceLinesLeaveOutTheBlankParts) {
  Proposal proposal = proposalOf("cost", "5");
  // A blank part takes the separating space with it, which is why the second source gives "site
  // photo" with no leading space. The last two have no usable part and must not leave empty lines,
  // so four sources give two lines.
  proposal.sources = {{.documentType = "QUOTE", .locator = "Q-118 p2"},
                      {.documentType = "", .locator = "site photo"},
                      {.documentType = " ", .locator = ""},
                      {}};
  EXPECT_EQ(proposalSourceLines(proposal), (std::vector<std::string>{"QUOTE Q-118 p2", "site photo"}));
}

TEST(ProposalReviewRulesTest, TheRecordedGestureIsReadInAnyCaseAndAnOverriddenProposalIsAnIntercept) {
  Proposal proposal = proposalOf("cost", "5");
  EXPECT_EQ(recordedProposalGesture(proposal), std::nullopt);
  // With no decision recorded, the overridden state alone stands for an intercept. A readable
  // gesture takes precedence over the state, and an unknown one such as SHRUG falls back to the
  // state again.
  proposal.state = ProposalState::overridden;
  EXPECT_EQ(recordedProposalGesture(proposal), ProposalGesture::intercept);
  proposal.decision = ProposalDecision{.gesture = "approve"};
  EXPECT_EQ(recordedProposalGesture(proposal), ProposalGesture::approve);
  proposal.decision->gesture = "SHRUG";
  EXPECT_EQ(recordedProposalGesture(proposal), ProposalGesture::intercept);
}

TEST(ProposalReviewRulesTest, ThePrefillIsTheAmountOrTheText) {
  // Cents become a plain decimal without symbol or grouping, so 184500 gives 1845.00, a form the
  // payload rules accept when it is typed back unchanged.
  EXPECT_EQ(adjustedValuePrefill(proposalOf("cost", "5")), "0.05");
  EXPECT_EQ(adjustedValuePrefill(proposalOf("cost", R"({"cents": 184500})")), "1845.00");
  EXPECT_EQ(adjustedValuePrefill(proposalOf("unitPrice", R"({"unitPrice": -5})")), "-0.05");
  EXPECT_EQ(adjustedValuePrefill(proposalOf("supplier", R"({"text": "Harbour"})")), "Harbour");
  // An object without a text member has nothing that can be edited as text, so the input starts
  // empty and doesn't show raw JSON.
  EXPECT_EQ(adjustedValuePrefill(proposalOf("supplier", R"({"name": "Harbour"})")), "");
  EXPECT_EQ(adjustedValuePrefill(proposalOf("supplier", R"("Harbour")")), "Harbour");
  // days is no money field, so the 4 is a plain number and not 0.04.
  EXPECT_EQ(adjustedValuePrefill(proposalOf("days", "4")), "4");
}

TEST(ProposalReviewRulesTest, AdjustedValuesTakeTheShapeOfTheProposedValue) {
  const struct {
    const char* label;
    const char* field;
    // Sets the shape of the payload. A money object keeps its other members and has just the
    // amount replaced, while a text object is rebuilt with text alone, so the id in that row is
    // gone.
    const char* proposed;
    // Money is typed in whole units and sent in cents: " $1,234.5 " loses its blanks, symbol and
    // comma and gives 123450. 0.125 is 12.5 cents and rounds to 13. The double nearest to 1.005
    // lies slightly below it, so going through one would give 100 instead of 101.
    const char* typed;
    // Compared as text, so member order and the absence of spaces are part of the expectation.
    const char* payload;
  } cases[] = {
      {"money with symbol, blanks and commas", "cost", "5", " $1,234.5 ", R"({"cents":123450})"},
      {"three decimals round half away from zero", "cost", "5", "0.125", R"({"cents":13})"},
      {"read exactly, not through a double", "cost", "5", "1.005", R"({"cents":101})"},
      {"an object keeps its other members", "cost", R"({"cents": 5, "note": "q"})", "2", R"({"cents":200,"note":"q"})"},
      {"the field's own member only", "cost", R"({"cost": 96000, "source": "Q"})", "7", R"({"cost":700,"source":"Q"})"},
      {"text object", "supplier", R"({"text": "a", "id": 3})", " Harbour ", R"({"text":"Harbour"})"},
      {"a JSON string stays a string", "supplier", R"("a")", "Say \"hi\"", R"("Say \"hi\"")"},
      {"a number goes bare", "days", "4", " 6 ", "6"},
      {"no JSON goes bare", "note", "plain", "new", "new"},
  };
  for (const auto& row : cases) {
    const AdjustedValuePayload result = adjustedValuePayload(proposalOf(row.field, row.proposed), row.typed);
    // Success is a payload with an empty error. The next case checks the opposite pairing, an
    // error without a payload.
    EXPECT_EQ(result.payload, std::optional<std::string>(row.payload)) << row.label;
    EXPECT_EQ(result.error, "") << row.label;
  }
}

TEST(ProposalReviewRulesTest, AdjustedValuesThatCannotBeSentSayWhy) {
  const struct {
    const char* field;
    // An empty or blank entry is caught before the number check, for money and text fields alike.
    // NaN, inf and 1e3 are refused although common number parsers accept them.
    const char* typed;
    const char* error;
  } cases[] = {
      {"cost", "", "Enter the corrected value first."},
      {"supplier", " \t\n", "Enter the corrected value first."},
      {"cost", "abc", "Enter the adjusted amount as a number."},
      {"cost", "NaN", "Enter the adjusted amount as a number."},
      {"cost", "inf", "Enter the adjusted amount as a number."},
      {"cost", "1e3", "Enter the adjusted amount as a number."},
  };
  for (const auto& row : cases) {
    const AdjustedValuePayload result = adjustedValuePayload(proposalOf(row.field, "5"), row.typed);
    // The brackets make blanks and empty entries visible in the failure message.
    EXPECT_FALSE(result.payload) << "[" << row.typed << "]";
    EXPECT_EQ(result.error, row.error) << "[" << row.typed << "]";
  }
}

TEST(ProposalReviewRulesTest, TheUndoWindowRunsThreeHundredSecondsFromTheSheetsOwnSuccess) {
  Proposal proposal = proposalOf("cost", "5");
  const DateTime decided = DateTime::utc(2026, 8, 3, 21, 0, 0);
  const auto at = [&](int seconds) {
    return DateTime::fromMicrosecondsSinceEpoch(decided.microsecondsSinceEpoch() + seconds * 1'000'000LL, true);
  };
  EXPECT_EQ(proposalUndoStart(proposal, std::nullopt), std::nullopt);
  EXPECT_FALSE(withinProposalUndoWindow(std::nullopt, at(0)));
  // decidedAt lies days before the sheet's own success, so the next check can tell which of the
  // two was used.
  proposal.decision = ProposalDecision{.gesture = "APPROVE", .decidedAt = "2026-08-01T00:00:00Z"};
  EXPECT_EQ(proposalUndoStart(proposal, decided), decided) << "this sheet's success wins over decidedAt";
  EXPECT_TRUE(withinProposalUndoWindow(decided, at(299)));
  // The end is exclusive: undo is open at 299 seconds and closed at exactly 300, the 5 minutes
  // that the status line promises.
  EXPECT_FALSE(withinProposalUndoWindow(decided, at(300)));
  EXPECT_EQ(proposalUndoStart(proposal, std::nullopt), DateTime::utc(2026, 8, 1));
  // A decision time that can't be read gives no start, and without a start the window counts as
  // closed.
  proposal.decision->decidedAt = "yesterday";
  EXPECT_EQ(proposalUndoStart(proposal, std::nullopt), std::nullopt);
}

TEST(ProposalReviewRulesTest, CommittedTexts) {
  EXPECT_EQ(committedStamp(ProposalGesture::approve), "APPROVED");
  EXPECT_EQ(committedStamp(ProposalGesture::adjust), "ADJUSTED");
  EXPECT_EQ(committedStamp(ProposalGesture::intercept), "OVERRIDDEN");
  EXPECT_EQ(committedStamp(ProposalGesture::reject), "REJECTED");
  // The flag says the undo window is open, yet a rejection gives the same answer and offers no
  // undo.
  EXPECT_EQ(committedStatusLine(ProposalGesture::reject, true), "nothing was written, so there is nothing to undo");
  EXPECT_EQ(committedStatusLine(ProposalGesture::approve, true), "undo available for 5 minutes");
  EXPECT_EQ(committedStatusLine(ProposalGesture::adjust, false),
            "the undo window has passed — change it from the section it lives in");
  EXPECT_EQ(committedStatusLine(ProposalGesture::intercept, false),
            "the undo window has passed — release it from the override register if it needs to move");
  EXPECT_EQ(committedUndoLabel(ProposalGesture::approve, false), "Undo");
  EXPECT_EQ(committedUndoLabel(ProposalGesture::intercept, false), "Undo — back to the model’s reading");
  // The flag marks an undo under way; its text replaces the longer label of the intercept.
  EXPECT_EQ(committedUndoLabel(ProposalGesture::intercept, true), "Undoing…");
}

TEST(ProposalReviewRulesTest, TheBylineQuotesThePremiseOrTheNoteAndSaysJustNowWithinNinetySeconds) {
  setenv("TZ", "Pacific/Auckland", 1);
  tzset();
  Proposal proposal = proposalOf("cost", "5");
  // The premise comes first, then the recorded note, then this fixed sentence, so the quote isn't
  // left empty.
  EXPECT_EQ(overrideBylineQuote("", proposal), "Your version stands.");
  proposal.decision = ProposalDecision{.gesture = "INTERCEPT", .decidedAt = "2026-08-03T21:05:00Z", .note = "On site"};
  EXPECT_EQ(overrideBylineQuote("", proposal), "On site");
  EXPECT_EQ(overrideBylineQuote("Truck loaded", proposal), "Truck loaded");

  const DateTime decided = DateTime::utc(2026, 8, 3, 21, 5, 0);
  // The LL factor makes the product 64-bit: the 9000 seconds used below are 9,000,000,000
  // microseconds, beyond a 32-bit int.
  const auto at = [&](int seconds) {
    return DateTime::fromMicrosecondsSinceEpoch(decided.microsecondsSinceEpoch() + seconds * 1'000'000LL, true);
  };
  // The distance counts in both directions, so a decision time slightly ahead of the current one
  // also reads as just now. The limit is exclusive: 89 seconds is just now, 90 shows the date.
  EXPECT_EQ(overrideBylineWhen(proposal, at(89)), "just now");
  EXPECT_EQ(overrideBylineWhen(proposal, at(-89)), "just now");
  EXPECT_EQ(overrideBylineWhen(proposal, at(90)), "4 Aug · 09:05");
  EXPECT_EQ(overrideBylineWhen(proposal, at(-90)), "4 Aug · 09:05");
  // An empty decidedAt leaves no time to print, so the text stays "just now" even 9000 seconds on.
  proposal.decision->decidedAt = "";
  EXPECT_EQ(overrideBylineWhen(proposal, at(9000)), "just now");
}

TEST(ProposalReviewRulesTest, ScopesAndLifetimesExplainThemselves) {
  // Asserted first because index 1 is read next. The members are then compared with STREQ, which
  // looks at the characters where EXPECT_EQ on C strings would compare pointers.
  ASSERT_EQ(proposalScopeChoices().size(), 3u);
  EXPECT_STREQ(proposalScopeChoices()[1].wire, "PROJECT");
  EXPECT_STREQ(proposalScopeChoices()[1].description, "Covers every proposal like this one across this project.");
  EXPECT_EQ(overrideLifetimeExplanation(OverrideDuration::sevenDays),
            "It lifts itself after 7 days, and stays in the register as the record of the call.");
  EXPECT_EQ(overrideLifetimeExplanation(OverrideDuration::untilReleased),
            "It stands until you release it. Saying what would end it does not lift it on its own — it tells the "
            "next reader what to look for.");
}

}  // namespace
}  // namespace cadix::proposal_review_rules_test

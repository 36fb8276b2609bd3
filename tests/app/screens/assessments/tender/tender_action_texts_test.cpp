/*
 * Pins the exact wording of the messages shown for uploads, file commands, attached files, chat
 * instructions and queued summaries. The functions under test turn counts, optional names and
 * delivery choices into text, so no window or backend is needed.
 */
#include "app/screens/assessments/tender/tender_action_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessarel::tender_action_texts_test {
namespace {

TEST(TenderActionTextsTest, UploadsCountTheirFiles) {
  // Upload messages keep "file(s)" for every count, unlike the toast for attached files, which
  // switches between singular and plural.
  EXPECT_EQ(uploadingMessage(1), "Uploading 1 file(s)...");
  EXPECT_EQ(uploadingMessage(3), "Uploading 3 file(s)...");
  EXPECT_EQ(uploadedToast(3), "3 file(s) uploaded successfully");
}

TEST(TenderActionTextsTest, FileToastsNameTheFileOrSayFile) {
  EXPECT_EQ(retryingIndexToast(std::string("Roof plan.pdf")), "Retrying index for Roof plan.pdf...");
  // Without a name the generic word takes its place: lower case inside the sentence here,
  // capitalised where it opens the sentence below.
  EXPECT_EQ(retryingIndexToast(std::nullopt), "Retrying index for file...");
  EXPECT_EQ(fileDeletedToast(std::string("Roof plan.pdf")), "Roof plan.pdf deleted");
  EXPECT_EQ(fileDeletedToast(std::nullopt), "File deleted");
}

TEST(TenderActionTextsTest, AttachedFilesAreCountedInTheSingularForOne) {
  EXPECT_EQ(filesAddedToast(1), "1 file added");
  EXPECT_EQ(filesAddedToast(2), "2 files added");
  EXPECT_EQ(filesAddedToast(12), "12 files added");
}

TEST(TenderActionTextsTest, ASummaryEditNamesTheSummaryByItsAssessment) {
  EXPECT_EQ(summaryEditDocumentLabel("a1"), "the assessment summary (a1)");
}

TEST(TenderActionTextsTest, AnInstructionIsQueuedForADelayOrTheIndexElseSent) {
  // Waiting for the current turn reads the same as sending at once; only a delay or the file index
  // counts as queued. The dash in the expected text is a non-ASCII character and must match
  // exactly.
  const struct {
    ChatDeliverySelection delivery;
    const char* toast;
  } cases[] = {
      {ChatDeliveryImmediate{}, "Sent to the chat panel"},
      {ChatDeliveryAfterCurrentTurn{}, "Sent to the chat panel"},
      {ChatDeliveryFileIndex{}, "Queued — it will run once every file has finished indexing"},
      {ChatDeliveryDelay{{10, AgentTriggerDelayUnit::minutes}}, "Queued — it will run in 10 minutes"},
  };
  for (const auto& c : cases) EXPECT_EQ(instructionDeliveredToast(c.delivery), c.toast) << toString(c.delivery);
}

TEST(TenderActionTexts, AScheduledSummarySaysWhenItRuns) {
  // The delay's amount and unit both reach the text: 10 and minutes give "in 10 minutes".
  EXPECT_EQ(summaryQueuedToast(ChatDeliveryDelay{{10, AgentTriggerDelayUnit::minutes}}),
            "Summary queued — it will run in 10 minutes");
  EXPECT_EQ(summaryQueuedToast(ChatDeliveryFileIndex{}),
            "Summary queued — it will run once every file has finished indexing");
}

}  // namespace
}  // namespace tessarel::tender_action_texts_test

// The calibration documents' types and toasts, and their single DELETE against the fake backend.

#include "app/services/providers/calibration_documents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/calibration_providers.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/sandbox.h"

namespace tessarel::calibration_documents_test {
namespace {

// The last extension decides, whatever its case: "Rates.PDF" is accepted, while "archive.pdf.zip"
// counts as a zip and is refused, as is a name without a dot.
TEST(CalibrationDocumentsTest, TheAcceptedTypesIgnoreCaseAndTheCountsSpeakInTheSingularForOne) {
  struct Case {
    std::string name;
    bool accepted;
  };
  for (const Case& c : {Case{"Rates.PDF", true}, Case{"quote.docx", true}, Case{"list.xlsx", true},
                        Case{"old.XLS", true}, Case{"rates.csv", true}, Case{"notes.txt", false},
                        Case{"photo.png", false}, Case{"noextension", false}, Case{"archive.pdf.zip", false}}) {
    EXPECT_EQ(calibrationDocumentAccepted(c.name), c.accepted) << c.name;
  }
  EXPECT_EQ(calibrationSkippedText(1), "Skipped 1 unsupported file \u2014 supported: PDF, DOCX, XLSX, XLS, CSV");
  EXPECT_EQ(calibrationSkippedText(2), "Skipped 2 unsupported files \u2014 supported: PDF, DOCX, XLSX, XLS, CSV");
  EXPECT_EQ(calibrationAddedText(1), "Added 1 file for extraction");
  EXPECT_EQ(calibrationAddedText(2), "Added 2 files for extraction");
}

class CalibrationDocumentDeleteTest : public test::ProvidersTest {
 protected:
  // Gives any reload of the user's files an empty list as its answer.
  CalibrationDocumentDeleteTest() { backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[]})"); }
};

TEST_F(CalibrationDocumentDeleteTest, AnySuccessDeletesAndUnstagesOnceWithoutARetry) {
  struct Case {
    int status;
    bool deleted;
  };
  // Keeps the staged files' provider in use across the loop, so the uids added below are still
  // there when the delete completes.
  auto watching = watch(calibrationStagedFilesProvider);
  // Success is any of the 2xx answers tried here, not just 204, although the failure text speaks
  // of a non-204 status.
  for (const Case& c : {Case{204, true}, Case{200, true}, Case{202, true}, Case{500, false}}) {
    backend_.clearRequests();
    container_.notifier(calibrationStagedFilesProvider).addAll({"f1", "f2"});
    backend_.respond("DELETE", "/go-api/user/files/f1", c.status, c.status == 204 ? "" : "{}");
    const std::optional<std::string> failure =
        test::runUntilComplete(deleteCalibrationDocument(container_, "f1", "rates.xlsx"));
    // The requests were cleared for this case, so a count of 1 after a 500 proves that a failed
    // delete is not sent again.
    EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/user/files/f1"), 1U) << c.status;
    if (c.deleted) {
      EXPECT_FALSE(failure.has_value());
      // Just the deleted document is unstaged; the other one stays.
      EXPECT_EQ(container_.read(calibrationStagedFilesProvider), std::vector<std::string>{"f2"});
    } else {
      // A failure comes back as text in the optional instead of as an exception, and leaves both
      // files staged.
      EXPECT_EQ(failure, "Exception: Server returned non-204 status") << c.status;
      EXPECT_EQ(container_.read(calibrationStagedFilesProvider), (std::vector<std::string>{"f1", "f2"}));
    }
    // At least f2 is still staged at this point, and must not carry over into the next case.
    container_.notifier(calibrationStagedFilesProvider).clear();
  }
}

class CalibrationDropTest : public test::ProvidersTest {
 protected:
  CalibrationDropTest() { backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[]})"); }

  test::FakeUploadStorage storage_{backend_};
};

// Proves the reading order by changing the second file while the first upload is stuck: the size
// registered for the second shows which version was read.
TEST_F(CalibrationDropTest, DroppedFilesAreReadEachAtItsTurnToUploadNotAllBeforeTheFirst) {
  const std::filesystem::path folder = test::sandboxDir() / "dropped";
  std::filesystem::create_directories(folder);
  const std::filesystem::path first = folder / "rates.pdf";
  const std::filesystem::path second = folder / "list.csv";
  std::ofstream(first) << "first";
  std::ofstream(second) << "second";
  test::FakeHold hold;
  int registered = 0;
  // The hold is captured by value, yet the test sees and releases it through its own copy, so
  // copies share one state. The counter makes the uids "f1" and "f2" in the order of registration.
  backend_.on("POST", "/go-api/user/files", [&registered, hold](const test::FakeRequest&) {
    ++registered;
    test::FakeResponse response{.status = 201,
                                .body = R"({"assessment_file_uid":"f)" + std::to_string(registered) + R"("})"};
    // Holding only the first registration stops the upload at a known point, with the second file
    // still waiting for its turn.
    if (registered == 1) response.hold = hold;
    return response;
  });
  backend_.respond("POST", "/go-api/files/f1/index", 202, "{}");
  backend_.respond("POST", "/go-api/files/f2/index", 202, "{}");

  auto uploading = uploadDroppedCalibrationDocuments(container_, {first.string(), second.string()}, {});
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  // Saved again while the first one uploads: the second goes up as it is at its turn, unread until then.
  std::ofstream(second) << "second, saved again";
  // Must come after the file is rewritten; released earlier, the second upload could read the old
  // content.
  hold.release();
  const CalibrationUploadOutcome outcome = test::runUntilComplete(std::move(uploading));

  EXPECT_EQ(outcome.uids, (std::vector<std::string>{"f1", "f2"}));
  std::vector<Json> sizes;
  for (const test::FakeRequest& request : backend_.requests()) {
    // The same path also serves the list's GET, so the method has to be checked before the body is
    // parsed.
    if (request.method == "POST" && request.path == "/go-api/user/files") {
      sizes.push_back(Json::parse(request.body).at("file_size"));
    }
  }
  // "first" has 5 bytes and "second, saved again" has 19. Had both files been read at the start,
  // the second size would be 6.
  EXPECT_EQ(sizes, (std::vector<Json>{5, 19}));
}

}  // namespace
}  // namespace tessarel::calibration_documents_test

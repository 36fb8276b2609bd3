// The file viewers' default reads go through the signed-in user's client, against the fake backend on loopback.

#include "app/services/file_viewer_reads.h"

#include <gtest/gtest.h>

#include "shared/src/errors/api_error.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

class FileViewerReadsTest : public test::SignedInBackendTest {};

TEST_F(FileViewerReadsTest, ADrawingComesWithTheClientsTokenAndItsDxfAddressOnTheBackend) {
  backend_.respond("GET", "/go-api/assessment-files/f1/cad-drawing", 200,
                   R"({"id": "d1", "name": "Plan.dxf", "dxfPath": "/cad/d1.dxf", "sheets": [{"page": 1}]})");
  const LoadedCadDrawing loaded = runUntilComplete(readCadDrawing("f1"));
  EXPECT_EQ(loaded.drawing.name, "Plan.dxf");
  EXPECT_EQ(loaded.drawing.sheets.size(), 1U);
  EXPECT_EQ("Bearer " + loaded.token, clientBearer());
  EXPECT_EQ(loaded.dxfUrl(), backend_.baseUrl() + "/go-api/cad/d1.dxf");
  EXPECT_EQ(onlyRequest().headers.get("Authorization"), clientBearer());
}

TEST_F(FileViewerReadsTest, AMessagePreviewAndAnImageRecordAreReadThroughTheClient) {
  backend_.respond("GET", "/go-api/assessments/a1/files/f1/msg-preview", 200,
                   R"({"subject": "Roof", "body": "# Hi", "bodyFormat": "markdown"})");
  backend_.respond("GET", "/go-api/assessment-images/i1", 200, R"({"id": "i1"})");
  const MsgPreview preview = runUntilComplete(readMsgPreview("a1", "f1"));
  EXPECT_EQ(preview.subject, "Roof");
  EXPECT_TRUE(preview.isMarkdown());
  const AssessmentImage image = runUntilComplete(readAssessmentImage("i1"));
  EXPECT_EQ(image.id, "i1");
  ASSERT_EQ(backend_.requests().size(), 2U);
  for (const test::FakeRequest& sent : backend_.requests()) {
    EXPECT_EQ(sent.headers.get("Authorization"), clientBearer()) << sent.rawPath;
  }
}

TEST_F(FileViewerReadsTest, AFailedReadReachesTheViewerAsTheClientsError) {
  backend_.respond("GET", "/go-api/assessment-files/gone/cad-drawing", 404, "");
  EXPECT_EQ(test::failureOf<ApiError>(readCadDrawing("gone")).code(), "HTTP_404");
}

}  // namespace
}  // namespace tessarel

/*
 * Runs saveS3ObjectWithDialog against a fake file-selector transport, so that no real dialog is
 * needed. A test puts the user's answer in the transport's savePath, then reads back the names and
 * titles the transport recorded. The object's bytes are held in memory, except in the test of a
 * failed load.
 */
#include "hub/services/cadix_file_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/channels/file_selector_client.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/hostile_file_names.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace cadix {
namespace {

using tessarel::test::runUntilComplete;

// The bytes are set up front, so a save needs no fetch; the key stays the same whatever the text
// and is no digest of it.
std::shared_ptr<tessarel::S3Object> heldObject(const std::string& text) {
  auto object = std::make_shared<tessarel::S3Object>("s1", "bucket", "content/sha256/ab12");
  object->bytes = std::make_shared<const tessarel::S3Object::Bytes>(text.begin(), text.end());
  return object;
}

TEST(CadixFileDownloadTest, TheBytesAreOfferedUnderASafeNameAndThePlaceComesBackAsAPath) {
  tessarel::test::ChosenFilesTransport transport;
  tessarel::platform::FileSelectorClient selector(transport);
  const std::filesystem::path target = tessarel::test::sandboxDir() / "saved" / "plan.pdf";
  std::filesystem::create_directories(target.parent_path());
  transport.savePath = target.string();

  EXPECT_EQ(runUntilComplete(saveS3ObjectWithDialog(selector, heldObject("plan bytes"), "../drawings/plan.pdf")),
            target.string());
  // The leading parent step is dropped and the remaining slash becomes an underscore, so
  // "../drawings/plan.pdf" is offered as "drawings_plan.pdf".
  EXPECT_EQ(transport.saved, (std::vector<std::string>{"drawings_plan.pdf"}));
  EXPECT_EQ(transport.titles, (std::vector<std::string>{"Save file"}));
  std::ostringstream written;
  written << std::ifstream(target, std::ios::binary).rdbuf();
  EXPECT_EQ(written.str(), "plan bytes");

  // A file URI writes the space as %20, and the result must be the decoded path. The caller owns
  // the string from g_filename_to_uri and has to free it.
  gchar* uri = g_filename_to_uri("/tmp/site plan.pdf", nullptr, nullptr);
  transport.savePath = uri;
  g_free(uri);
  EXPECT_EQ(runUntilComplete(saveS3ObjectWithDialog(selector, heldObject("x"), "site plan.pdf")), "/tmp/site plan.pdf");
  // A URI with another scheme has no local path to turn into, so it comes back unchanged.
  transport.savePath = "content://elsewhere/1";
  EXPECT_EQ(runUntilComplete(saveS3ObjectWithDialog(selector, heldObject("x"), "a")), "content://elsewhere/1");

  transport.savePath.reset();
  EXPECT_EQ(runUntilComplete(saveS3ObjectWithDialog(selector, heldObject("x"), "a.pdf")), std::nullopt)
      << "a cancelled dialog";
}

TEST(CadixFileDownloadTest, AFailureToGetTheBytesIsRaisedBeforeAnyDialogOpens) {
  tessarel::test::ChosenFilesTransport transport;
  tessarel::platform::FileSelectorClient selector(transport);
  transport.savePath = (tessarel::test::sandboxDir() / "never.pdf").string();
  // Nothing in memory or the cache, and no object storage installed.
  auto object = std::make_shared<tessarel::S3Object>("s2", "bucket", "content/sha256/cd34");
  EXPECT_ANY_THROW(runUntilComplete(saveS3ObjectWithDialog(selector, object, "a.pdf")));
  // A place to save was ready, so an opened dialog would have left a name here; the empty list
  // shows the error came first.
  EXPECT_TRUE(transport.saved.empty());
}

TEST(CadixFileDownloadTest, EveryHostileNameIsOfferedAsOneSafeFileName) {
  tessarel::test::ChosenFilesTransport transport;
  tessarel::platform::FileSelectorClient selector(transport);
  for (const tessarel::test::HostileFileName& row : tessarel::test::hostileFileNames()) {
    SCOPED_TRACE(row.label);
    (void)runUntilComplete(saveS3ObjectWithDialog(selector, heldObject("x"), row.name));
    // back() needs a non-empty list, hence the fatal assertion. One transport serves all the rows,
    // and back() picks the name offered last.
    ASSERT_FALSE(transport.saved.empty());
    // Nothing left of the name: the dialog offers no name of its own.
    EXPECT_EQ(transport.saved.back(), row.safe);
  }
}

}  // namespace
}  // namespace cadix

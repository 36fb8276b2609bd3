/*
 * Checks the message after an upload: the count chooses "file" or "files", and the optional second
 * argument is appended as the ending.
 */
#include "shared/src/utils/uploaded_files_text.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

TEST(UploadedFilesTextTest, OneFileIsSingularAndTheEndingIsTheCallersMark) {
  EXPECT_EQ(uploadedFilesText(1), "Uploaded 1 file successfully");
  EXPECT_EQ(uploadedFilesText(3), "Uploaded 3 files successfully");
  EXPECT_EQ(uploadedFilesText(1, "."), "Uploaded 1 file successfully.");
  EXPECT_EQ(uploadedFilesText(3, "."), "Uploaded 3 files successfully.");
}

}  // namespace
}  // namespace tessarel

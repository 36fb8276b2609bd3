/*
 * Checks two pure formatting functions with tables of input and expected text: one turns a byte
 * count into a short size, the other picks an icon path from a file's name and content type.
 * Neither needs a window or a backend.
 */
#include "shared/src/mailbox/widgets/mailbox_attachment_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tessarel {
namespace {

TEST(MailboxAttachmentFormatTest, SizesReadInBytesKilobytesAndMegabytes) {
  const struct {
    std::int64_t bytes;
    std::string shown;
  } cases[] = {
      {0, ""},
      {-1, ""},
      {1, "1 B"},
      {500, "500 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1280, "1.3 KB"},
      {10239, "10.0 KB"},
      {10240, "10 KB"},
      {15360, "15 KB"},
      {1048575, "1024 KB"},
      {1048576, "1.0 MB"},
      {1572864, "1.5 MB"},
      {10485760, "10 MB"},
      {11010048, "11 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatMailboxBytes(c.bytes), c.shown) << c.bytes;
}

// The name is trimmed, its case is ignored and its last extension counts, so archive.tar.gz is a
// zip. Without a known extension the content type decides; its case is ignored too, but it is not
// trimmed, so " application/pdf" falls back to default.
TEST(MailboxAttachmentFormatTest, IconsGoByExtensionThenByContentType) {
  const struct {
    const char* contentType;
    const char* name;
    const char* kind;
  } cases[] = {
      {"application/octet-stream", "Report.PDF", "pdf"},
      {"", "archive.tar.gz", "zip"},
      {"text/csv", "notes", "text"},
      {"application/vnd.ms-excel", "ledger", "excel"},
      {"", "drawing.dwg", "default"},
      {"", "  quote.docx  ", "doc"},
      {"", "deck.pptx", "power_point"},
      {"", "site.HEIC", "image"},
      {"", "call.m4a", "audio"},
      {"", "walkthrough.mov", "video"},
      {"", "readme.md", "text"},
      {"", "build.sh", "code"},
      {"APPLICATION/PDF", "scan", "pdf"},
      {"image/png", "photo", "image"},
      {"audio/mpeg", "memo", "audio"},
      {"video/mp4", "clip", "video"},
      {"application/x-7z-compressed", "bundle", "zip"},
      {"application/msword", "letter", "doc"},
      {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "letter", "doc"},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "sheet", "excel"},
      {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "slides", "power_point"},
      {"application/vnd.ms-powerpoint", "slides", "power_point"},
      {" application/pdf", "scan", "default"},
      {"", "", "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mailboxFileTypeIconAsset(c.contentType, c.name), std::string("assets/mailbox/ic_file_") + c.kind + ".svg")
        << c.name << " " << c.contentType;
  }
}

}  // namespace
}  // namespace tessarel

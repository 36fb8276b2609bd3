/*
 * Chooses which viewer shows a file and which extension text its fallback and audio views carry.
 * The usual path runs from an item through detectKind to a SupportedFileType, and from there
 * through viewerFor to a FileViewerChoice. The two extension methods stand apart from that path
 * and read the item's name and stored key directly.
 */
#include "app/services/assessment_files/file_viewer_dispatch.h"

#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

// Text after the last dot, lower-cased: "Plan.v2.PDF" gives "pdf". A trailing dot gives an empty
// string, not `none`, which is returned only when there is no dot at all.
std::string extensionOf(const std::string& text, const char* none) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string::npos) return none;
  return lowerCaseAscii(std::string_view(text).substr(dot + 1));
}

}  // namespace

SupportedFileType FileViewerDispatch::detectKind(const FileViewerItem& item) {
  if (item.html) return SupportedFileType::html;
  return storedKind(item);
}

// Without a stored object both optionals stay empty, so detection has only the name to go by.
SupportedFileType FileViewerDispatch::storedKind(const FileViewerItem& item) {
  std::optional<std::string> mime;
  std::optional<std::string> key;
  if (item.s3Object) {
    mime = item.s3Object->contentType;
    key = item.s3Object->key;
  }
  return FileTypeUtils::detect(item.name, mime, key);
}

FileViewerChoice FileViewerDispatch::viewerFor(SupportedFileType kind, FileViewerMarkdownMode mode) {
  switch (kind) {
    case SupportedFileType::pdf:
      return FileViewerChoice::documentViewer;
    case SupportedFileType::xlsx:
    case SupportedFileType::xls:
    case SupportedFileType::csv:
      return FileViewerChoice::spreadsheetViewer;
    case SupportedFileType::docx:
    case SupportedFileType::doc:
      return FileViewerChoice::docxFileViewer;
    case SupportedFileType::image:
      return FileViewerChoice::imageFileViewer;
    case SupportedFileType::audio:
      return FileViewerChoice::audioFileViewer;
    case SupportedFileType::markdown:
      return mode == FileViewerMarkdownMode::editable ? FileViewerChoice::editableMarkdownFileViewer
                                                      : FileViewerChoice::markdownFileViewer;
    case SupportedFileType::msg:
      return FileViewerChoice::msgFileViewer;
    case SupportedFileType::html:
      return FileViewerChoice::htmlFileViewer;
    case SupportedFileType::cad:
      return FileViewerChoice::cadDrawingViewer;
    // bim is a kind of its own but shares the fallback viewer. With no default label, a compiler
    // that checks switches can point out a newly added kind that has no case here.
    case SupportedFileType::bim:
    case SupportedFileType::unsupported:
      break;
  }
  return FileViewerChoice::unsupportedFileViewer;
}

std::string FileViewerDispatch::unsupportedExtension(const FileViewerItem& item) {
  std::string text;
  // An empty key counts as missing here, so the name gets its turn.
  if (item.s3Object && !item.s3Object->key.empty()) {
    text = item.s3Object->key;
  } else if (item.name) {
    text = *item.name;
  }
  return extensionOf(text, "file");
}

std::string FileViewerDispatch::audioExtension(const FileViewerItem& item) {
  std::string text;
  // The order is the reverse of unsupportedExtension, and a name that is present wins even without
  // a dot: "Interview" with the key "a/b.mp3" gives "audio".
  if (item.name) {
    text = *item.name;
  } else if (item.s3Object) {
    text = item.s3Object->key;
  }
  return extensionOf(text, "audio");
}

}  // namespace tessarel

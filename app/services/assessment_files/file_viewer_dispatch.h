#pragma once

#include <string>

#include "shared/src/services/files/file_type_utils.h"

namespace tessarel {

struct FileViewerItem;

// How markdown files are shown.
enum class FileViewerMarkdownMode { preview, editable };

// The viewer that shows a kind of file.
enum class FileViewerChoice {
  documentViewer,
  spreadsheetViewer,
  docxFileViewer,
  imageFileViewer,
  audioFileViewer,
  markdownFileViewer,
  editableMarkdownFileViewer,
  msgFileViewer,
  htmlFileViewer,
  cadDrawingViewer,
  unsupportedFileViewer,
};

// The file viewer frame's decisions, without a window. Pure.
class FileViewerDispatch {
 public:
  // An item with inline HTML is html whatever its name; else what FileTypeUtils detects from the item's name and
  // its stored object's content type and key.
  [[nodiscard]] static SupportedFileType detectKind(const FileViewerItem& item);
  // What FileTypeUtils detects from the item's name and its stored object's content type and key, inline HTML or
  // not: the type a stored file's own viewer names.
  [[nodiscard]] static SupportedFileType storedKind(const FileViewerItem& item);
  // The viewer of `kind`; `mode` changes only markdown.
  [[nodiscard]] static FileViewerChoice viewerFor(SupportedFileType kind, FileViewerMarkdownMode mode);
  // The unsupported view's extension: of the stored object's key, else the item's name, lower-cased after the last
  // "."; "file" without a dot.
  [[nodiscard]] static std::string unsupportedExtension(const FileViewerItem& item);
  // The audio viewer's extension: of the item's name, else the stored object's key, lower-cased after the last
  // "."; "audio" without a dot.
  [[nodiscard]] static std::string audioExtension(const FileViewerItem& item);
};

}  // namespace tessarel

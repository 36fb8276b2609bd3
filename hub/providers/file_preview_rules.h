#pragma once

#include <optional>
#include <string>

#include "shared/src/services/files/file_type_utils.h"

namespace cadix {

struct FilePreviewItem;

// The previews of the module's file preview screen, one per group of kinds.
enum class PreviewPane { pdf, image, markdown, html, document, spreadsheet, unsupported };

// The item's kind from its name, its stored object's content type and key (both none without a stored object).
[[nodiscard]] tessarel::SupportedFileType previewKindOf(const FilePreviewItem& item);
[[nodiscard]] PreviewPane previewPaneOf(tessarel::SupportedFileType kind);

// The stored key when there is a stored object, else the name: the text after its last "." in upper case; none
// without a ".". Content-addressed keys have no extension and so no label.
[[nodiscard]] std::optional<std::string> extensionLabel(const FilePreviewItem& item);
// The toolbar's label chip of `pane`: "PDF" always, none for an image, the extension else, "DOCX" for a Word file
// without one.
[[nodiscard]] std::optional<std::string> previewLabel(PreviewPane pane, const FilePreviewItem& item);

// What a preview shows for an item without a stored object.
[[nodiscard]] std::string missingFileText(PreviewPane pane);
// What a preview shows when the bytes could not be loaded, given the error's text.
[[nodiscard]] std::string loadFailedText(PreviewPane pane, const std::string& error);
// The start of the error logged when the bytes could not be loaded; none for the previews that log nothing.
[[nodiscard]] std::optional<std::string> loadFailedLog(PreviewPane pane);

}  // namespace cadix

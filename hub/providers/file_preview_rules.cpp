/*
 * Decides, without any state, how a file is previewed and what is said about it. An item's name
 * and stored object give a kind, the kind gives a pane, and the pane selects the label, the
 * messages and the log prefix. The switches over panes end in a default, so a pane added later
 * gets the general wording until it has a case of its own.
 */
#include "hub/providers/file_preview_rules.h"

#include <algorithm>

#include "hub/models/file_preview_item.h"
#include "shared/src/models/s3_object.h"

namespace cadix {

using tessarel::SupportedFileType;

SupportedFileType previewKindOf(const FilePreviewItem& item) {
  const tessarel::S3Object* object = item.s3Object.get();
  // The key is wrapped in an optional because a plain string and nullopt have no common type for
  // the conditional.
  return tessarel::FileTypeUtils::detect(item.name, object ? object->contentType : std::nullopt,
                                         object ? std::optional<std::string>(object->key) : std::nullopt);
}

PreviewPane previewPaneOf(SupportedFileType kind) {
  // Has no default, so a compiler that warns about unhandled enumerators can point out a kind
  // added later.
  switch (kind) {
    case SupportedFileType::pdf:
      return PreviewPane::pdf;
    case SupportedFileType::image:
      return PreviewPane::image;
    case SupportedFileType::markdown:
      return PreviewPane::markdown;
    case SupportedFileType::html:
      return PreviewPane::html;
    case SupportedFileType::docx:
    case SupportedFileType::doc:
      return PreviewPane::document;
    case SupportedFileType::xlsx:
    case SupportedFileType::xls:
    case SupportedFileType::csv:
      return PreviewPane::spreadsheet;
    // Kinds without a preview are listed on purpose and leave the switch for the final return.
    case SupportedFileType::cad:
    case SupportedFileType::bim:
    case SupportedFileType::audio:
    case SupportedFileType::msg:
    case SupportedFileType::unsupported:
      break;
  }
  return PreviewPane::unsupported;
}

std::optional<std::string> extensionLabel(const FilePreviewItem& item) {
  // The stored key wins even when it has no extension: key "ab12" with name "plan.pdf" gives no
  // label.
  const std::string& text = item.s3Object ? item.s3Object->key : item.name;
  const std::size_t dot = text.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  // "a.tar.gz" gives "GZ". When the dot is the last character, substr starts at the end, which is
  // allowed, and the label is empty rather than none.
  std::string extension = text.substr(dot + 1);
  // ASCII only: a locale's own upper case of a key's bytes would differ from machine to machine.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return extension;
}

std::optional<std::string> previewLabel(PreviewPane pane, const FilePreviewItem& item) {
  switch (pane) {
    case PreviewPane::pdf:
      return "PDF";
    case PreviewPane::image:
      return std::nullopt;
    case PreviewPane::document: {
      std::optional<std::string> label = extensionLabel(item);
      // The fallback applies only when there is no dot at all; a key ending in ".doc" is labelled
      // "DOC".
      return label ? label : std::optional<std::string>("DOCX");
    }
    // Markdown, HTML, spreadsheet and unsupported panes show the bare extension, so "costs.csv"
    // gives "CSV", or no label without one.
    default:
      return extensionLabel(item);
  }
}

std::string missingFileText(PreviewPane pane) {
  switch (pane) {
    case PreviewPane::pdf:
      return "No PDF file attached";
    case PreviewPane::image:
      return "No image file attached";
    case PreviewPane::document:
      return "No document file attached";
    case PreviewPane::spreadsheet:
      return "No spreadsheet file attached";
    default:
      return "File not available";
  }
}

std::string loadFailedText(PreviewPane pane, const std::string& error) {
  // The PDF and image messages leave the error's text out; the other panes append it.
  switch (pane) {
    case PreviewPane::pdf:
      return "Failed to load PDF document";
    case PreviewPane::image:
      return "Failed to load image";
    case PreviewPane::document:
      return "Failed to load document: " + error;
    case PreviewPane::spreadsheet:
      return "Failed to load spreadsheet: " + error;
    default:
      return "Failed to load file: " + error;
  }
}

std::optional<std::string> loadFailedLog(PreviewPane pane) {
  switch (pane) {
    case PreviewPane::pdf:
      return "Error loading PDF preview: ";
    case PreviewPane::image:
      return "Error loading image preview: ";
    case PreviewPane::document:
      return "Error loading DOCX preview: ";
    case PreviewPane::spreadsheet:
      return "Error loading spreadsheet preview: ";
    // Markdown, HTML and unsupported panes end here, so a caller must test for none before adding
    // the error to the prefix.
    default:
      return std::nullopt;
  }
}

}  // namespace cadix

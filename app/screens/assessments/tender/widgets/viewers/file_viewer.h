#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "app/screens/assessments/tender/widgets/viewers/cad_drawing_viewer.h"
#include "app/services/assessment_files/file_viewer_dispatch.h"
#include "shared/src/services/files/file_viewer_item.h"

namespace tessarel {

class AssessmentFile;
class AudioFileViewer;
class DocumentViewer;
struct DocumentViewerInputs;
class DocxFileViewer;
class EditableMarkdownFileViewer;
class HtmlFileViewer;
class ImageFileViewer;
class MarkdownFileViewer;
class MsgFileViewer;
class SpreadsheetViewer;

// The one view that shows any file inside the application: it settles the file's kind once per item id and lets
// the viewer of that kind fill it, passing on the host's callbacks. The host calls update() with new options to move
// the page or show another file. Main loop only.
//
// Widget name: "file_viewer".
class FileViewer : public Gtk::Box {
 public:
  struct Options {
    std::string assessmentId;
    FileViewerItem item;
    int selectedPage = 0;
    std::function<void(int)> onPageChanged;
    std::function<void(int)> onTotalPagesChanged;
    std::function<void(const std::vector<std::string>&)> onSheetNamesChanged;
    std::function<void()> onDownload;
    std::function<void()> onMeasure;
    FileViewerMarkdownMode markdownMode = FileViewerMarkdownMode::preview;
  };

  explicit FileViewer(Options options);

  // The options of a file of an assessment, as the tender's Measure tab shows it: preview markdown, no download.
  [[nodiscard]] static Options assessmentFile(std::string assessmentId, int selectedPage,
                                              std::shared_ptr<AssessmentFile> file, std::function<void()> onMeasure,
                                              std::function<void(int)> onPageChanged,
                                              std::function<void(const std::vector<std::string>&)> onSheetNamesChanged,
                                              std::function<void(int)> onTotalPagesChanged);

  // Rebuilds with `options`: the kind is detected again only when the item's id changed; the viewer of the kind
  // gets the new arguments and decides itself whether to reload.
  void update(Options options);

  [[nodiscard]] SupportedFileType fileType() const { return fileType_; }
  [[nodiscard]] FileViewerChoice choice() const { return choice_; }

 private:
  void build();
  // Throws as requireAssessmentFile does without a source file.
  [[nodiscard]] DocumentViewerInputs documentInputs() const;
  [[nodiscard]] CadDrawingViewer::Options cadOptions() const;

  Options options_;
  SupportedFileType fileType_ = SupportedFileType::unsupported;
  FileViewerChoice choice_ = FileViewerChoice::unsupportedFileViewer;
  Gtk::Widget* shown_ = nullptr;
  DocumentViewer* document_ = nullptr;
  AudioFileViewer* audio_ = nullptr;
  SpreadsheetViewer* spreadsheet_ = nullptr;
  DocxFileViewer* docx_ = nullptr;
  CadDrawingViewer* cad_ = nullptr;
  ImageFileViewer* image_ = nullptr;
  MsgFileViewer* msg_ = nullptr;
  HtmlFileViewer* html_ = nullptr;
  MarkdownFileViewer* markdown_ = nullptr;
  EditableMarkdownFileViewer* editableMarkdown_ = nullptr;
};

}  // namespace tessarel

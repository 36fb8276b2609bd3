/*
 * Picks the viewer widget for a file and keeps it in step with the host's options. The item gives
 * a file type, and the type together with the markdown mode gives a choice; build() turns that
 * choice into a single child widget. update() hands new options to the present child when the
 * choice still fits, and otherwise falls through to build(). Beside shown_, at most one typed
 * pointer is set, and it points to the same widget, which the box owns.
 */
#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"

#include "app/screens/assessments/tender/views/document_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/audio_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/cad_drawing_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/docx_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/editable_markdown_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/html_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/image_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/markdown_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/msg_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/unsupported_file_viewer.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/error_view.h"

namespace tessarel {

// The type must be known before build(), which derives the choice from it.
FileViewer::FileViewer(Options options) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), options_(std::move(options)) {
  set_name("file_viewer");
  fileType_ = FileViewerDispatch::detectKind(options_.item);
  build();
}

// onPageChanged and onTotalPagesChanged have the same type but are not adjacent here, and their
// order differs from the fields of Options; swapping them at a call would still compile.
FileViewer::Options FileViewer::assessmentFile(std::string assessmentId, int selectedPage,
                                               std::shared_ptr<AssessmentFile> file, std::function<void()> onMeasure,
                                               std::function<void(int)> onPageChanged,
                                               std::function<void(const std::vector<std::string>&)> onSheetNamesChanged,
                                               std::function<void(int)> onTotalPagesChanged) {
  Options options;
  options.assessmentId = std::move(assessmentId);
  options.item = FileViewerItem::fromAssessmentFile(std::move(file));
  options.selectedPage = selectedPage;
  options.onMeasure = std::move(onMeasure);
  options.onPageChanged = std::move(onPageChanged);
  options.onSheetNamesChanged = std::move(onSheetNamesChanged);
  options.onTotalPagesChanged = std::move(onTotalPagesChanged);
  return options;
}

// Each branch below needs an unchanged choice and a live viewer of that kind. If the markdown mode
// leads to another choice, no branch matches and build() replaces the child, even for the same
// item id.
void FileViewer::update(Options options) {
  // Must be read before options_ is overwritten by the move on the next line.
  const bool sameItem = options.item.id == options_.item.id;
  options_ = std::move(options);
  if (!sameItem) fileType_ = FileViewerDispatch::detectKind(options_.item);
  // Held in a local so that it can be compared with choice_, which still describes the child built
  // last; build() alone stores the new value.
  const FileViewerChoice choice = FileViewerDispatch::viewerFor(fileType_, options_.markdownMode);
  if (choice == choice_ && audio_) {
    audio_->update(options_.item, options_.onDownload);
    return;
  }
  // documentInputs() throws without a source file, and nothing here would catch it. The sourceFile
  // test sends such an item to build(), which shows the exception's message instead. The other
  // viewers that take an AssessmentFile are guarded in the same way.
  if (choice == choice_ && document_ && options_.item.sourceFile) {
    document_->setInputs(documentInputs());
    return;
  }
  // Only the file and the page are passed on; the sheet-name and page-count callbacks are handed
  // over in build().
  if (choice == choice_ && spreadsheet_ && options_.item.sourceFile) {
    spreadsheet_->update(options_.item.sourceFile, options_.selectedPage);
    return;
  }
  if (choice == choice_ && msg_ && options_.item.sourceFile) {
    msg_->update(options_.assessmentId, options_.item.sourceFile);
    return;
  }
  if (choice == choice_ && editableMarkdown_) {
    editableMarkdown_->update(options_.item);
    return;
  }
  if (choice == choice_ && markdown_) {
    markdown_->update(options_.item);
    return;
  }
  if (choice == choice_ && html_) {
    html_->update(options_.item);
    return;
  }
  if (choice == choice_ && image_) {
    image_->update(options_.item, options_.onMeasure);
    return;
  }
  if (choice == choice_ && docx_ && options_.item.sourceFile) {
    docx_->update(options_.item.sourceFile);
    return;
  }
  if (choice == choice_ && cad_ && options_.item.sourceFile) {
    cad_->update(cadOptions());
    return;
  }
  // Also reached after a failed build, as the typed pointers are then null, so every update tries
  // the viewer again. The unsupported viewer has no typed pointer either and is rebuilt each time,
  // which is how it gets a new item or download callback.
  build();
}

// Reads options_, so update() has to store the new options before calling it.
DocumentViewerInputs FileViewer::documentInputs() const {
  return DocumentViewerInputs{.assessmentId = options_.assessmentId,
                              .file = options_.item.requireAssessmentFile(),
                              .currentPage = options_.selectedPage,
                              .onPageChanged = options_.onPageChanged};
}

// The null loader and pageUrl leave the CAD viewer to its own defaults.
CadDrawingViewer::Options FileViewer::cadOptions() const {
  return CadDrawingViewer::Options{.file = options_.item.requireAssessmentFile(),
                                   .selectedPage = options_.selectedPage,
                                   .onPageChanged = options_.onPageChanged,
                                   .onSheetNamesChanged = options_.onSheetNamesChanged,
                                   .onDownload = options_.onDownload,
                                   .loader = nullptr,
                                   .pageUrl = nullptr};
}

void FileViewer::build() {
  // The old child goes first, and all typed pointers are cleared with it, since they would
  // otherwise point to a discarded widget and update() would call into it.
  if (shown_) discardChild(*this, *shown_);
  shown_ = nullptr;
  document_ = nullptr;
  audio_ = nullptr;
  spreadsheet_ = nullptr;
  docx_ = nullptr;
  cad_ = nullptr;
  image_ = nullptr;
  msg_ = nullptr;
  html_ = nullptr;
  markdown_ = nullptr;
  editableMarkdown_ = nullptr;
  // Set outside the try block, so choice() names the intended viewer even when the error view
  // takes its place.
  choice_ = FileViewerDispatch::viewerFor(fileType_, options_.markdownMode);
  // Covers both the argument helpers and the viewer constructors. A throw happens before the
  // assignment, so the typed pointer stays null and shown_ is free for the error view.
  try {
    switch (choice_) {
      case FileViewerChoice::documentViewer:
        document_ = Gtk::make_managed<DocumentViewer>(documentInputs());
        shown_ = document_;
        break;
      case FileViewerChoice::audioFileViewer:
        audio_ = Gtk::make_managed<AudioFileViewer>(options_.item, options_.onDownload);
        shown_ = audio_;
        break;
      case FileViewerChoice::spreadsheetViewer:
        spreadsheet_ =
            Gtk::make_managed<SpreadsheetViewer>(options_.item.requireAssessmentFile(), options_.selectedPage,
                                                 options_.onTotalPagesChanged, options_.onSheetNamesChanged);
        shown_ = spreadsheet_;
        break;
      case FileViewerChoice::docxFileViewer:
        docx_ = Gtk::make_managed<DocxFileViewer>(options_.item.requireAssessmentFile());
        shown_ = docx_;
        break;
      case FileViewerChoice::imageFileViewer:
        image_ = Gtk::make_managed<ImageFileViewer>(options_.item, options_.onMeasure);
        shown_ = image_;
        break;
      case FileViewerChoice::msgFileViewer:
        msg_ = Gtk::make_managed<MsgFileViewer>(options_.assessmentId, options_.item.requireAssessmentFile());
        shown_ = msg_;
        break;
      case FileViewerChoice::htmlFileViewer:
        html_ = Gtk::make_managed<HtmlFileViewer>(options_.item);
        shown_ = html_;
        break;
      case FileViewerChoice::markdownFileViewer:
        markdown_ = Gtk::make_managed<MarkdownFileViewer>(options_.item);
        shown_ = markdown_;
        break;
      case FileViewerChoice::editableMarkdownFileViewer:
        editableMarkdown_ = Gtk::make_managed<EditableMarkdownFileViewer>(options_.item);
        shown_ = editableMarkdown_;
        break;
      case FileViewerChoice::cadDrawingViewer:
        cad_ = Gtk::make_managed<CadDrawingViewer>(cadOptions());
        shown_ = cad_;
        break;
      // Takes every choice without a case of its own, so shown_ is set on each path that reaches
      // pack_start().
      default:
        shown_ = Gtk::make_managed<UnsupportedFileViewer>(options_.item, options_.onDownload);
        break;
    }
  } catch (const std::exception& error) {
    shown_ = Gtk::make_managed<ErrorView>(ThemeStyleProvider::currentTheme(), error.what());
  }
  pack_start(*shown_, Gtk::PACK_EXPAND_WIDGET);
  shown_->show_all();
}

}  // namespace tessarel

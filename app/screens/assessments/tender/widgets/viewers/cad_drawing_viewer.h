#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/stack.h>

#include "app/services/file_viewer_reads.h"
#include "app/widgets/cad_viewer/cad_drawing_view.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

class AssessmentFile;

// A CAD drawing of an assessment under the viewer toolbar (fallback title "Drawing", badge from the stored key, else
// the name, else "DWG"): the backend's description of it, then the drawing in the CAD page, its sheets kept in step
// with the host's page selection (0-based here, 1-based in the page). A failed load logs "Failed to open drawing
// <id>: ..." and shows "This drawing could not be opened." with "Download drawing" when the host gives a download;
// so does a page that cannot load or be driven, with its own message. A file of another id loads again; the theme
// reopens the drawing in its colours. Main loop only.
//
// Widget names: "cad_drawing_viewer", "cad_drawing_viewer_loading", "cad_drawing_viewer_failure",
// "cad_drawing_viewer_failure_text", "cad_drawing_viewer_download".
class CadDrawingViewer : public Gtk::Box {
 public:
  using Loader = std::function<platform::Future<LoadedCadDrawing>(std::string fileId)>;

  struct Options {
    std::shared_ptr<AssessmentFile> file;
    int selectedPage = 0;
    std::function<void(int page)> onPageChanged;
    std::function<void(const std::vector<std::string>& names)> onSheetNamesChanged;
    std::function<void()> onDownload;
    // The backend's description and the token; readCadDrawing by default.
    Loader loader;
    // Where the CAD page is; the process's page server by default.
    std::function<platform::Future<std::string>()> pageUrl;
  };

  explicit CadDrawingViewer(Options options);

  void update(Options options);

  // "dwg" without a dot in the stored key (else the name, else ""), otherwise what follows the last dot, lower-cased.
  [[nodiscard]] static std::string extensionOf(const AssessmentFile& file);

  [[nodiscard]] CadDrawingView* drawingView() const { return view_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }

 private:
  void load();
  static platform::Future<void> run(CadDrawingViewer* self, std::string fileId, std::uint64_t generation);
  [[nodiscard]] CadDrawingViewInputs viewInputs();
  void showDrawing();
  void refreshDrawing();
  void showFailure(const std::string& message);
  [[nodiscard]] std::string fileId() const;

  Options options_;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack content_;
  CadDrawingView* view_ = nullptr;
  Gtk::Widget* failure_ = nullptr;
  std::optional<LoadedCadDrawing> loaded_;
  std::optional<std::string> error_;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

/*
 * Loads a drawing by its file id and shows it in a stack that also has a loading and a failure
 * page. load() clears the earlier state and spawns run(), which ends in showDrawing() or
 * showFailure(), or drops its result when generation_ has moved on. A theme change, or update()
 * with the same file, goes through refreshDrawing(), which gives the live view new inputs without
 * loading again. Host callbacks are copied out of options_ before they are called, because they
 * may change or destroy this viewer.
 */
#include "app/screens/assessments/tender/widgets/viewers/cad_drawing_viewer.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <utility>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "app/services/file_viewer_reads.h"
#include "app/widgets/cad_viewer/cad_drawing_view.h"
#include "app/widgets/cad_viewer/cad_viewer_config.h"
#include "platform/async/owned_work.h"
#include "shared/src/config/config.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr const char* kLoadFailed = "This drawing could not be opened.";

}  // namespace

CadDrawingViewer::CadDrawingViewer(Options options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), options_(std::move(options)) {
  set_name("cad_drawing_viewer");
  if (!options_.loader) options_.loader = &readCadDrawing;
  pack_start(toolbarSlot_, Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  content_.add(*makeCentredProgress("cad_drawing_viewer_loading"), "loading");
  // May be called while no drawing is there; refreshDrawing() then returns at once.
  followScreenTheme(*this, [this](const ThemeData&) { refreshDrawing(); });
  // The loading page has to be visible before load() can turn the stack to it.
  show_all();
  load();
}

// Takes the stored key, or the name when the key is missing or empty, and lower-cases what follows
// the last dot: "Plan.v2.DXF" gives "dxf". Without a dot the answer is "dwg".
std::string CadDrawingViewer::extensionOf(const AssessmentFile& file) {
  std::string source = file.file && !file.file->key.empty() ? file.file->key : file.name.value_or("");
  const std::size_t dot = source.rfind('.');
  if (dot == std::string::npos) return "dwg";
  std::string extension = source.substr(dot + 1);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the unsigned
  // char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string CadDrawingViewer::fileId() const { return options_.file ? options_.file->id.value_or("") : ""; }

void CadDrawingViewer::update(Options options) {
  // An empty loader or pageUrl means keep the present one. The other options are taken as given,
  // so a callback left out is gone afterwards.
  if (!options.loader) options.loader = options_.loader;
  if (!options.pageUrl) options.pageUrl = options_.pageUrl;
  // Worked out before options_ is replaced. When either side has no file this is false, and the
  // viewer loads afresh.
  const bool sameFile = options.file && options_.file && options.file->id == options_.file->id;
  options_ = std::move(options);
  if (!sameFile) {
    load();
    return;
  }
  refreshDrawing();
}

void CadDrawingViewer::load() {
  // A load of the file shown before ends unseen: its generation is gone.
  const std::uint64_t generation = ++generation_;
  loaded_.reset();
  error_.reset();
  discardChildren(toolbarSlot_);
  toolbarSlot_.pack_start(
      *Gtk::make_managed<FileViewerToolbar>(FileViewerToolbar::Fields{
          fileId(), options_.file ? options_.file->name : std::nullopt, "Drawing", SupportedFileType::cad,
          options_.file ? extensionOf(*options_.file) : std::string("dwg")}),
      Gtk::PACK_SHRINK);
  toolbarSlot_.show_all();
  // The old pages leave the stack here because the coming load adds its own under the same names,
  // "drawing" or "failure".
  if (view_) discardChild(content_, *view_);
  view_ = nullptr;
  if (failure_) discardChild(content_, *failure_);
  failure_ = nullptr;
  content_.set_visible_child("loading");
  platform::spawn(scope_, run(this, fileId(), generation));
}

platform::Future<void> CadDrawingViewer::run(CadDrawingViewer* self, std::string fileId, std::uint64_t generation) {
  // A token of its own, tested before `self` is read after the wait, since the viewer may be gone
  // by then.
  const platform::CancellationToken gone = self->scope_.token();
  std::optional<LoadedCadDrawing> loaded;
  try {
    // Called inside the try, so a loader that throws at once is handled like one whose future
    // fails.
    platform::Future<LoadedCadDrawing> loading = self->options_.loader(fileId);
    loaded = co_await loading;
  } catch (...) {
    // A failure for a file no longer shown is neither logged nor displayed.
    if (gone.isCancelled() || self->generation_ != generation) co_return;
    logError("Failed to open drawing " + fileId + ": " + errorText(std::current_exception()));
    self->showFailure(kLoadFailed);
    co_return;
  }
  if (gone.isCancelled() || self->generation_ != generation) co_return;
  self->loaded_ = std::move(loaded);
  // Held in a local, so the callback's argument does not live in the viewer that the callback may
  // destroy.
  std::vector<std::string> names;
  for (const CadDrawingSheet& sheet : self->loaded_->drawing.sheets) names.push_back(sheet.name);
  self->showDrawing();
  // A copy: the host may rebuild or destroy this viewer from its callback.
  const auto onSheetNamesChanged = self->options_.onSheetNamesChanged;
  if (onSheetNamesChanged) onSheetNamesChanged(names);
}

// Needs loaded_ to be set: run() fills it before showDrawing(), and refreshDrawing() tests it.
// Pages count from 0 and sheets from 1, so selectedPage 2 asks for sheet 3, and a reported sheet 3
// goes to the host as page 2.
CadDrawingViewInputs CadDrawingViewer::viewInputs() {
  const std::int64_t sheet = options_.selectedPage + 1;
  return CadDrawingViewInputs{
      .config = cad_viewer::config(loaded_->drawing, loaded_->dxfUrl(), loaded_->token, Config::goRestUrl(), sheet,
                                   ThemeStyleProvider::currentTheme().colorScheme),
      .sheet = sheet,
      .onSheetChanged =
          [this](std::int64_t reported) {
            const auto onPageChanged = options_.onPageChanged;
            if (onPageChanged) onPageChanged(static_cast<int>(reported - 1));
          },
      .onError = [this](const std::string& message) { showFailure(message); },
      .pageUrl = options_.pageUrl,
  };
}

void CadDrawingViewer::showDrawing() {
  view_ = Gtk::make_managed<CadDrawingView>(viewInputs());
  content_.add(*view_, "drawing");
  view_->show();
  content_.set_visible_child("drawing");
}

void CadDrawingViewer::refreshDrawing() {
  // There is nothing to refresh during a load, and a failure stands until load() clears error_.
  if (!view_ || !loaded_ || error_) return;
  view_->update(viewInputs());
}

// Reached from a failed load and from the view's own onError, so a drawing may be on show when
// this runs.
void CadDrawingViewer::showFailure(const std::string& message) {
  error_ = message;
  // A second failure replaces the first, so the stack does not hold two pages named "failure".
  if (failure_) discardChild(content_, *failure_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name("cad_drawing_viewer_failure");
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(*makeSymbolicIcon("dialog-error-symbolic", 40, theme.colorScheme.error), Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>(message);
  text->set_name("cad_drawing_viewer_failure_text");
  text->set_line_wrap(true);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_margin_top(16);
  text->get_style_context()->add_class("body-large");
  column->pack_start(*text, Gtk::PACK_SHRINK);
  if (options_.onDownload) {
    auto* download = Gtk::make_managed<Gtk::Button>("Download drawing");
    download->set_name("cad_drawing_viewer_download");
    download->set_image_from_icon_name("document-save-symbolic", Gtk::ICON_SIZE_BUTTON);
    download->set_always_show_image(true);
    download->get_style_context()->add_class("outlined");
    download->set_halign(Gtk::ALIGN_CENTER);
    download->set_margin_top(24);
    download->signal_clicked().connect([this] {
      const auto onDownload = options_.onDownload;
      if (onDownload) onDownload();
    });
    column->pack_start(*download, Gtk::PACK_SHRINK);
  }
  failure_ = column;
  content_.add(*failure_, "failure");
  failure_->show_all();
  content_.set_visible_child("failure");
  // The page goes, not kept behind the failure; later, as this may run inside its own callback.
  if (view_) {
    CadDrawingView* gone = view_;
    // Cleared before the discard, so that a refresh set off meanwhile finds no view to update.
    view_ = nullptr;
    discardChild(content_, *gone);
  }
}

}  // namespace tessarel

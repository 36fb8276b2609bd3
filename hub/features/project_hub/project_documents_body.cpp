/*
 * Wraps the files tab of one project and keeps its own requested height at a fixed share of the
 * window's height, starting when it is first mapped inside a window.
 */
#include "hub/features/project_hub/project_documents_body.h"

#include <gtkmm/window.h>

#include <cmath>
#include <utility>

#include "hub/models/panel_request.h"
#include "hub/screens/project/tabs/files_tab.h"

namespace cadix {

ProjectDocumentsBody::ProjectDocumentsBody(tessarel::platform::ProviderContainer& container,
                                           std::shared_ptr<const ProjectDocumentsInspector> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), request_(std::move(request)) {
  set_name("ProjectDocumentsBody");
  auto* files = Gtk::make_managed<FilesTab>(container, request_->projectId, std::nullopt);
  files->set_name("project_documents_" + request_->projectId);
  pack_start(*files, true, true);
}

// The handler sits on the window, which can outlive this widget, and captures `this`; left
// connected, it would run on a destroyed object.
ProjectDocumentsBody::~ProjectDocumentsBody() { windowSized_.disconnect(); }

int ProjectDocumentsBody::heightFor(int windowHeight) {
  return static_cast<int>(std::lround(windowHeight * kWindowHeightShare));
}

void ProjectDocumentsBody::on_map() {
  Gtk::Box::on_map();
  // Mapping can happen repeatedly, so this keeps it to one handler.
  if (windowSized_.connected()) return;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  windowSized_ = window->signal_configure_event().connect(
      [this](GdkEventConfigure*) {
        followWindowHeight();
        return false;
      },
      false);
  followWindowHeight();
}

void ProjectDocumentsBody::followWindowHeight() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  int width = 0;
  int height = 0;
  window->get_size(width, height);
  const int wanted = heightFor(height);
  int shownWidth = 0;
  int shownHeight = 0;
  get_size_request(shownWidth, shownHeight);
  // Setting the request only on a change avoids needless layout passes as the window reports its
  // size. The width of -1 leaves the natural width.
  if (shownHeight != wanted) set_size_request(-1, wanted);
}

}  // namespace cadix

#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct ProjectDocumentsInspector;

// The project documents inspector's body: the project's files tab, keyed "project_documents_" + the project id, in a
// box 0.72 of the window's height. Named "ProjectDocumentsBody". Main loop only.
class ProjectDocumentsBody : public Gtk::Box {
 public:
  static constexpr double kWindowHeightShare = 0.72;

  ProjectDocumentsBody(tessarel::platform::ProviderContainer& container,
                       std::shared_ptr<const ProjectDocumentsInspector> request);
  ~ProjectDocumentsBody() override;

  // The box's height in a window `windowHeight` high.
  [[nodiscard]] static int heightFor(int windowHeight);

 protected:
  void on_map() override;

 private:
  void followWindowHeight();

  std::shared_ptr<const ProjectDocumentsInspector> request_;
  sigc::connection windowSized_;
};

}  // namespace cadix

#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

namespace tessarel {
class TextArea;
}  // namespace tessarel

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
class DiaryComposerController;

// The site thread of one diary entry: its messages with their audience tags, then the composer that posts to it.
// The thread comes from its provider, which both places that show it share; the composer's text and post are the
// entry's composer controller's, which a thread made again binds too. Named "DiaryThread"; the composer's field
// "diary_composer_field" and its button "diary_composer_post". Main loop only; the container outlives it.
class DiaryThread : public Gtk::Box {
 public:
  DiaryThread(tessarel::platform::ProviderContainer& container, std::string dailyLogId);
  ~DiaryThread() override;

  [[nodiscard]] DiaryComposerController& composer() { return *composer_; }

 private:
  Gtk::Widget* makeComposer();
  void showComposer();

  std::string dailyLogId_;
  DiaryComposerController* composer_ = nullptr;
  Gtk::Box messages_{Gtk::ORIENTATION_VERTICAL};
  tessarel::TextArea* field_ = nullptr;
  CadixButton* post_ = nullptr;
};

}  // namespace cadix

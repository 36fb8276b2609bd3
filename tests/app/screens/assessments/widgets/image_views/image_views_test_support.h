#pragma once

// What the image views' window tests share: the texts of the toasts shown under a widget, and the backend's answers
// to a new photo.

#include <gtkmm/container.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "tests/support/fake_backend.h"

namespace tessarel::test {

inline std::vector<std::string> toastTexts(Gtk::Widget& root) {
  std::vector<std::string> texts;
  std::vector<Gtk::Widget*> pending{&root};
  while (!pending.empty()) {
    Gtk::Widget* widget = pending.back();
    pending.pop_back();
    if (auto* label = dynamic_cast<Gtk::Label*>(widget); label && label->get_name() == "toast_text") {
      texts.push_back(label->get_text());
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
      for (Gtk::Widget* child : container->get_children()) pending.push_back(child);
    }
  }
  return texts;
}

// A new image is stored as "new-1"; the calls on an image after it answer with an empty record.
inline void answerNewImages(FakeBackend& backend) {
  backend.on("POST", "/go-api/assessment-images", [](const FakeRequest& request) {
    Json image = Json::parse(request.body);
    image["id"] = "new-1";
    return FakeResponse{.body = image.dump()};
  });
  backend.onPrefix("POST", "/go-api/assessment-images/", [](const FakeRequest&) { return FakeResponse{.body = "{}"}; });
}

}  // namespace tessarel::test

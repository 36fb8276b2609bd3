/*
 * Gives dialog tests a window to open dialogs in and helpers that drive them by widget name. A
 * test sets the fake backend's answers, calls openWindow, shows its dialog over overlay_, then
 * presses, ticks and reads labels. openWindow has to come before any lookup, since the lookups
 * dereference window_, which is null until then. Presses and ticks settle the main loop before
 * they return, so the assertions after them see what the handlers did.
 */
#pragma once

// A real window with an overlay for the quote dialogs, over a signed-in user against the fake backend.

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"

#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// `count` line items "li-0", "li-1", ..., each named "Item <n>" but the second, which has no name.
inline std::vector<std::shared_ptr<LineItem>> quoteTestLineItems(int count) {
  std::vector<std::shared_ptr<LineItem>> made;
  // A count of zero or less gives an empty list, and the nameless item needs a count of at least
  // 2.
  for (int i = 0; i < count; ++i) {
    auto item = std::make_shared<LineItem>("li-" + std::to_string(i));
    if (i != 1) item->name = "Item " + std::to_string(i);
    made.push_back(std::move(item));
  }
  return made;
}

class QuoteDialogsTest : public ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // The loop is pumped after the window is gone, so events queued by its destruction run while
    // the fixture still exists. overlay_ dangles from here on.
    window_.reset();
    pumpEvents();
  }

  void openWindow(int width = 1280, int height = 900) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    // The window's widget tree owns the managed overlay; overlay_ only points into it.
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    pumpEvents();
    (void)waitForPaintedFrame(*overlay_);
  }
  void settle() {
    // A null context means GLib's default one, which GTK runs on.
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
    pumpEvents();
  }
  Gtk::Widget* find(const std::string& name) { return findWidgetByName(*window_, name); }
  std::string text(const std::string& name) {
    auto* label = findWidgetAs<Gtk::Label>(*window_, name);
    if (!label) ADD_FAILURE() << "no label " << name;
    // The failure is already recorded, so an empty string lets the test go on without a null
    // dereference.
    return label ? std::string(label->get_text()) : "";
  }
  void press(const std::string& name) {
    auto* button = findWidgetAs<Gtk::Button>(*window_, name);
    if (!button) ADD_FAILURE() << "no button " << name;
    // Emits the clicked signal directly, with no pointer event involved.
    if (button) button->clicked();
    settle();
  }
  void tick(const std::string& name) {
    auto* box = findWidgetAs<Gtk::CheckButton>(*window_, name);
    if (!box) ADD_FAILURE() << "no tick row " << name;
    // Flips the current state, so ticking the same row twice puts it back.
    if (box) box->set_active(!box->get_active());
    settle();
  }
  // The company's one address and its drafts, for the composer a quote's e-mail opens in.
  void answerMailbox() {
    // The draft path below contains this alias's local part, "enquiries", so the two answers have
    // to change together.
    backend_.respond("GET", "/go-api/email-aliases", 200,
                     R"({"aliases":[{"localPart":"enquiries","status":"active"}],"domain":"mail.example.com"})");
    backend_.respond("GET", "/go-api/email/sending-identities", 200, R"({"identities":[]})");
    backend_.respond("POST", "/go-api/email-aliases/enquiries/drafts", 200,
                     R"({"message":{"messageId":"d1","status":"DRAFT"}})");
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
};

}  // namespace tessarel::test

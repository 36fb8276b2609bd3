/*
 * Hosts a plugin in a real GTK window and carries method calls to it over an in-process messenger.
 * A derived fixture runs this SetUp first, because registration needs the view, and then registers
 * its plugin. A test's call returns an empty slot that the reply fills while await runs the loop.
 */
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <optional>

#include "engine/view.h"
#include "tests/plugins/file_chooser_dialogs.h"

namespace tessarel::test {

// A plugin registered on a real window's messenger, and calls made to it as the application would.
class PluginChannelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gtk_init(nullptr, nullptr);
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    view_ = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window_), view_);
    gtk_widget_show_all(window_);
  }
  void TearDown() override {
    // The kept objects are released while the view still exists, since they may refer to it.
    kept_.clear();
    gtk_widget_destroy(window_);
  }

  void registerPlugin(void (*registerWithRegistrar)(engine::PluginRegistrar*)) {
    engine::PluginRegistrar registrar("TestPlugin", view_, messenger_, kept_);
    registerWithRegistrar(&registrar);
  }

  // Starts a call; the response lands in the returned slot once the loop has run.
  std::shared_ptr<std::optional<engine::MethodResponse>> call(const char* channel, const std::string& method,
                                                              nlohmann::json arguments = nullptr) {
    // The reply callback shares ownership of the slot, so a reply that comes after the caller has
    // let go still writes to live memory.
    auto slot = std::make_shared<std::optional<engine::MethodResponse>>();
    messenger_.send(channel, engine::JsonMethodCodec::encodeCall({method, std::move(arguments)}),
                    [slot](engine::Bytes reply) { *slot = engine::JsonMethodCodec::decodeResponse(reply); });
    return slot;
  }

  engine::MethodResponse await(const std::shared_ptr<std::optional<engine::MethodResponse>>& slot) {
    EXPECT_TRUE(pollUntil([&] { return slot->has_value(); })) << "the plugin did not answer";
    // A missing reply has already failed the expectation above; the substitute error lets the test
    // go on without reading an empty optional.
    return slot->value_or(engine::MethodResponse::error("no_answer"));
  }

  GtkWidget* window_ = nullptr;
  GtkWidget* view_ = nullptr;
  engine::Messenger messenger_;
  std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace tessarel::test

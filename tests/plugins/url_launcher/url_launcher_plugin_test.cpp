/*
 * Checks which addresses the plugin agrees to launch and how it refuses others. The query and the
 * launch differ in their refusal: canLaunch succeeds with false, launch fails with an error code.
 * No test launches an accepted address, so a run opens no browser or mail program.
 */
#include "plugins/url_launcher/url_launcher_plugin.h"

#include "tests/plugins/plugin_channel_fixture.h"

namespace tessarel::test {
namespace {

constexpr const char* kChannel = "tessarel/url_launcher";

class UrlLauncherPlugin : public PluginChannelFixture {
 protected:
  void SetUp() override {
    PluginChannelFixture::SetUp();
    registerPlugin(url_launcher_plugin_register_with_registrar);
  }
};

TEST_F(UrlLauncherPlugin, OnlyWebAndMailAddressesCanBeLaunched) {
  // The upper-case row requires the scheme to be matched without regard to case. A bare path and
  // an empty string have no scheme and must give false, not an error.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.invalid/a", true},
      {"HTTP://example.invalid", true},
      {"mailto:a@b.nz", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ssh://host", false},
      {"/usr/bin/xterm", false},
      {"", false},
  };
  for (const auto& [url, launchable] : cases) {
    auto response = await(call(kChannel, "canLaunch", {{"url", url}}));
    ASSERT_EQ(response.kind, engine::MethodResponse::Kind::success) << url;
    EXPECT_EQ(response.result, launchable) << url;
  }
}

TEST_F(UrlLauncherPlugin, LaunchingAnotherSchemeFailsWithoutOpeningAnything) {
  auto response = await(call(kChannel, "launch", {{"url", "file:///etc/passwd"}}));
  EXPECT_EQ(response.kind, engine::MethodResponse::Kind::error);
  EXPECT_EQ(response.code, "invalid_url");
}

TEST_F(UrlLauncherPlugin, UnknownMethodsAreNotImplemented) {
  EXPECT_EQ(await(call(kChannel, "closeWebView")).kind, engine::MethodResponse::Kind::notImplemented);
}

}  // namespace
}  // namespace tessarel::test

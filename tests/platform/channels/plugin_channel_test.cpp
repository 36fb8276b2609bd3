/*
 * Runs the clients for file dialogs, dropped files and links against their real plugins, joined by
 * a PluginHost in one process. Calls go from a client over its channel to the plugin and come back
 * as futures; for drops the direction is reversed, and the test plays the plugin that calls the
 * application. File dialogs are real GTK dialogs, which a test has to find and answer before the
 * client's future can complete. Errors arrive as PluginChannelError, and the tests compare its
 * code.
 */
#include "platform/channels/plugin_channel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/channels/desktop_drop_client.h"
#include "platform/channels/file_selector_client.h"
#include "platform/channels/url_launcher_client.h"
#include "plugins/desktop_drop/desktop_drop_plugin.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {
namespace {

using platform::PluginChannelError;

std::string write(const std::string& name, const std::string& content) {
  auto path = (sandboxDir() / name).string();
  // The temporary stream is closed at the end of this statement, so the content is in the file
  // before the path is returned.
  std::ofstream(path) << content;
  return path;
}

std::string readFile(const std::string& path) {
  std::stringstream content;
  content << std::ifstream(path).rdbuf();
  return content.str();
}

class FileSelectorClientTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.registerPlugin(file_selector_plugin_register_with_registrar); }

  // Declared before client_, whose initializer takes the transport from it; the client is also
  // destroyed first.
  PluginHost host_;
  platform::FileSelectorClient client_{host_.transport()};
};

TEST_F(FileSelectorClientTest, OpenFilesAnswersTheChosenPathsThroughTheRealDialog) {
  const auto plan = write("plan.pdf", "a");
  auto picking = client_.openFiles({.title = "Pick files"});
  // The dialog has to be found and answered before the future is waited for, since nothing else
  // would complete it.
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Pick files");
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(dialog)));
  PluginHost::answer(dialog, plan);
  EXPECT_EQ(runUntilComplete(picking), std::vector<std::string>{plan});
}

TEST_F(FileSelectorClientTest, ACancelledDialogAnswersNone) {
  auto picking = client_.openFile();
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  // No path means that the dialog is cancelled, which the client reports as nullopt and not as an
  // error.
  PluginHost::answer(dialog);
  EXPECT_EQ(runUntilComplete(picking), std::nullopt);
}

TEST_F(FileSelectorClientTest, ASecondDialogFailsWithTheMultipleRequestCode) {
  auto first = client_.getDirectoryPath();
  GtkFileChooserDialog* dialog = PluginHost::openDialog();
  ASSERT_NE(dialog, nullptr);
  // The first dialog is still open and unanswered here, which is what makes this request fail.
  auto second = client_.openFiles();
  try {
    runUntilComplete(second);
    ADD_FAILURE() << "the second dialog opened";
  } catch (const PluginChannelError& error) {
    EXPECT_EQ(error.code(), platform::FileSelectorClient::kMultipleRequest);
  }
  // The refused request must leave the first one intact: it can still be answered and completes as
  // usual.
  PluginHost::answer(dialog);
  EXPECT_EQ(runUntilComplete(first), std::nullopt);
}

TEST_F(FileSelectorClientTest, SavingWritesTheBytesAlsoWhenThereAreNone) {
  const auto target = (sandboxDir() / "quote.bin").string();
  const auto empty = (sandboxDir() / "empty.bin").string();
  // The length 6 is needed because the text begins with a zero byte: without it the string would
  // be empty and both rounds would test the same thing.
  for (const auto& [path, bytes] :
       {std::pair{target, std::string("\x00\xff zip", 6)}, std::pair{empty, std::string()}}) {
    const std::string name = std::filesystem::path(path).filename();
    auto saving = client_.saveFile({.suggestedName = name, .data = {bytes.begin(), bytes.end()}});
    GtkFileChooserDialog* dialog = PluginHost::openDialog();
    ASSERT_NE(dialog, nullptr);
    PluginHost::answer(dialog, path);
    EXPECT_EQ(runUntilComplete(saving), path);
    EXPECT_EQ(readFile(path), bytes);
  }
}

// Whether a save dialog opens in `expected`, answered with `path` (none: cancelled).
::testing::AssertionResult savesFrom(platform::FileSelectorClient& client, const std::filesystem::path& expected,
                                     platform::FileDialogOptions dialog = {}, const std::string& path = {}) {
  // The one byte of data is written only if a path is given; with an empty path the dialog is
  // cancelled, so a call can look at the opening folder without saving.
  auto saving = client.saveFile({.dialog = std::move(dialog), .suggestedName = "quote.pdf", .data = {'x'}});
  GtkFileChooserDialog* shown = PluginHost::openDialog();
  if (shown == nullptr) return ::testing::AssertionFailure() << "no dialog";
  // The dialog passes through other folders while it loads the one it was given.
  std::string opened;
  const bool there = runLoopUntil([&] {
    // GTK hands over a new string that has to be freed, or null while the dialog has no folder.
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(shown));
    opened = folder ? folder : "";
    g_free(folder);
    return opened == expected.string();
  });
  // Answered even when the folder was wrong, so that the save completes and no dialog stays open
  // to disturb the next call.
  PluginHost::answer(shown, path);
  (void)runUntilComplete(saving);
  if (there) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "opened in " << opened;
}

TEST_F(FileSelectorClientTest, ASaveOpensWhereTheLastSaveWentElseInTheUsersFolderNeverTheWorkingFolder) {
  // The sandbox names no downloads folder: the user's home stands in for it.
  ASSERT_EQ(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), nullptr);
  const std::filesystem::path home = g_get_home_dir();
  std::filesystem::create_directories(home);
  // A folder that is neither the home nor the chosen one, so a dialog that fell back to the
  // working folder would be noticed.
  const std::filesystem::path working = sandboxDir() / "program";
  std::filesystem::create_directories(working);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(working);

  EXPECT_TRUE(savesFrom(client_, home)) << "nothing saved yet";
  const std::filesystem::path chosen = sandboxDir() / "a" / "b" / "c";
  std::filesystem::create_directories(chosen);
  // Each check builds on the one before. This save still opens in the home folder, since the
  // remembered folder changes only once something has been saved, and leaves `chosen` behind for
  // the next two.
  EXPECT_TRUE(savesFrom(client_, home, {}, (chosen / "quote.pdf").string()));
  EXPECT_TRUE(savesFrom(client_, chosen)) << "where the last save went";
  EXPECT_TRUE(savesFrom(client_, chosen)) << "a cancelled save keeps it";
  // A folder given by the caller wins over the remembered one. This save is cancelled, so the
  // remembered folder is still `chosen` when it is deleted below.
  EXPECT_TRUE(savesFrom(client_, working, {.initialDirectory = working.string()})) << "a caller's folder";
  std::filesystem::remove_all(sandboxDir() / "a");
  EXPECT_TRUE(savesFrom(client_, home)) << "the last folder is gone";
  // The working folder belongs to the whole process, so it is put back for the tests that follow.
  std::filesystem::current_path(before);
}

TEST(PluginChannel, ACallNobodyHandlesAnswersNotImplementedAndItsResultThrows) {
  PluginHost host;
  platform::PluginChannel channel(host.transport(), "tessarel/nobody");
  // A call without a handler completes normally with a response of kind notImplemented; it turns
  // into an exception only when resultOf is asked for its value.
  engine::MethodResponse response = runUntilComplete(channel.invoke("anything"));
  EXPECT_EQ(response.kind, engine::MethodResponse::Kind::notImplemented);
  try {
    (void)platform::PluginChannel::resultOf(response);
    ADD_FAILURE() << "no error";
  } catch (const PluginChannelError& error) {
    EXPECT_EQ(error.code(), PluginChannelError::kNotImplemented);
  }
}

// The plugin side of a channel the application handles, as a plugin calls it.
engine::MethodResponse callFromPlugin(engine::Messenger& messenger, const std::string& method,
                                      nlohmann::json arguments) {
  engine::MethodChannel channel(messenger, platform::DesktopDropClient::kChannel);
  auto answer = std::make_shared<std::optional<engine::MethodResponse>>();
  // The reply is held by a shared pointer that the callback copies, so one that comes after the
  // wait has given up still writes to living memory and not to a finished call's stack.
  channel.invokeMethod(method, std::move(arguments), [answer](engine::MethodResponse response) { *answer = response; });
  EXPECT_TRUE(runLoopUntil([&] { return answer->has_value(); }));
  // If no reply came, the failed expectation above is recorded and the caller gets an error
  // response instead of reading an empty optional.
  return answer->value_or(engine::MethodResponse::error("no_answer"));
}

TEST(DesktopDropClient, TheDragStepsOfThePluginArriveAsEventsWithTheDroppedPaths) {
  PluginHost host;
  host.registerPlugin(desktop_drop_plugin_register_with_registrar);
  platform::DesktopDropClient client(host.transport());
  std::vector<platform::DropEvent> events;
  // Listening starts before the first call so that no step is missed. Being declared last, the
  // subscription ends before the client and the vector it writes to.
  platform::Subscription listening =
      client.events().listen([&](const platform::DropEvent& event) { events.push_back(event); });

  EXPECT_EQ(callFromPlugin(host.messenger(), "entered", {{"x", 4}, {"y", 5}}).kind,
            engine::MethodResponse::Kind::success);
  (void)callFromPlugin(host.messenger(), "exited", nullptr);
  (void)callFromPlugin(host.messenger(), "dropped",
                       {{"x", 7.5}, {"y", 8}, {"paths", {"/a/plan.pdf", "/a/photos"}}, {"uris", {"https://x.test/"}}});
  // An unknown method is answered with notImplemented and makes no event, so four calls leave
  // three events.
  EXPECT_EQ(callFromPlugin(host.messenger(), "dragged", nullptr).kind, engine::MethodResponse::Kind::notImplemented);

  // Events come through a stream in the main loop and may arrive after the reply to the call that
  // caused them, so the test waits for all three.
  ASSERT_TRUE(runLoopUntil([&] { return events.size() == 3; }));
  EXPECT_EQ(events[0].kind, platform::DropEvent::Kind::entered);
  EXPECT_EQ(events[0].x, 4);
  EXPECT_EQ(events[1].kind, platform::DropEvent::Kind::exited);
  EXPECT_EQ(events[2].kind, platform::DropEvent::Kind::dropped);
  EXPECT_EQ(events[2].x, 7.5);
  EXPECT_EQ(events[2].paths, (std::vector<std::string>{"/a/plan.pdf", "/a/photos"}));
  EXPECT_EQ(events[2].uris, (std::vector<std::string>{"https://x.test/"}));
}

TEST(DesktopDropClient, AClientThatIsGoneNoLongerHandlesTheChannel) {
  PluginHost host;
  {
    platform::DesktopDropClient client(host.transport());
    EXPECT_EQ(callFromPlugin(host.messenger(), "exited", nullptr).kind, engine::MethodResponse::Kind::success);
  }
  // The same call that succeeded inside the block now finds no handler: the client's destructor
  // has taken it off the channel, so a later call can't reach a destroyed client.
  EXPECT_EQ(callFromPlugin(host.messenger(), "exited", nullptr).kind, engine::MethodResponse::Kind::notImplemented);
}

TEST(UrlLauncherClient, AddressesThatCouldStartALocalProgramAreRefusedByThePlugin) {
  PluginHost host;
  host.registerPlugin(url_launcher_plugin_register_with_registrar);
  platform::UrlLauncherClient client(host.transport());
  // The last text is no address at all, yet it gets the same code as the three with refused
  // schemes, so a caller has one error to handle.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ssh://host.test", "no scheme"}) {
    try {
      runUntilComplete(client.launch(url));
      ADD_FAILURE() << url << " was launched";
    } catch (const PluginChannelError& error) {
      EXPECT_EQ(error.code(), "invalid_url") << url;
    }
  }
}

}  // namespace
}  // namespace tessarel::test

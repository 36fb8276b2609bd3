/*
 * Checks the preferences store against the JSON file it keeps on disk: typed values, shared
 * handles, write order, file location, clean-up of temporaries and failed writes. Opens, writes
 * and reloads return futures that runUntilComplete drives through the run loop, while the getters
 * answer at once. Several tests read the file themselves, so they see what reached the disk and
 * not what the store remembers. The last test starts a helper process that keeps writing, kills it
 * with SIGKILL, and looks at what is left.
 */
#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::platform {
namespace {

using namespace std::chrono_literals;
using test::runUntilComplete;

// Reads the file without going through the store. A missing file gives empty text, which is not
// valid JSON and throws as well.
nlohmann::json readFileJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());  // throws on a broken file
}

// The handle is taken by value, so the copy in the coroutine frame lasts across every suspension.
// Each write is awaited before the next starts, and a failed one ends the sequence and fails the
// returned future.
Future<void> setEveryType(Preferences preferences) {
  co_await preferences.setString("text", "hello");
  co_await preferences.setBool("flag", true);
  // 2^53 + 1, the first positive integer a double cannot hold: a detour through a double would
  // change its last digit from 3 to 2.
  co_await preferences.setInt("big", 9'007'199'254'740'993);
  // A real without a fraction, which must not come back as the integer 2; the check on the file's
  // number type relies on it.
  co_await preferences.setDouble("ratio", 2.0);
  std::vector<std::string> list{"a", "b"};  // named: GCC 12 cannot await a call with a braced argument
  co_await preferences.setStringList("list", list);
}

TEST(Preferences, TypedValuesSurviveAReloadFromTheFile) {
  Preferences preferences = runUntilComplete(Preferences::open());
  runUntilComplete(setEveryType(preferences));
  nlohmann::json on_disk = readFileJson(preferences.path());
  EXPECT_EQ(on_disk["big"], 9'007'199'254'740'993);
  EXPECT_TRUE(on_disk["ratio"].is_number_float());

  // Without this the getters below could answer from memory alone and say nothing about the file.
  runUntilComplete(preferences.reload());
  EXPECT_EQ(preferences.getString("text"), "hello");
  EXPECT_EQ(preferences.getBool("flag"), true);
  EXPECT_EQ(preferences.getInt("big"), 9'007'199'254'740'993);
  EXPECT_EQ(preferences.getDouble("ratio"), 2.0);
  EXPECT_EQ(preferences.getStringList("list"), (std::vector<std::string>{"a", "b"}));
  // Keys come back sorted by name, not in the order they were written.
  EXPECT_EQ(preferences.keys(), (std::vector<std::string>{"big", "flag", "list", "ratio", "text"}));
  EXPECT_EQ(preferences.getString("absent"), std::nullopt);
}

TEST(Preferences, AKeyOfAnotherTypeIsATypeErrorAndIntegersAndRealsStayApart) {
  Preferences preferences = runUntilComplete(Preferences::open());
  runUntilComplete(setEveryType(preferences));
  // There is no conversion even where the value would fit: 2.0 is refused as an integer, and an
  // integer is refused as a real.
  EXPECT_THROW((void)preferences.getInt("ratio"), PreferencesTypeError);
  EXPECT_THROW((void)preferences.getDouble("big"), PreferencesTypeError);
  EXPECT_THROW((void)preferences.getBool("text"), PreferencesTypeError);
  EXPECT_THROW((void)preferences.getString("flag"), PreferencesTypeError);
  EXPECT_THROW((void)preferences.getStringList("text"), PreferencesTypeError);
}

TEST(Preferences, TwoHandlesInOneProcessShareOneStoreAndNeverWipeEachOthersKeys) {
  Preferences first = runUntilComplete(Preferences::open());
  Preferences second = runUntilComplete(Preferences::open());
  // Both writes are started before either is awaited. If each handle wrote out a copy of its own,
  // the later write would drop the other's key.
  Future<void> a = first.setString("written_by_first", "1");
  Future<void> b = second.setBool("written_by_second", true);
  runUntilComplete(a);
  runUntilComplete(b);
  EXPECT_TRUE(first.containsKey("written_by_second"));
  nlohmann::json on_disk = readFileJson(first.path());
  // The whole file is compared, so a key left over from elsewhere would fail this too.
  EXPECT_EQ(on_disk, nlohmann::json({{"written_by_first", "1"}, {"written_by_second", true}}));

  runUntilComplete(second.remove("written_by_first"));
  // The first handle sees the removal made through the second without a reload, since both look at
  // one store.
  EXPECT_FALSE(first.containsKey("written_by_first"));
  EXPECT_EQ(readFileJson(first.path()), nlohmann::json({{"written_by_second", true}}));
}

TEST(Preferences, WritesLandInCallOrder) {
  Preferences preferences = runUntilComplete(Preferences::open());
  std::vector<Future<void>> writes;
  // All 30 writes are queued before the first is awaited, and the value on disk must be that of
  // the last call, whatever the timing.
  for (int i = 1; i <= 30; ++i) writes.push_back(preferences.setInt("counter", i));
  for (auto& write : writes) runUntilComplete(write);
  EXPECT_EQ(readFileJson(preferences.path())["counter"], 30);
}

TEST(Preferences, TheFileIsFoundThroughTheEnvironmentAtEachOpen) {
  const std::filesystem::path home = std::getenv("HOME");
  const std::filesystem::path other = test::sandboxDir() / "other-data";
  setenv("XDG_DATA_HOME", other.c_str(), 1);
  EXPECT_EQ(Preferences::defaultPath(), other / "tessarel" / "shared_preferences.json");
  // With the variable gone the path falls back to .local/share below the home folder, and the open
  // that follows must use it, not the path answered before.
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Preferences::defaultPath(), home / ".local/share/tessarel/shared_preferences.json");

  Preferences preferences = runUntilComplete(Preferences::open());
  EXPECT_EQ(preferences.path(), home / ".local/share/tessarel/shared_preferences.json");
}

TEST(Preferences, OpeningRemovesOnlyItsOwnStaleTemporariesLeftByKilledWrites) {
  const std::filesystem::path data = test::sandboxDir() / "stale-data";
  const std::filesystem::path folder = data / "tessarel";
  std::filesystem::create_directories(folder);
  const auto old = std::filesystem::file_time_type::clock::now() - 1h;
  struct Case {
    const char* name;
    bool stale;  // an hour old
    bool kept;
  };
  // Removal needs the store's file name, a dot and six letters or digits, and enough age. The
  // fresh Qw12Er stays, as it could belong to a write still running; bak has three characters and
  // Ab3dE five, and other.json is a different file.
  const std::vector<Case> cases = {
      {"shared_preferences.json.Ab3dE9", true, false}, {"shared_preferences.json.zZ0000", true, false},
      {"shared_preferences.json.Qw12Er", false, true}, {"shared_preferences.json.bak", true, true},
      {"shared_preferences.json.Ab3dE", true, true},   {"other.json.Ab3dE9", true, true},
  };
  for (const Case& c : cases) {
    std::ofstream(folder / c.name) << "{}";
    // The unnamed stream above has closed by now, so no later write can refresh the time set here.
    if (c.stale) std::filesystem::last_write_time(folder / c.name, old);
  }
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  Preferences preferences = runUntilComplete(Preferences::open());
  // The variable matters only while opening; the handle keeps its path, as the next check shows.
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(preferences.path(), folder / "shared_preferences.json");
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(folder / c.name), c.kept) << c.name;
}

TEST(Preferences, AWriteThatCannotReachTheDiskFailsItsFuture) {
  Preferences preferences = runUntilComplete(Preferences::open());
  const std::filesystem::path folder = preferences.path().parent_path();
  std::filesystem::remove_all(folder);
  // A regular file now stands where the folder was, so nothing can be created below it. Unlike
  // removed permissions, this stops root as well.
  std::ofstream(folder.string()) << "a file where the folder should be";
  EXPECT_THROW(runUntilComplete(preferences.setBool("flag", true)), PreferencesError);
}

// The helper process together with the read end of the pipe from its standard output.
struct Writer {
  GPid pid = 0;
  int output = -1;
};

Writer startWriter() {
  Writer writer;
  char* argv[] = {const_cast<char*>(PREFS_WRITER_HELPER), nullptr};
  GError* error = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the helper as a direct child of this process, which the later
  // waitpid needs. Its standard error is not captured and goes where the test's own goes.
  if (!g_spawn_async_with_pipes(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &writer.pid,
                                nullptr, &writer.output, nullptr, &error)) {
    ADD_FAILURE() << "cannot start the writer: " << error->message;
    g_error_free(error);
  }
  return writer;
}

// Reads the writer's lines until it announces its `wanted`-th round of writes. Answers the last counter whose writes
// completed, or -1 when the writer stops or stalls.
std::int64_t awaitWriteInProgress(const Writer& writer, int wanted) {
  // Holds text that has arrived without its newline. A read may end inside a line, such as "writt"
  // followed by "en 7", and the line is only interpreted once it is whole.
  std::string pending;
  std::int64_t written = -1;
  int announced = 0;
  while (announced < wanted) {
    pollfd ready{writer.output, POLLIN, 0};
    // The ten seconds apply to each wait, not to the whole call, so a writer that keeps printing
    // is never cut off.
    if (poll(&ready, 1, 10'000) <= 0) return -1;
    char buffer[256];
    const ssize_t got = read(writer.output, buffer, sizeof buffer);
    // Zero means that the writer has closed its output, which happens when it exits.
    if (got <= 0) return -1;
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      if (line.rfind("writing ", 0) == 0) ++announced;
      // The prefix is eight characters long with its space, so "written 12" gives 12. Later lines
      // replace earlier ones, leaving the latest completed counter.
      if (line.rfind("written ", 0) == 0) written = std::stoll(line.substr(8));
    }
  }
  return written;
}

bool temporaryFileExists(const std::filesystem::path& target) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ignored)) {
    // Matches the target's name followed by a dot and anything after it; the target itself lacks
    // the dot and does not count. A folder that cannot be opened has no entries and gives false.
    if (entry.path().filename().string().rfind(target.filename().string() + ".", 0) == 0) return true;
  }
  return false;
}

// Kills the writer while its temporary file exists, that is inside a write, or at once after the bound.
void killDuringAWrite(const Writer& writer, const std::filesystem::path& target) {
  // The loop looks again without pausing, because the temporary file exists only briefly and a
  // sleep could miss it.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!temporaryFileExists(target) && std::chrono::steady_clock::now() < deadline) {
  }
  kill(writer.pid, SIGKILL);
  int status = 0;
  // Waiting for the process to end makes sure that nothing changes the file any more when the test
  // reads it, and leaves no zombie.
  waitpid(writer.pid, &status, 0);
  close(writer.output);
  g_spawn_close_pid(writer.pid);
}

TEST(Preferences, AFileWrittenByAProcessKilledMidWriteHoldsTheOldOrTheNewValue) {
  Preferences preferences = runUntilComplete(Preferences::open());
  for (int round = 0; round < 3; ++round) {
    Writer writer = startWriter();
    // Rounds wait for two, three and four announcements. At least two are needed for an earlier
    // round of writes to have completed, so that there is a counter to compare with.
    const std::int64_t acknowledged = awaitWriteInProgress(writer, 2 + round);
    killDuringAWrite(writer, preferences.path());
    ASSERT_GT(acknowledged, 0) << "the writer stopped in round " << round;

    ASSERT_NO_THROW(readFileJson(preferences.path())) << "broken file in round " << round;
    runUntilComplete(preferences.reload());
    const std::int64_t counter = preferences.getInt("counter").value_or(-1);
    // The counter may be ahead of the acknowledged one, as the writer goes on after the last line
    // read here, but never behind it: a completed write must survive the kill. A missing counter
    // becomes -1 and fails.
    EXPECT_GE(counter, acknowledged);
    // Killed between its two writes, the writer leaves the next payload beside the last counter.
    const std::string payload = preferences.getString("payload").value_or("");
    // The payload begins with the number of its round and a colon. With counter 7 on disk, a
    // payload of 7 belongs to a finished round, and one of 8 means that the kill came after the
    // next payload but before its counter.
    const std::string prefix = payload.substr(0, payload.find(':'));
    EXPECT_TRUE(prefix == std::to_string(counter) || prefix == std::to_string(counter + 1))
        << "payload of " << prefix << " beside counter " << counter;
  }
}

}  // namespace
}  // namespace tessarel::platform

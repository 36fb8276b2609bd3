/*
 * Checks the key-value boxes of BoxStore against real files in the sandbox directory. A test opens
 * a box through a store, calls its operations and turns the main loop until their futures
 * complete; some futures are left unawaited on purpose to show how reads, writes, closing and
 * opening queue behind one another. Locking is tested with a second store in this process and with
 * a helper process that holds a box open. The helper is steered through its pipes: it prints a
 * line once it has tried to open the box and exits when its input closes.
 */
#include "platform/boxes/box_store.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::platform {
namespace {

using test::runUntilComplete;
using Bytes = Box::Bytes;

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::filesystem::path boxDirectory() { return test::sandboxDir() / "boxes"; }

// Takes the box and the entries by value because a coroutine keeps its parameters in its own
// frame: key and value refer into that copy and stay valid while a put is awaited, even after the
// caller's temporaries are gone. Each put finishes before the next begins.
Future<void> putAll(Box box, std::vector<std::pair<std::string, Bytes>> entries) {
  for (auto& [key, value] : entries) co_await box.put(key, value);
}

TEST(Box, StoresBinaryValuesAndReadsThemBack) {
  BoxStore store(boxDirectory());
  Box box = runUntilComplete(store.openBox("values"));
  // Zero bytes at the start and in the middle show that a value is kept by its length and does not
  // end at the first zero.
  const Bytes binary{0x00, 0xff, 0x10, 0x00, 0x7f};
  runUntilComplete(box.put("binary", binary));
  // An empty value is still an entry: get gives empty Bytes for it, but nullopt for a key that was
  // never put.
  runUntilComplete(box.put("empty", Bytes{}));
  EXPECT_EQ(runUntilComplete(box.get("binary")), binary);
  EXPECT_EQ(runUntilComplete(box.get("empty")), Bytes{});
  EXPECT_EQ(runUntilComplete(box.get("absent")), std::nullopt);

  runUntilComplete(box.put("binary", bytes("replaced")));
  EXPECT_EQ(runUntilComplete(box.get("binary")), bytes("replaced"));
  runUntilComplete(box.remove("binary"));
  EXPECT_FALSE(box.containsKey("binary"));
  EXPECT_EQ(runUntilComplete(box.get("binary")), std::nullopt);
  // Two keys were put and "binary" was put twice; replacing adds no entry, so after the removal
  // only "empty" is left.
  EXPECT_EQ(box.length(), 1u);
  runUntilComplete(box.clear());
  EXPECT_EQ(box.length(), 0u);
  EXPECT_EQ(runUntilComplete(box.get("empty")), std::nullopt);
}

Future<bool> keyListedWhenReadResumes(Box box, Future<std::optional<Bytes>> reading) {
  std::optional<Bytes> value = co_await reading;
  // Looks at the keys at the very moment the read resumes. A check after the loop has stopped
  // could pass even if the key were listed a little later than the value.
  co_return value.has_value() && box.containsKey("key");
}

TEST(Box, AGetSeesAPutCalledBeforeItThoughNotYetAwaited) {
  BoxStore store(boxDirectory());
  Box box = runUntilComplete(store.openBox("ordering"));
  Future<void> writing = box.put("key", bytes("value"));
  Future<std::optional<Bytes>> reading = box.get("key");
  EXPECT_FALSE(box.containsKey("key"));  // keys follow completed writes
  EXPECT_TRUE(runUntilComplete(keyListedWhenReadResumes(box, reading)));
  EXPECT_EQ(reading.get(), bytes("value"));
  EXPECT_TRUE(writing.isReady());
}

TEST(Box, ASmallReadWithNoWriteOnItsWayIsAnsweredAtOnceAndAnyOtherQueuesBehindTheWrites) {
  BoxStore store(boxDirectory());
  Box box = runUntilComplete(store.openBox("reads"));
  // One byte over 64 KiB, 65,537 bytes, so that the row for "large" meets a read that is not
  // answered at once.
  const Bytes large(64 * 1024 + 1, 0x5a);
  runUntilComplete(box.put("small", bytes("value")));
  runUntilComplete(box.put("large", large));
  struct Case {
    std::string key;
    bool pendingWrite;
    bool atOnce;
    std::optional<Bytes> value;
  };
  // The order of the rows matters: the last one overwrites "small", so the row that expects the
  // old value has to come before it.
  const std::vector<Case> cases = {
      {"small", false, true, bytes("value")},
      {"absent", false, true, std::nullopt},
      {"large", false, false, large},
      {"small", true, false, bytes("rewritten")},
  };
  for (const Case& c : cases) {
    // In the last row the write is still on its way when get is called. The read of a small value
    // must then wait, and gives "rewritten", not the value stored before.
    Future<void> writing = c.pendingWrite ? box.put("small", bytes("rewritten")) : Future<void>::ready();
    Future<std::optional<Bytes>> reading = box.get(c.key);
    EXPECT_EQ(reading.isReady(), c.atOnce) << c.key;
    EXPECT_EQ(runUntilComplete(reading), c.value) << c.key;
    // Lets the write finish so that nothing is pending when the next row or the close begins.
    runUntilComplete(writing);
  }
  runUntilComplete(box.close());
  EXPECT_THROW(runUntilComplete(box.get("small")), BoxError);
}

TEST(Box, KeysAreListedInAscendingByteOrderAlsoAfterReopening) {
  const std::vector<std::string> keys = {"b", "a", "B", "\xff", "\x01", "", "aa", "content/sha256/ab", "Z"};
  std::vector<std::string> ascending = keys;
  // Compares bytes as unsigned. Where char is signed, "\xff" would count as -1 and come first; as
  // 255 it comes last: "", "\x01", "B", "Z", "a", "aa", "b", "content/sha256/ab", "\xff".
  std::sort(ascending.begin(), ascending.end(), [](const std::string& x, const std::string& y) {
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
      return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
    });
  });
  {
    BoxStore store(boxDirectory());
    Box box = runUntilComplete(store.openBox("ordered"));
    std::vector<std::pair<std::string, Bytes>> entries;
    for (const auto& key : keys) entries.emplace_back(key, bytes("value of " + key));
    runUntilComplete(putAll(box, entries));
    EXPECT_EQ(box.keys(), ascending);
    // Closing gives up the box before the second store opens it; while it is open, another store
    // is refused.
    runUntilComplete(box.close());
  }
  BoxStore reopened(boxDirectory());
  Box box = runUntilComplete(reopened.openBox("ordered"));
  EXPECT_EQ(box.keys(), ascending);
  EXPECT_EQ(runUntilComplete(box.get("\xff")), bytes("value of \xff"));
}

TEST(Box, EntriesGiveEveryKeyWithItsValueInKeyOrderIncludingUnawaitedPuts) {
  BoxStore store(boxDirectory());
  Box box = runUntilComplete(store.openBox("entries"));
  runUntilComplete(putAll(box, {{"b", bytes("2")}, {"a", bytes("1")}, {"c", Bytes{}}}));
  // Not awaited before entries is called, so "a" must already show "one" there, while its place in
  // the key order stays the same.
  Future<void> pending = box.put("a", bytes("one"));
  const std::vector<std::pair<std::string, Bytes>> expected{{"a", bytes("one")}, {"b", bytes("2")}, {"c", Bytes{}}};
  EXPECT_EQ(runUntilComplete(box.entries()), expected);
  runUntilComplete(pending);
}

TEST(Box, KeysAreDataNeverSqlNorFileNames) {
  BoxStore store(boxDirectory());
  Box box = runUntilComplete(store.openBox("hostile"));
  const std::vector<std::string> keys = {"'; DROP TABLE entries; --", "../../escape", "/etc/passwd", "a"};
  std::vector<std::pair<std::string, Bytes>> entries;
  for (const auto& key : keys) entries.emplace_back(key, bytes(key));
  // The length 3 is given because a plain literal would end at the zero byte and become "a", which
  // is already a key; there would be four entries instead of five.
  entries.emplace_back(std::string("a\0b", 3), bytes("with a zero byte"));
  runUntilComplete(putAll(box, entries));
  for (const auto& key : keys) EXPECT_EQ(runUntilComplete(box.get(key)), bytes(key)) << key;
  EXPECT_EQ(runUntilComplete(box.get(std::string("a\0b", 3))), bytes("with a zero byte"));
  EXPECT_EQ(box.length(), 5u);

  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(boxDirectory())) {
    files.insert(entry.path().filename().string());
  }
  // rfind with position 0 matches only at the start, so this asks whether the name begins with
  // "hostile.". It relies on a directory without boxes of other tests, and shows that no key
  // became a file.
  for (const auto& file : files) EXPECT_EQ(file.rfind("hostile.", 0), 0u) << file;
  EXPECT_TRUE(files.contains("hostile.sqlite"));
  EXPECT_TRUE(files.contains("hostile.lock"));
}

TEST(BoxStore, BoxNamesOutsideTheSafeSetAreRefused) {
  BoxStore store(boxDirectory());
  // The limits are tested from both sides: 129 characters are refused here and 128 accepted below.
  // "nul\0" is passed with its length 4, since without it the name would be the harmless "nul".
  const std::vector<std::string> refused = {
      "", "../up", "a/b", "a.b", "with space", "caf\xc3\xa9", std::string("nul\0", 4), std::string(129, 'a')};
  for (const auto& name : refused) {
    EXPECT_FALSE(BoxStore::isValidBoxName(name)) << name;
    EXPECT_THROW(runUntilComplete(store.openBox(name)), std::invalid_argument) << name;
  }
  const std::vector<std::string> accepted = {"s3_file_cache", "s3_file_cache_meta", "Box-1", std::string(128, 'z')};
  for (const auto& name : accepted) EXPECT_TRUE(BoxStore::isValidBoxName(name)) << name;
}

TEST(BoxStore, OpeningAnOpenBoxGivesTheSameBox) {
  BoxStore store(boxDirectory());
  Future<Box> first = store.openBox("shared");
  // Asked for before the first opening is awaited, so two requests for one box may be under way
  // together. Both must end in the same box, which is why a put through a shows in the keys of b.
  Future<Box> second = store.openBox("shared");
  Box a = runUntilComplete(first);
  Box b = runUntilComplete(second);
  runUntilComplete(a.put("key", bytes("value")));
  EXPECT_TRUE(b.containsKey("key"));
}

TEST(BoxStore, AClosedBoxRefusesWorkAndReopensWithItsData) {
  BoxStore store(boxDirectory());
  Box box = runUntilComplete(store.openBox("reopen"));
  runUntilComplete(box.put("kept", bytes("on disk")));
  Future<void> closing = box.close();
  Future<Box> reopening = store.openBox("reopen");  // queued behind the close
  runUntilComplete(closing);
  EXPECT_FALSE(box.isOpen());
  // The old handle stays closed even though a new opening of the same box is already queued; only
  // the Box from that opening can be used.
  EXPECT_THROW(runUntilComplete(box.get("kept")), BoxError);
  EXPECT_THROW(runUntilComplete(box.put("late", bytes("x"))), BoxError);
  Box again = runUntilComplete(reopening);
  EXPECT_EQ(runUntilComplete(again.get("kept")), bytes("on disk"));
}

TEST(BoxStore, AnotherStoreOfTheSameDirectoryIsRefusedWhileTheBoxIsOpen) {
  BoxStore holder(boxDirectory());
  Box held = runUntilComplete(holder.openBox("contested"));
  BoxStore other(boxDirectory());
  EXPECT_THROW(runUntilComplete(other.openBox("contested")), BoxLockedError);
  runUntilComplete(held.close());
  EXPECT_NO_THROW(runUntilComplete(other.openBox("contested")));
}

// A running helper process with the write end of its standard input and the read end of its
// standard output. The caller closes both and reaps the process.
struct Holder {
  GPid pid = 0;
  int input = -1;
  int output = -1;
};

Holder startHolder(const std::string& name) {
  Holder holder;
  const std::string directory = boxDirectory().string();
  char* argv[] = {const_cast<char*>(BOX_HOLDER_HELPER), const_cast<char*>(directory.c_str()),
                  const_cast<char*>(name.c_str()), nullptr};
  GError* error = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the exited child to the caller, whose waitpid would otherwise
  // find no process to wait for.
  if (!g_spawn_async_with_pipes(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &holder.pid,
                                &holder.input, &holder.output, nullptr, &error)) {
    ADD_FAILURE() << "cannot start the box holder: " << error->message;
    g_error_free(error);
  }
  // After a failed start the fields keep their defaults. poll ignores the descriptor -1, so
  // readLine then times out with an empty line and the caller's assertion fails.
  return holder;
}

std::string readLine(int fd) {
  std::string line;
  char c;
  // Reads one byte at a time so that nothing after the newline is consumed. The line ends without
  // its newline, and also at end of input, on an error, after 10 s without data or at 4096
  // characters.
  while (line.size() < 4096) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 10'000) <= 0 || read(fd, &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  return line;
}

TEST(BoxStore, ABoxHeldByAnotherProcessIsRefusedUntilThatProcessExits) {
  Holder holder = startHolder("s3_file_cache");
  // Waiting for this line makes sure that the helper already holds the box before this process
  // tries to open it.
  ASSERT_EQ(readLine(holder.output), "open");

  BoxStore store(boxDirectory());
  EXPECT_THROW(runUntilComplete(store.openBox("s3_file_cache")), BoxLockedError);

  close(holder.input);  // the holder exits when its input closes
  int status = -1;
  // Returns only once the helper has exited, so the opening below can't race with a process that
  // still holds the box.
  waitpid(holder.pid, &status, 0);
  close(holder.output);
  g_spawn_close_pid(holder.pid);
  ASSERT_TRUE(WIFEXITED(status));

  Box box = runUntilComplete(store.openBox("s3_file_cache"));
  runUntilComplete(box.put("key", bytes("mine now")));
  EXPECT_EQ(runUntilComplete(box.get("key")), bytes("mine now"));
}

}  // namespace
}  // namespace tessarel::platform

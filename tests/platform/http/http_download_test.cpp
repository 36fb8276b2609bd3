/*
 * Downloads from a FakeBackend into a sandbox folder and checks three things: the answer or error
 * handed back, the bytes under the target name, and the list of names in the folder. A success
 * must leave exactly the target file, and a failure must leave the folder as it was before. The
 * fixture empties the folder for each test and puts a VirtualClock in place of real time.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/http/download_file.h"
#include "platform/http/http_transport.h"
#include "platform/http/transport_error.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::platform {
namespace {

using namespace std::chrono_literals;
using test::FakeRequest;
using test::FakeResponse;

// Several MB that no chunking or offset mistake could reproduce.
std::string patternedBody(std::size_t size) {
  std::string body(size, '\0');
  // The seed is fixed, so equal sizes give equal bodies. It must not be zero, since shifts and
  // xors would then yield zero for ever.
  std::uint32_t state = 2463534242U;
  for (char& c : body) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state & 0xFF);
  }
  return body;
}

// A file that cannot be opened reads as empty, so the tests that care whether it exists look at
// folderEntries as well.
std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpDownloadTest : public testing::Test {
 protected:
  HttpDownloadTest() {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }

  Future<HttpRawResponse> download(const std::string& path) {
    return transport_.download(HttpRequest{.url = backend_.baseUrl() + path}, target_, 30s, HttpTimeLimitScope::head);
  }

  // What the folder holds, the final name included: a failure must leave no temporary behind.
  [[nodiscard]] std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    return names;
  }

  // The order of the members counts: scoped_ needs clock_, and target_ is built from folder_.
  // Destruction runs backwards, so the transport goes before the backend and the clock.
  VirtualClock clock_;
  ScopedClock scoped_{clock_};
  test::FakeBackend backend_;
  HttpTransport transport_;
  std::filesystem::path folder_ = test::sandboxDir() / "downloads";
  std::filesystem::path target_ = folder_ / "report.pdf";
};

TEST_F(HttpDownloadTest, ABodyOfSeveralMegabytesGoesToTheFileWholeAndNothingElseStays) {
  // 6291473 bytes. The odd 17 at the end keeps the size from being a multiple of a power-of-two
  // buffer, so a short last piece must be written too.
  const std::string body = patternedBody(6 * 1024 * 1024 + 17);
  backend_.on("GET", "/file",
              [&body](const FakeRequest&) { return FakeResponse{.body = body, .contentType = "application/pdf"}; });
  const HttpRawResponse answer = test::runUntilComplete(download("/file"));
  EXPECT_EQ(answer.statusCode, 200);
  EXPECT_TRUE(answer.body.empty());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes of binary on a mismatch.
  EXPECT_TRUE(contentsOf(target_) == body) << "the file differs from the body";
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"report.pdf"}));
}

TEST_F(HttpDownloadTest, ACutBodyFailsAsAConnectionFailureAndKeepsWhatWasUnderTheName) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // download starts.
  std::ofstream(target_, std::ios::binary) << "the earlier copy";
  backend_.on("GET", "/cut", [](const FakeRequest&) {
    return FakeResponse{.body = patternedBody(4 * 1024 * 1024), .fault = test::FakeFault::cutBody};
  });
  try {
    (void)test::runUntilComplete(download("/cut"));
    ADD_FAILURE() << "a cut body was taken for a whole one";
  } catch (const GlibError& error) {
    EXPECT_TRUE(error.isConnectionFailure()) << error.what();
  }
  // The old text survives only if the partial body was never written over the target.
  EXPECT_EQ(contentsOf(target_), "the earlier copy");
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"report.pdf"}));
}

TEST_F(HttpDownloadTest, AnAnswerOutside2xxBringsItsBodyAndLeavesTheFileAlone) {
  backend_.respond("GET", "/missing", 404, R"({"message":"no such report"})");
  const HttpRawResponse answer = test::runUntilComplete(download("/missing"));
  EXPECT_EQ(answer.statusCode, 404);
  // Unlike a success, whose body goes to the file, an error answer carries its body in memory.
  EXPECT_EQ(answer.body, R"({"message":"no such report"})");
  EXPECT_TRUE(folderEntries().empty());
}

// The bound covers what is read into memory only: a 2xx body goes to the file however long, an error body stops.
TEST_F(HttpDownloadTest, TheBodyBoundHoldsForAnErrorBodyAndNotForTheFile) {
  constexpr std::size_t kBound = 64 * 1024;
  // 256 KB, four times the bound, serves both paths, so only the status decides the outcome.
  const std::string body = patternedBody(4 * kBound);
  backend_.on("GET", "/file", [&body](const FakeRequest&) { return FakeResponse{.body = body}; });
  backend_.respond("GET", "/failing", 500, body, "text/html");
  const auto bounded = [&](const std::string& path) {
    return transport_.download(HttpRequest{.url = backend_.baseUrl() + path, .maxBodyBytes = kBound}, target_, 30s,
                               HttpTimeLimitScope::head);
  };
  // The failing request runs first, while an empty folder still proves that it wrote nothing.
  EXPECT_THROW(test::runUntilComplete(bounded("/failing")), ReplyTooLargeError);
  EXPECT_TRUE(folderEntries().empty());
  EXPECT_EQ(test::runUntilComplete(bounded("/file")).statusCode, 200);
  EXPECT_TRUE(contentsOf(target_) == body) << "the file differs from the body";
}

// The file-size limit of the process stands in for a full disk: the write past it fails with EFBIG.
TEST_F(HttpDownloadTest, AFailingWriteIsAFileWriteErrorNamingTheFileAndLeavesNothing) {
  backend_.on("GET", "/file", [](const FakeRequest&) {
    return FakeResponse{.body = patternedBody(3 * 1024 * 1024), .contentType = "application/pdf"};
  });
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default SIGXFSZ ends the process; ignored, it lets the write return an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  // Only the soft limit is lowered, because an ordinary process may raise it again up to the hard
  // one. At 1 MB, the body of 3 MB fails partway.
  small.rlim_cur = 1024 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string failure;
  try {
    (void)test::runUntilComplete(download("/file"));
  } catch (const FileWriteError& error) {
    failure = error.what();
  }
  // The limit and the signal handler belong to the whole process, so both are put back before the
  // checks and later tests.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  // `failure` stays empty if nothing was thrown, so this check also catches a download that
  // succeeded. The message must name the target the caller gave.
  EXPECT_TRUE(failure.starts_with("Could not write " + target_.string() + ": ")) << failure;
  EXPECT_TRUE(folderEntries().empty());

  const std::filesystem::path nowhere = folder_ / "missing" / "report.pdf";
  try {
    (void)test::runUntilComplete(
        transport_.download(HttpRequest{.url = backend_.baseUrl() + "/file"}, nowhere, 30s, HttpTimeLimitScope::head));
    ADD_FAILURE() << "a folder that does not exist was written";
  } catch (const FileWriteError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("Could not write " + nowhere.string() + ": ")) << error.what();
  }
}

}  // namespace
}  // namespace tessarel::platform

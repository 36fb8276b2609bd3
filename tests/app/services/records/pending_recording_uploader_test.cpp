/*
 * Drives a PendingRecordingUploader through whole passes over a real queue directory, with a fake
 * backend standing in for both the object store and the summarise endpoint. A pass lists the
 * queue, asks for the user, token and client, puts the audio into the store, posts the summarise
 * request and then removes the recording or records a failure. drain() answers how many recordings
 * remain, or -1 while another pass runs, and a completed pass also publishes that number. The
 * clock is virtual, so retry delays and time limits elapse only when a test advances it, while
 * runLoopUntil and runUntilComplete let the network work proceed. The last test checks the
 * transcript functions by themselves.
 */
#include "app/services/records/pending_recording_uploader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/records/pending_recording_store.h"
#include "app/services/records/recording_transcript.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/storage/s3_client.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/storage/object_storage.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::runUntilComplete;

constexpr std::int64_t kUploaderTestNowEpoch = 1'800'000'000;
constexpr const char* kSummarize = "/go-api/records/summarize";

// The uploader's callbacks read the fixture's members at the moment they are called, so a test
// changes the user, token or client between passes by assigning to them. The members those
// callbacks use are declared ahead of uploader_ and so exist before it does.
class PendingRecordingUploaderTest : public testing::Test {
 protected:
  PendingRecordingUploaderTest() : clock_(kUploaderTestNowEpoch * 1000), scoped_(clock_) {
    clock_.setAutoAdvance(false);
    test::startRecordingLogs();
    objects_.addCredentials(test::storeCredentials());
    objects_.createBucket(Config::bucket());
    // The base URL and the installed storage are global settings, not members, so the destructor
    // has to put them back for the next test.
    Config::overrideRestBaseUrl(backend_.baseUrl());
    ObjectStorage::install(std::make_shared<test::TestObjectStorage>(s3_, Config::bucket()));
    // The default answer; tests that need another status, a script or a held reply replace it.
    backend_.respond("POST", kSummarize, 201, R"({"assessment_file_uid":"file-1"})");
  }
  ~PendingRecordingUploaderTest() override {
    // Comes first so that a pass or retry still open at the end of a test is stopped while the
    // storage and the base URL are still in place.
    uploader_.dispose();
    ObjectStorage::install(nullptr);
    Config::overrideRestBaseUrl(std::nullopt);
  }

  // A finished recording of `size` bytes, queued.
  PendingRecording queue(const std::string& uuid, std::size_t size = 4096, std::vector<TranscriptSegment> segments = {},
                         std::int64_t created = kUploaderTestNowEpoch - 60) {
    const fs::path capture = test::sandboxDir() / ("recording_" + uuid + ".m4a");
    std::ofstream(capture, std::ios::binary) << audioOf(uuid, size);
    // The result is dereferenced unchecked, so size must be at least the 100 bytes the store
    // demands.
    return *runUntilComplete(store_->enqueue(capture, uuid, 42, std::move(segments), created));
  }
  // Bytes depend on the last character of the uuid and on the position, so swapped, shifted or cut
  // audio doesn't compare equal. For "u-1" the first byte is 49 and the second 49 + 31 = 80. The
  // uuid must not be empty.
  static std::string audioOf(const std::string& uuid, std::size_t size) {
    std::string audio(size, '\0');
    for (std::size_t i = 0; i < size; ++i) audio[i] = static_cast<char>(uuid.back() + i * 31);
    return audio;
  }
  // A sidecar as a failed attempt `ago` seconds back leaves it.
  void failedBefore(const PendingRecording& entry, std::int64_t attempts, std::int64_t ago) {
    // Overwrites the sidecar directly and not through the store, which allows, say, three failures
    // without running three passes. The time is taken from the virtual clock, so ago counts back
    // from the test's current moment.
    PendingRecording failed = entry;
    failed.attempts = attempts;
    failed.lastAttemptEpoch = platform::Clock::current().wallMillis() / 1000 - ago;
    failed.lastError = "earlier";
    std::ofstream(queueDir_ / (entry.uuid + ".json"), std::ios::binary) << failed.toSidecar().dump();
  }
  // Uploads and summarise calls arrive at the same backend, so tests pick theirs out by method and
  // path. An empty path matches any path.
  [[nodiscard]] std::vector<test::RecordedRequest> requestsTo(const std::string& method,
                                                              const std::string& path = "") const {
    std::vector<test::RecordedRequest> found;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && (path.empty() || request.path == path)) found.push_back(request);
    }
    return found;
  }
  [[nodiscard]] std::vector<PendingRecording> queued() { return runUntilComplete(store_->list()); }
  // Whether the retry timer starts a pass once 30 s have passed: while that pass runs, a drain answers -1. Returns
  // once the pass (the timer's, or the drain's own) is over.
  bool retryPassStartsIn30s() {
    // Taken before the clock moves, so a pass that finishes during the advance is noticed.
    const std::size_t passes = published_.size();
    clock_.advance(30s);
    // The advance runs ready loop work, so on a slow machine the timer's pass can already be over.
    if (published_.size() > passes) return true;
    platform::Future<int> probe = uploader_.drain();
    // A ready -1 means that somebody else's pass is running, and after the advance that can be the
    // timer's.
    if (probe.isReady() && probe.get() == -1) {
      EXPECT_TRUE(test::runLoopUntil([this, passes] { return published_.size() > passes; }, 30s));
      return true;
    }
    (void)runUntilComplete(probe, 30s);
    // Here the drain ran a pass of its own, with that pass's usual effects: it logs, publishes a
    // count and tries whatever is due. Tests that count log lines afterwards have to include it.
    return false;
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend backend_;
  test::FakeObjectStore objects_{backend_, test::kStoreRegion};
  test::FakeCredentialsProvider credentials_{test::storeCredentials()};
  // With path-style addressing the bucket is part of the path and not of the host name, so the
  // requests reach the one address the fake backend listens on.
  platform::S3Client s3_{
      platform::S3ClientConfig{.region = test::kStoreRegion, .endpoint = backend_.baseUrl(), .pathStyle = true},
      credentials_};
  const fs::path queueDir_ = test::sandboxDir() / "voice_records" / "pending";
  std::shared_ptr<PendingRecordingStore> store_ = std::make_shared<PendingRecordingStore>(queueDir_);
  std::optional<std::string> user_ = "user-7";
  std::optional<std::string> token_ = "token-of-user-7";
  std::exception_ptr tokenFailure_;
  // Called each time the uploader asks for the user, which is after the pass has listed the queue
  // and before it sends anything. Tests use it to act in the middle of a pass.
  std::function<void()> onUserAsked_;
  platform::Future<void> ending_;
  // The signed-in user's client, whose token getter answers token_ or fails with tokenFailure_.
  std::shared_ptr<HttpClientWrapper> client_ = std::make_shared<HttpClientWrapper>(
      [this] {
        if (tokenFailure_) return platform::Future<std::optional<std::string>>::failed(tokenFailure_);
        return platform::Future<std::optional<std::string>>::ready(token_);
      },
      [] { return platform::Future<std::optional<std::string>>::ready(std::nullopt); });
  // Set: the client source fails with it, as it does while nobody is signed in.
  std::exception_ptr clientFailure_;
  PendingRecordingUploader uploader_{
      [this] {
        if (clientFailure_) return platform::Future<std::shared_ptr<HttpClientWrapper>>::failed(clientFailure_);
        return platform::Future<std::shared_ptr<HttpClientWrapper>>::ready(client_);
      },
      [this] {
        if (onUserAsked_) onUserAsked_();
        return platform::Future<std::optional<std::string>>::ready(user_);
      },
      store_};
  std::vector<int> published_;
  // Listens for the life of the fixture, so published_ holds one number per completed pass, in
  // order. It refers to uploader_ and published_, and both must be built before it.
  platform::Subscription counts_ =
      uploader_.pendingCounts().listen([this](const int& count) { published_.push_back(count); });
};

TEST_F(PendingRecordingUploaderTest, AnEmptyOrMissingQueueAnswersZeroAndArmsNothing) {
  // The queue directory doesn't exist yet; the second drain finds it present but empty.
  EXPECT_EQ(runUntilComplete(uploader_.drain()), 0);
  fs::create_directories(queueDir_);
  EXPECT_EQ(runUntilComplete(uploader_.drain()), 0);
  // Lets the loop deliver what is still pending before the published counts are compared.
  test::runPendingEvents();
  EXPECT_EQ(published_, (std::vector<int>{0, 0}));
  EXPECT_FALSE(retryPassStartsIn30s());
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(PendingRecordingUploaderTest, ARecordingGoesToTheUsersRecordsAndIsSummarisedWithItsTranscript) {
  // The speakers are written in two styles, "Speaker 2" and "S2", which must end up as the same
  // number.
  const PendingRecording talked = queue("u-1", 6000,
                                        {{"Ridge capping cracked", "Speaker 1", 0.0, false},
                                         {"Gutter full", "Speaker 2", 1.5, false},
                                         {"Valley rusted", "S2", 3.0, false}},
                                        kUploaderTestNowEpoch - 90);
  const PendingRecording silent = queue("u-2", 300, {}, kUploaderTestNowEpoch - 30);
  // The replies are given out in order. u-1 was created 90 s ago and u-2 30 s ago, and the oldest
  // goes first, so u-1 gets file-1 and u-2 gets the null.
  backend_.script("POST", kSummarize,
                  {{.status = 201, .body = R"({"assessment_file_uid":"file-1"})"},
                   {.status = 200, .body = R"({"assessment_file_uid":null})"}});

  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 0);

  // The key is built from the user and the queued audio file name, so another attempt at the same
  // recording writes to the same object.
  const std::string key = "files/user-7/records/u-1.m4a";
  ASSERT_TRUE(objects_.object(Config::bucket(), key));
  EXPECT_TRUE(objects_.object(Config::bucket(), key)->body == audioOf("u-1", 6000));
  EXPECT_TRUE(objects_.object(Config::bucket(), "files/user-7/records/u-2.m4a"));
  EXPECT_TRUE(objects_.rejections().empty()) << "every signature checked out";
  const std::vector<test::RecordedRequest> posts = requestsTo("POST", kSummarize);
  ASSERT_EQ(posts.size(), 2U);
  EXPECT_EQ(posts[0].headers.get("Authorization"), "Bearer token-of-user-7");
  EXPECT_EQ(posts[0].headers.get("Content-Type"), "application/json");
  // startTime is sent as start and isPartial is dropped. speakerCount is the number of distinct
  // speaker numbers: 1, 2 and 2 make 2.
  const std::string transcript =
      R"({"version":1,"segments":[{"speaker":1,"text":"Ridge capping cracked","start":0.0},)"
      R"({"speaker":2,"text":"Gutter full","start":1.5},{"speaker":2,"text":"Valley rusted","start":3.0}],)"
      R"("speakerCount":2,"durationSec":42})";
  // The transcript is sent as a string holding JSON, not as a nested object, so its quotes appear
  // escaped in the body.
  EXPECT_EQ(posts[0].body,
            Json({{"s3_bucket", Config::bucket()}, {"s3_key_audio", key}, {"transcript_json", transcript}}).dump());
  EXPECT_EQ(posts[1].body,
            Json({{"s3_bucket", Config::bucket()}, {"s3_key_audio", "files/user-7/records/u-2.m4a"}}).dump())
      << "no transcript without segments";
  EXPECT_TRUE(queued().empty());
  EXPECT_FALSE(fs::exists(queueDir_ / "u-1.json"));
  EXPECT_EQ(uploader_.lastAssessmentFileUid(), std::nullopt) << "the last answer named no file";
  // Unlike lastAssessmentFileUid, this map still tells a delivery that named no file from no
  // delivery at all: u-2 is present with an empty value.
  EXPECT_EQ(uploader_.deliveredFileUids(),
            (std::map<std::string, std::optional<std::string>>{{"u-1", "file-1"}, {"u-2", std::nullopt}}));
  test::runPendingEvents();
  // One number for the whole pass, not one per recording.
  EXPECT_EQ(published_, std::vector<int>{0});
  EXPECT_FALSE(retryPassStartsIn30s());
  // The attempt in the log counts from 1, while the sidecar's attempts is still 0 here.
  EXPECT_EQ(
      test::matchingLogRecords({.level = "info",
                                .startsWith = "[PendingRecordings] Uploading u-1.m4a (6000 bytes, 42s, attempt 1) to "
                                              "files/user-7/records/u-1.m4a"})
          .size(),
      1U);
  EXPECT_EQ(
      test::matchingLogRecords({.startsWith = "[PendingRecordings] Delivered u-1 (assessmentFileUid=file-1)"}).size(),
      1U);
  for (const auto& record : AppLoggingService::instance().bufferedRecords()) {
    EXPECT_EQ(record.dump().find("token-of-user-7"), std::string::npos) << "the token is never logged";
  }
  (void)talked;
  (void)silent;
}

TEST_F(PendingRecordingUploaderTest, EverySuccessStatusDeliversAndRemovesTheRecording) {
  // Delivery rests on the status alone: 204 comes with no body, and the other replies name no
  // file.
  for (const unsigned status : {200U, 201U, 202U, 204U}) {
    SCOPED_TRACE(status);
    backend_.respond("POST", kSummarize, status, status == 204 ? "" : R"({"status":"queued"})");
    const PendingRecording entry = queue("u-" + std::to_string(status));
    EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 0);
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(fs::exists(store_->audioFile(entry)));
    // With the queue emptied there must be no retry left waiting. The probe also moves the clock
    // 30 s on before the next status.
    EXPECT_FALSE(retryPassStartsIn30s());
  }
}

TEST_F(PendingRecordingUploaderTest, AnyStatusOutsideTheSuccessRangeIsAFailedAttempt) {
  // lastError is the expected text. It gives the size of the reply and not its content: "down" is
  // 4 bytes, the JSON body 23.
  struct Case {
    const char* label;
    test::FakeResponse reply;
    std::string lastError;
  };
  const std::vector<Case> cases{
      {"server error", {.status = 500, .body = "down"}, "summarize returned HTTP 500 (4 bytes)"},
      {"refused", {.status = 400, .body = R"({"error":"no such key"})"}, "summarize returned HTTP 400 (23 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    backend_.respond("POST", kSummarize, c.reply.status, c.reply.body);
    const PendingRecording entry = queue("u-1");
    EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 1);
    const std::vector<PendingRecording> left = queued();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].attempts, 1);
    // The clock hasn't moved since the drain, so the time of the attempt can be compared exactly.
    EXPECT_EQ(left[0].lastAttemptEpoch, platform::Clock::current().wallMillis() / 1000);
    EXPECT_EQ(left[0].lastError, c.lastError);
    EXPECT_TRUE(fs::exists(store_->audioFile(entry))) << "the queue keeps its only copy";
    // Checked before the retry below, which fails in the same way and would log the line again.
    EXPECT_EQ(test::matchingLogRecords({.level = "warn", .startsWith = c.lastError}).size(), 1U);
    // The pass this waits for is itself a second attempt against the same failing reply, which is
    // why attempts stands at 2 afterwards.
    EXPECT_TRUE(retryPassStartsIn30s()) << "the retry is armed";
    EXPECT_EQ(queued().at(0).attempts, 2) << "30 s after one failure it is due again";
    // The next case uses the same uuid and expects to start from no attempts.
    runUntilComplete(store_->remove(entry));
  }

  // The retry timer runs a pass after 30 s, and the recording that failed once is due again by then.
  backend_.respond("POST", kSummarize, 500, "later");
  queue("u-3");
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 1);
  // Drops the failed attempt's request, so that the counts below belong to the retry alone.
  backend_.clearRequests();
  backend_.respond("POST", kSummarize, 201, R"({"assessment_file_uid":"file-3"})");
  // One second short of the delay: nothing may be sent yet. The next second makes it exactly 30 s.
  clock_.advance(29s);
  test::runPendingEvents();
  EXPECT_TRUE(requestsTo("POST", kSummarize).empty());
  clock_.advance(1s);
  ASSERT_TRUE(test::runLoopUntil([this] { return !published_.empty() && published_.back() == 0; }, 30s));
  EXPECT_EQ(requestsTo("POST", kSummarize).size(), 1U);
  EXPECT_EQ(uploader_.lastAssessmentFileUid(), "file-3");
  EXPECT_FALSE(retryPassStartsIn30s());
}

TEST_F(PendingRecordingUploaderTest, AHungSummariseIsAbandonedAfterSixtySecondsAndNotSentAgainAtOnce) {
  test::FakeHold held;
  // The backend takes the request but keeps its reply back while the hold is closed, so the client
  // sees a server that has gone silent.
  backend_.on("POST", kSummarize, [held](const test::FakeRequest&) {
    return test::FakeResponse{.status = 201, .body = R"({"assessment_file_uid":"late"})", .hold = held};
  });
  queue("u-1");
  platform::Future<int> draining = uploader_.drain();
  // The clock may move only once the request has arrived; otherwise the 59 s could pass before the
  // summarise call had started its time limit.
  ASSERT_TRUE(test::runLoopUntil([&held] { return held.held() == 1; }, 30s));
  clock_.advance(59s);
  test::runPendingEvents();
  EXPECT_FALSE(draining.isReady());
  clock_.advance(1s);
  EXPECT_EQ(runUntilComplete(draining, 30s), 1);
  const std::vector<PendingRecording> left = queued();
  ASSERT_EQ(left.size(), 1U);
  EXPECT_EQ(left[0].attempts, 1);
  EXPECT_EQ(left[0].lastError, "Summarize timed out after 60s");
  // The timeout ends this attempt. The recording waits for a later pass and isn't posted again
  // within this one.
  EXPECT_EQ(requestsTo("POST", kSummarize).size(), 1U);
  // A timeout is logged as an error, whereas an unwelcome HTTP status is logged as a warning.
  EXPECT_EQ(
      test::matchingLogRecords({.level = "error", .startsWith = "[PendingRecordings] Upload failed for u-1: "}).size(),
      1U);
  // Let go only after the checks, so the late reply can have no part in them.
  held.release();
}

TEST_F(PendingRecordingUploaderTest, RetriesWaitLongerAfterEachFailure) {
  // The delay doubles from 30 s and stops at 480 s: four failures give 30 * 8 = 240, and nine give
  // 480 where doubling on would give 7680.
  const std::vector<std::pair<std::int64_t, std::int64_t>> delays{{1, 30},  {2, 60},  {3, 120},
                                                                  {4, 240}, {5, 480}, {9, 480}};
  for (const auto& [attempts, seconds] : delays) {
    EXPECT_EQ(PendingRecordingUploader::retryDelay(attempts).count(), seconds) << attempts << " attempts";
  }
  const auto entry = [](std::int64_t attempts, std::int64_t last) {
    return PendingRecording{.uuid = "u", .audioFileName = "u.m4a", .attempts = attempts, .lastAttemptEpoch = last};
  };
  EXPECT_TRUE(PendingRecordingUploader::isDue(entry(0, 0), 1000));
  EXPECT_TRUE(PendingRecordingUploader::isDue(entry(4, 0), 1000)) << "never tried";
  // Three failures mean a wait of 120 s. At 1000 an attempt at 900 is 100 s old and not due; one
  // at 880 is exactly 120 s old and is.
  EXPECT_FALSE(PendingRecordingUploader::isDue(entry(3, 900), 1000));
  EXPECT_TRUE(PendingRecordingUploader::isDue(entry(3, 880), 1000));
  EXPECT_FALSE(PendingRecordingUploader::isDue(entry(9, 600), 1000));
}

TEST_F(PendingRecordingUploaderTest, ARecordingNotYetDueCountsAndArmsTheRetryThatDeliversItOnceDue) {
  const PendingRecording early = queue("u-1");
  // 100 s into a wait of 120 s, so the first drain comes 20 s too early.
  failedBefore(early, 3, 100);
  // A recording that is not yet due still counts as remaining, though the pass sends nothing for
  // it.
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 1);
  EXPECT_TRUE(backend_.requests().empty());
  test::runPendingEvents();
  EXPECT_EQ(published_, std::vector<int>{1});

  // 130 s after its third failure the retry pass finds it due.
  clock_.advance(30s);
  ASSERT_TRUE(test::runLoopUntil([this] { return published_.size() == 2; }, 30s));
  EXPECT_EQ(published_.back(), 0);
  EXPECT_EQ(requestsTo("POST", kSummarize).size(), 1U);

  // Failures are written relative to the current virtual time, so the 30 s advanced above don't
  // matter here.
  const PendingRecording due = queue("u-2");
  failedBefore(due, 3, 121);
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 0) << "121 s after the third failure it goes";
}

TEST_F(PendingRecordingUploaderTest, WithoutAUserOrATokenNothingIsSentNorCounted) {
  queue("u-1");
  const std::vector<PendingRecording> before = queued();
  // A missing and an empty value must be treated alike, for the user as well as for the token.
  for (const auto& [user, token] : std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>>{
           {std::nullopt, "token"}, {"", "token"}, {"user-7", std::nullopt}, {"user-7", ""}}) {
    user_ = user;
    token_ = token;
    EXPECT_EQ(runUntilComplete(uploader_.drain()), 1);
  }
  EXPECT_EQ(queued(), before) << "attempts unchanged";
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_FALSE(retryPassStartsIn30s()) << "nobody to deliver for: no retry";
  // Four drains in the loop and the one inside retryPassStartsIn30s make five.
  EXPECT_EQ(
      test::matchingLogRecords({.level = "info", .startsWith = "[PendingRecordings] Not signed in; deferring u-1.m4a"})
          .size(),
      5U);
}

TEST_F(PendingRecordingUploaderTest, WithoutASignedInClientTheRecordingWaitsAndThePassEndsWell) {
  queue("u-1");
  const std::vector<PendingRecording> before = queued();
  // This kind of failure is taken as nobody being signed in: the drain completes with the number
  // remaining, where a failing token getter makes it throw.
  clientFailure_ = std::make_exception_ptr(AuthRequiredException("Cannot create HTTP client: User not authenticated"));
  EXPECT_EQ(runUntilComplete(uploader_.drain()), 1);
  EXPECT_EQ(queued(), before) << "attempts unchanged";
  EXPECT_TRUE(backend_.requests().empty());
  clientFailure_ = nullptr;
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 0) << "delivered once a client is there";
}

TEST_F(PendingRecordingUploaderTest, AFailingTokenProviderEndsThePassAndTheNextPassRuns) {
  queue("u-1");
  tokenFailure_ = std::make_exception_ptr(std::runtime_error("User is signed out"));
  // The getter's exception comes out through the drain's future, and the recording stays queued
  // for the next pass.
  EXPECT_THROW(runUntilComplete(uploader_.drain()), std::runtime_error);
  test::runPendingEvents();
  EXPECT_TRUE(published_.empty()) << "a failed pass publishes nothing";
  tokenFailure_ = nullptr;
  // A pass that failed without clearing its running mark would make this drain answer -1.
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 0) << "the failed pass cleared its mark";
}

TEST_F(PendingRecordingUploaderTest, ASecondDrainDuringAPassAnswersMinusOneAtOnce) {
  test::FakeHold held;
  backend_.on("POST", kSummarize, [held](const test::FakeRequest&) {
    return test::FakeResponse{.status = 201, .body = R"({"assessment_file_uid":"file-1"})", .hold = held};
  });
  queue("u-1");
  platform::Future<int> first = uploader_.drain();
  // Waits until the first pass is stuck at its summarise call, which guarantees that it is still
  // running when the second drain is made.
  ASSERT_TRUE(test::runLoopUntil([&held] { return held.held() == 1; }, 30s));
  platform::Future<int> second = uploader_.drain();
  // Checked without running the loop in between, so the answer has to be there on return.
  ASSERT_TRUE(second.isReady());
  EXPECT_EQ(second.get(), -1);
  held.release();
  EXPECT_EQ(runUntilComplete(first, 30s), 0);
  EXPECT_EQ(requestsTo("POST", kSummarize).size(), 1U);
}

TEST_F(PendingRecordingUploaderTest, TheRunningPassCompletesWhenThatPassEndsAndNotBefore) {
  // With no pass running the future is already complete, so a caller can wait on it without asking
  // first.
  EXPECT_TRUE(uploader_.runningPass().isReady()) << "no pass runs";
  test::FakeHold held;
  backend_.on("POST", kSummarize, [held](const test::FakeRequest& request) {
    // Both recordings post to the same path, so the reply is chosen by which uuid appears in the
    // body, through the audio key.
    const bool second = request.body.find("u-2") != std::string::npos;
    return test::FakeResponse{
        .status = 201,
        .body = second ? R"({"assessment_file_uid":"file-2"})" : R"({"assessment_file_uid":"file-1"})",
        .hold = held};
  });
  queue("u-1");
  platform::Future<int> first = uploader_.drain();
  ASSERT_TRUE(test::runLoopUntil([&held] { return held.held() == 1; }, 30s));
  platform::Future<void> ending = uploader_.runningPass();
  clock_.advance(50s);  // under the summarise time limit
  test::runPendingEvents();
  EXPECT_FALSE(ending.isReady()) << "waiting is on the pass, not on time";
  // Added while the first pass is still open. That pass works from the list it took at its start
  // and leaves this one for the next drain.
  queue("u-2");
  held.release();
  runUntilComplete(ending, 30s);
  // By the time the running pass is reported over, the drain's own answer must be available too.
  EXPECT_TRUE(first.isReady());
  EXPECT_EQ(uploader_.deliveredFileUids().count("u-1"), 1U);
  EXPECT_EQ(uploader_.deliveredFileUids().count("u-2"), 0U) << "queued after that pass listed the queue";
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 0);
  EXPECT_EQ(uploader_.deliveredFileUids().at("u-2"), "file-2");
}

TEST_F(PendingRecordingUploaderTest, TheRunningPassAlsoCompletesWhenThePassFails) {
  queue("u-1");
  tokenFailure_ = std::make_exception_ptr(std::runtime_error("no token"));
  // Takes the future from inside the pass, since before it starts runningPass() would be complete
  // already. The token is about to fail.
  onUserAsked_ = [this] { ending_ = uploader_.runningPass(); };
  EXPECT_THROW(runUntilComplete(uploader_.drain()), std::runtime_error);
  // Shows that the hook really ran; an unset future would make the wait below meaningless.
  ASSERT_TRUE(ending_.valid());
  // Completes without throwing: the failure goes to the caller of drain, while this future tells
  // only that the pass is over.
  runUntilComplete(ending_);
}

TEST_F(PendingRecordingUploaderTest, AudioThatVanishedIsDroppedWithoutPassingForADelivery) {
  queue("u-1");
  // A real delivery first, so there is a file-1 that the dropped recording must leave in place.
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 0);
  ASSERT_EQ(uploader_.lastAssessmentFileUid(), "file-1");

  const PendingRecording entry = queue("u-2");
  // The audio has to go after the listing. Removed earlier, it would leave an orphan sidecar that
  // the listing tidies away, and the uploader would not meet the case at all.
  onUserAsked_ = [this, entry] { fs::remove(store_->audioFile(entry)); };
  backend_.clearRequests();
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 0);
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_FALSE(fs::exists(queueDir_ / "u-2.json"));
  // The last file uid outlives the pass that set it, whereas deliveredFileUids starts empty with
  // the new pass.
  EXPECT_EQ(uploader_.lastAssessmentFileUid(), "file-1") << "a dropped recording names no file";
  EXPECT_TRUE(uploader_.deliveredFileUids().empty()) << "this pass delivered nothing";
  EXPECT_EQ(test::matchingLogRecords(
                {.level = "warn", .startsWith = "[PendingRecordings] Audio vanished for u-2; dropping sidecar"})
                .size(),
            1U);
}

TEST_F(PendingRecordingUploaderTest, AFailedUploadIsCountedAndNoSummaryIsAskedFor) {
  // Only the upload is made to fail; nullopt lets any other request through to its usual answer.
  objects_.setFault([](const test::FakeRequest& request) -> std::optional<test::FakeResponse> {
    if (request.method != "PUT") return std::nullopt;
    return test::FakeResponse{.status = 503,
                              .body = "<Error><Code>SlowDown</Code><Message>Reduce your rate.</Message></Error>",
                              .contentType = "application/xml"};
  });
  queue("u-1");
  EXPECT_EQ(runUntilComplete(uploader_.drain(), 30s), 1);
  // The summary is requested only after the audio is stored, so the backend isn't asked to
  // summarise an object that isn't there.
  EXPECT_TRUE(requestsTo("POST", kSummarize).empty());
  const std::vector<PendingRecording> left = queued();
  ASSERT_EQ(left.size(), 1U);
  EXPECT_EQ(left[0].attempts, 1);
  // The message from the store's XML error has to reach the sidecar, so the reason can be read
  // there later.
  EXPECT_NE(left[0].lastError->find("Reduce your rate."), std::string::npos) << *left[0].lastError;
  EXPECT_EQ(
      test::matchingLogRecords({.level = "error", .startsWith = "[PendingRecordings] Upload failed for u-1: "}).size(),
      1U);
}

TEST_F(PendingRecordingUploaderTest, DisposingStopsAPassWithoutCountingAFailure) {
  test::FakeHold held;
  backend_.on("POST", kSummarize, [held](const test::FakeRequest&) {
    return test::FakeResponse{.status = 201, .body = "{}", .hold = held};
  });
  queue("u-1");
  platform::Future<int> draining = uploader_.drain();
  ASSERT_TRUE(test::runLoopUntil([&held] { return held.held() == 1; }, 30s));
  // Marks the log just before disposal, so only lines written from here on are searched for
  // errors.
  const std::size_t first = AppLoggingService::instance().bufferedRecords().size();
  uploader_.dispose();
  // The open drain ends with a cancellation and not with a number. The fixture's destructor
  // disposes the uploader once more, so a second call must be harmless.
  EXPECT_THROW(runUntilComplete(draining, 30s), platform::CancelledError);
  // Being stopped is not the recording's fault: its attempts stay at 0, and it isn't held back by
  // a retry delay.
  EXPECT_EQ(queued().at(0).attempts, 0);
  for (const std::string& line : test::logLines(first)) EXPECT_FALSE(line.starts_with("error ")) << line;
  held.release();
}

// These are plain functions of their input, so the test uses no fixture, clock or backend.
TEST(RecordingTranscriptTest, SpeakerNumbersComeFromNumbersOrTheDigitsATextEndsIn) {
  // Numbers are cut toward zero, so 2.9 gives 2 and -1.5 gives -1. In a text only the digits at
  // the very end count: "12b" gives 0 and "Speaker 007" gives 7. Digits too many for the integer
  // type give 0 as well, not a wrapped value.
  const std::vector<std::pair<const char*, std::int64_t>> cases{{"2", 2},
                                                                {"2.9", 2},
                                                                {"-1.5", -1},
                                                                {R"("Speaker 1")", 1},
                                                                {R"("S2")", 2},
                                                                {R"("Speaker")", 0},
                                                                {R"("12b")", 0},
                                                                {R"("")", 0},
                                                                {"null", 0},
                                                                {"true", 0},
                                                                {R"("x99999999999999999999")", 0},
                                                                {R"("Speaker 007")", 7}};
  for (const auto& [value, number] : cases) {
    const Json parsed = Json::parse(value);
    // The function takes a pointer, and a null one stands for a segment with no speaker.
    EXPECT_EQ(recordingSpeakerNumber(parsed.is_null() ? nullptr : &parsed), number) << value;
  }
  // The first segment has no text and only start, so it gets an empty text and 4. The second has
  // both times, and startTime wins with 2. Its missing speaker becomes 0, which counts as a
  // speaker of its own, so 3 and 0 make a speakerCount of 2.
  const PendingRecording entry{.uuid = "u",
                               .audioFileName = "u.m4a",
                               .durationSec = 9,
                               .segments = {Json::parse(R"({"speaker":"Speaker 3","start":4})"),
                                            Json::parse(R"({"text":"hi","startTime":2,"start":5})")}};
  EXPECT_EQ(recordingTranscriptJson(entry),
            R"({"version":1,"segments":[{"speaker":3,"text":"","start":4},{"speaker":0,"text":"hi","start":2}],)"
            R"("speakerCount":2,"durationSec":9})");
}

}  // namespace
}  // namespace tessarel

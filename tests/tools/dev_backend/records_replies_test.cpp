// The development backend's recording routes, reached through the application's own clients: the transcription
// of hold-to-talk and the queue's uploader.

#include "tools/dev_backend/records_replies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/records/pending_recording_store.h"
#include "app/services/records/pending_recording_uploader.h"
#include "platform/async/clock.h"
#include "platform/http/http_transport.h"
#include "platform/http/multipart_form.h"
#include "platform/storage/s3_client.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/services/speech/audio_transcription_api.h"
#include "shared/src/services/speech/wav_audio.h"
#include "shared/src/storage/object_storage.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::devbackend::records_replies_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::runUntilComplete;

constexpr const char* kToken = "dev-token";
constexpr const char* kUser = "user-demo";
constexpr const char* kRegion = "eu-central-1";

class RecordRepliesTest : public testing::Test {
 protected:
  // With automatic advance off, time moves when a test advances the clock, so the waiting states
  // of a recording can be observed. The credentials and the bucket are set up before anything is
  // uploaded.
  RecordRepliesTest() : scoped_(clock_) {
    clock_.setAutoAdvance(false);
    objects_.addCredentials(credentials_);
    objects_.createBucket(Config::bucket());
    Config::overrideRestBaseUrl(rest_.baseUrl());
    ObjectStorage::install(std::make_shared<test::TestObjectStorage>(s3_, Config::bucket()));
    serve(201);
  }
  // Storage and base address are process-wide and refer to members of this fixture, so both are
  // taken back before those members go.
  ~RecordRepliesTest() override {
    ObjectStorage::install(nullptr);
    Config::overrideRestBaseUrl(std::nullopt);
  }

  // Can be called again within a test to change how the summarise route answers, while the store
  // and the objects stay as they are.
  void serve(unsigned summarizeStatus) {
    RecordReplies::serve(
        rest_, store_, objects_,
        [](const test::FakeRequest& request) {
          return request.headers.get("Authorization") == std::string("Bearer ") + kToken;
        },
        summarizeStatus);
  }

  // One recording in the queue, delivered by a pass of the uploader; what the pass answered.
  int deliverOne(std::vector<TranscriptSegment> segments) {
    // Writes a 2048-byte capture that is not real audio, queues it under the id "take-1" and runs
    // one pass. In the tests below the pass answers 0 when the recording was delivered and 1 when
    // it stayed in the queue.
    const fs::path capture = test::sandboxDir() / "recording_take.m4a";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is queued.
    std::ofstream(capture, std::ios::binary) << std::string(2048, 'm');
    (void)runUntilComplete(queue_->enqueue(capture, "take-1", 12, std::move(segments), 1'700'000'000));
    return runUntilComplete(uploader_.drain(), 30s);
  }

  // Finds the recordings that a test has added. The name alone is not enough, because some seeded
  // records carry it too, so the ids noted at the start are left out.
  [[nodiscard]] std::vector<const Json*> voiceRecordings() const {
    std::vector<const Json*> found;
    for (const Json* record : store_.select("userRecords", {})) {
      const std::string id = readString(*record, "id").value_or("");
      if (readString(*record, "name") == "Voice Recording" && !seededIds_.contains(id)) found.push_back(record);
    }
    return found;
  }

  // The clock and its scope come first, so the members built after them already run on virtual
  // time.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend rest_;
  SeedStore store_ = SeedStore::load(fs::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  // The seed's own recordings, some of them unnamed "Voice Recording" too.
  std::set<std::string> seededIds_ = [this] {
    // Runs while the fixture is being built and reads store_, which must therefore be declared
    // above it. Later additions to the store do not enter this set.
    std::set<std::string> ids;
    for (const Json* record : store_.select("userRecords", {})) ids.insert(readString(*record, "id").value_or(""));
    return ids;
  }();
  platform::AwsCredentials credentials_{"ASIADEVRECORDS", "records-secret", "records-session", std::nullopt};
  test::FakeObjectStore objects_{rest_, kRegion};
  test::FakeCredentialsProvider provider_{credentials_};
  // Points at the same fake backend as the REST calls, with the bucket in the path, so one
  // loopback address serves both.
  platform::S3Client s3_{platform::S3ClientConfig{.region = kRegion, .endpoint = rest_.baseUrl(), .pathStyle = true},
                         provider_};
  std::shared_ptr<PendingRecordingStore> queue_ =
      std::make_shared<PendingRecordingStore>(test::sandboxDir() / "voice_records" / "pending");
  // The first function gives the accepted token and the second gives none, so a refused request
  // has no other token to fall back on.
  std::shared_ptr<HttpClientWrapper> client_ = std::make_shared<HttpClientWrapper>(
      [] { return platform::Future<std::optional<std::string>>::ready(kToken); },
      [] { return platform::Future<std::optional<std::string>>::ready(std::nullopt); });
  // Captures the fixture and hands out the same client each time, so the uploader and the
  // transcription share one connection setup.
  HttpClientSource clientSource_ = [this] {
    return platform::Future<std::shared_ptr<HttpClientWrapper>>::ready(client_);
  };
  PendingRecordingUploader uploader_{clientSource_,
                                     [] { return platform::Future<std::optional<std::string>>::ready(kUser); }, queue_};
};

TEST_F(RecordRepliesTest, AHoldIsTranscribedIntoASentenceAndABadFormIsRefused) {
  const AudioTranscriptionApi api(clientSource_,
                                  [] { return platform::Future<std::optional<std::string>>::ready(kUser); });
  const std::string text = runUntilComplete(api.transcribe(std::vector<float>(8000, 0.1F)), 10s);
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(text.front() != ' ' && text.back() == '.') << "trimmed: " << text;
  // One hold makes exactly one request, with no retry or separate upload.
  ASSERT_EQ(rest_.requests().size(), 1U);

  platform::HttpTransport transport;
  // Sends a form outside the application's client, so a test can leave out or reorder parts that
  // the client would supply correctly. The file part stays the same, and the status is all that is
  // returned.
  const auto post = [&transport](platform::HttpHeaderList headers, std::vector<platform::MultipartFormField> fields) {
    platform::MultipartFormBody form = platform::encodeMultipartForm(
        fields, {{"file", "segment.wav", "application/octet-stream", buildWavBytes(std::vector<float>(1600, 0.1F))}});
    headers.emplace_back("Content-Type", form.contentType);
    return runUntilComplete(
               transport.send(platform::HttpRequest{.method = "POST",
                                                    .url = Config::goRestUrl() + "/v1/audio/transcriptions",
                                                    .headers = std::move(headers),
                                                    .body = std::move(form.body)},
                              10s, platform::HttpTimeLimitScope::wholeResponse),
               10s)
        .statusCode;
  };
  // The complete set of headers. Each refusal below departs from it, or from the fields, in one
  // respect, so the status can be put down to that change.
  const platform::HttpHeaderList good{{"Authorization", std::string("Bearer ") + kToken},
                                      {"X-Tessarel-User-UID", kUser},
                                      {"X-Tessarel-Task-Type", "AUDIO_TRANSCRIPTION"}};
  const std::vector<platform::MultipartFormField> fields{
      {"model", "audio_transcription_scope"}, {"response_format", "verbose_json"}, {"language", "en"}};
  EXPECT_EQ(post(good, fields), 200);
  EXPECT_EQ(post({good[0], good[1]}, fields), 400) << "no task type";
  // The token is right but the user is not known, which is answered as a bad request and not as a
  // missing sign-in.
  EXPECT_EQ(post({good[0], {"X-Tessarel-User-UID", "nobody"}, good[2]}, fields), 400);
  EXPECT_EQ(post(good, {fields[1], fields[0], fields[2]}), 400) << "fields out of order";
  // Without the Authorization header the answer is 401, which sets it apart from the 400 of a
  // malformed request.
  EXPECT_EQ(post({good[1], good[2]}, fields), 401);
}

TEST_F(RecordRepliesTest, ASummarisedRecordingBecomesAVoiceRecordingThatIsProcessedOverThirtySeconds) {
  // Counted first, so the check below shows that one delivery adds one record and no more.
  const std::size_t before = store_.size("userRecords");
  EXPECT_EQ(deliverOne({{"Ridge capping cracked", "Speaker 1", 0.0, false}, {"Gutter full", "Speaker 2", 2.0, false}}),
            0);

  const std::vector<const Json*> added = voiceRecordings();
  ASSERT_EQ(added.size(), 1U);
  EXPECT_EQ(store_.size("userRecords"), before + 1);
  const std::string id = readString(*added[0], "id").value_or("");
  // The id the uploader keeps is the id of the record in the store, so the application can open
  // the recording it has just sent.
  EXPECT_EQ(uploader_.lastAssessmentFileUid(), id);
  // No time has passed yet on the stopped clock, so the record is still in its first state.
  EXPECT_EQ(readString(*added[0], "status"), "QUEUED");
  // The object's key is built from the user, the take's id and the file's extension, and the size
  // is that of the 2048 bytes written by deliverOne.
  EXPECT_EQ(SeedStore::at(*added[0], "file.key")->get<std::string>(), "files/user-demo/records/take-1.m4a");
  EXPECT_EQ(SeedStore::at(*added[0], "file.size")->get<std::int64_t>(), 2048);

  // The two advances take the record through its states one at a time. Looking it up again after
  // each shows what a client polling at that moment would get.
  clock_.advance(RecordReplies::kQueuedFor);
  EXPECT_EQ(readString(*store_.find("userRecords", id), "status"), "IN_PROGRESS");
  clock_.advance(RecordReplies::kProcessingFor);
  const Json& done = *store_.find("userRecords", id);
  EXPECT_EQ(readString(done, "status"), "SUCCEEDED");
  const Json transcript = Json::parse(readString(done, "transcriptJson").value_or("{}"));
  ASSERT_EQ(transcript["segments"].size(), 2U);
  EXPECT_EQ(transcript["segments"][1]["text"], "Gutter full");
  // Segments are sent with a start but no end. The first begins at 0.0 and the second at 2.0, so
  // the first ends where the second begins.
  EXPECT_EQ(transcript["segments"][0]["end"], 2.0);
  // Counted from the distinct speakers in the segments, here "Speaker 1" and "Speaker 2".
  EXPECT_EQ(readInt(done, "speakerCount"), 2);
  // The summary is made from what was said, so a phrase of the first segment must appear in it.
  EXPECT_NE(readString(done, "summary").value_or("").find("Ridge capping cracked"), std::string::npos);
  EXPECT_TRUE(readString(done, "mindmap").value_or("").starts_with("mindmap\n"));
}

TEST_F(RecordRepliesTest, ARecordWithoutATranscriptIsAsLongAsItsAudioAndIsNamedAsTheFileSentWas) {
  // An MP4's movie header: version 0, flags, two times, a scale of 1000 and a duration of 4500.
  const std::string mp4 = std::string(
                              "\0\0\0\x18"
                              "ftypM4A \0\0\0\0"
                              "M4A ",
                              20) +
                          std::string("\0\0\0\x6cmoov", 8) + std::string("\0\0\0\x64mvhd", 8) + std::string(12, '\0') +
                          std::string("\0\0\x03\xe8", 4) + std::string("\0\0\x11\x94", 4) + std::string(80, '\0');
  struct Case {
    const char* name;
    std::string key;
    std::string audio;
    // Empty when the request carries no name, in which case the record is called "Voice
    // Recording".
    std::optional<std::string> sentName;
    double seconds;
    std::string recordName;
  };
  const std::string records = std::string("files/") + kUser + "/records/";
  // The lengths follow from the audio: 48000 samples at 16000 a second are 3 seconds, 16000
  // samples are 1 second, and a duration of 4500 at a scale of 1000 is 4.5 seconds. Bytes in no
  // known format give a length of 0 and are still accepted.
  const Case cases[] = {
      {"a WAV of three seconds", records + "a.wav", buildWavBytes(std::vector<float>(48000, 0.1F)), std::nullopt, 3.0,
       "Voice Recording"},
      {"an M4A of four and a half", records + "b.m4a", mp4, std::nullopt, 4.5, "Voice Recording"},
      {"an uploaded file", records + "c.wav", buildWavBytes(std::vector<float>(16000, 0.1F)),
       std::string("Gutter survey.wav"), 1.0, "Gutter survey.wav"},
      {"bytes of no format", records + "d.m4a", std::string(500, 'x'), std::nullopt, 0.0, "Voice Recording"},
  };
  platform::HttpTransport transport;
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // The request names the audio by bucket and key, so the object has to be in place before the
    // request is sent.
    objects_.putObject(Config::bucket(), each.key, each.audio);
    Json body{{"s3_bucket", Config::bucket()}, {"s3_key_audio", each.key}};
    // The field is left out altogether when there is no name, instead of being sent empty.
    if (each.sentName) body["name"] = *each.sentName;
    const platform::HttpRawResponse answer = runUntilComplete(
        transport.send(platform::HttpRequest{.method = "POST",
                                             .url = Config::goRestUrl() + "/go-api/records/summarize",
                                             .headers = {{"Authorization", std::string("Bearer ") + kToken},
                                                         {"Content-Type", "application/json"}},
                                             .body = body.dump()},
                       10s, platform::HttpTimeLimitScope::wholeResponse),
        10s);
    ASSERT_EQ(answer.statusCode, 201) << answer.body;
    const Json* record = store_.find("userRecords", Json::parse(answer.body)["assessment_file_uid"].get<std::string>());
    ASSERT_NE(record, nullptr);
    // A missing duration reads as -1, so it fails even in the case that expects 0.
    EXPECT_DOUBLE_EQ(readDouble(*record, "durationSec").value_or(-1), each.seconds);
    EXPECT_EQ(readString(*record, "name"), each.recordName);
  }
}

TEST_F(RecordRepliesTest, TheSeededRecordsAreTheDemoUsersAudioAndTheOneStillProcessingFinishesAfter30s) {
  const std::vector<const Json*> seeded = store_.select("userRecords", {});
  ASSERT_EQ(seeded.size(), 25U);
  // Counted over the loop, since the test asks how many such records the seed has and not which
  // ones they are.
  std::size_t failed = 0;
  std::size_t labelled = 0;
  for (const Json* record : seeded) {
    const std::string key = SeedStore::at(*record, "file.key")->get<std::string>();
    SCOPED_TRACE(key);
    EXPECT_TRUE(key.starts_with("files/user-demo/records/") && key.ends_with(".m4a"));
    // Exactly one stored object must match each key. A record without one would be listed but
    // could not be played.
    EXPECT_EQ(store_.select("s3Objects", {{"key", Json(key)}}).size(), 1U) << "the dev store serves its audio";
    const Json* roles = readArray(*record, "userRoles");
    // Stops here if the roles are missing, as the next lines read the first entry.
    ASSERT_TRUE(roles != nullptr && roles->size() == 1U);
    EXPECT_EQ(readString(roles->at(0), "role"), "OWNER");
    EXPECT_EQ(SeedStore::at(roles->at(0), "user.id")->get<std::string>(), kUser);
    // Counted as failed when the record has both the status and a message to show, so an error
    // without an explanation would leave the count at 0.
    if (readString(*record, "status") == "ERRORED" && readString(*record, "errorMessage")) ++failed;
    if (readObject(*record, "speakerLabels") != nullptr) ++labelled;
  }
  EXPECT_EQ(failed, 1U);
  EXPECT_GT(labelled, 0U);
  EXPECT_TRUE(readString(*store_.find("userRecords", "rec-3001"), "mindmap").has_value());

  EXPECT_EQ(readString(*store_.find("userRecords", "rec-3003"), "status"), "IN_PROGRESS");
  // Checks both sides of the limit: at 29 seconds the record is still in progress, and one more
  // second, 30 in all, finishes it.
  clock_.advance(29s);
  EXPECT_EQ(readString(*store_.find("userRecords", "rec-3003"), "status"), "IN_PROGRESS");
  clock_.advance(1s);
  const Json& done = *store_.find("userRecords", "rec-3003");
  EXPECT_EQ(readString(done, "status"), "SUCCEEDED");
  // Finishing also supplies the transcript, so a client that sees SUCCEEDED has something to open.
  EXPECT_TRUE(readString(done, "transcriptJson").has_value());
}

TEST_F(RecordRepliesTest, TheSwitchMakesTheSummariseAnswerAcceptedOrFailedAndKeepNothing) {
  // A 202 is a success like any 2xx: the queue lets the recording go, though the backend kept nothing.
  serve(202);
  EXPECT_EQ(deliverOne({}), 0);
  EXPECT_TRUE(runUntilComplete(queue_->list()).empty());
  EXPECT_TRUE(voiceRecordings().empty());

  // Takes the place of the 202 answer for the next delivery. The first recording has left the
  // queue by now, so the one found below is the second.
  serve(500);
  EXPECT_EQ(deliverOne({}), 1);
  const std::vector<PendingRecording> left = runUntilComplete(queue_->list());
  // After a 500 the recording stays queued with the reason in lastError, so it can be sent again,
  // and the backend has still kept no record of it.
  ASSERT_EQ(left.size(), 1U);
  EXPECT_TRUE(left[0].lastError->starts_with("summarize returned HTTP 500")) << *left[0].lastError;
  EXPECT_TRUE(voiceRecordings().empty());
}

}  // namespace
}  // namespace tessarel::devbackend::records_replies_test

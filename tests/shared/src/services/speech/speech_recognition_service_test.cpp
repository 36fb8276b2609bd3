/*
 * Drives the speech service with a scripted platform channel, a recorder that plays a WAV file and
 * a fake HTTP backend, and checks what comes back along two paths. On the realtime path, PCM is
 * pushed into an external session and transcript events from the channel become segments. On the
 * hold-to-talk path, the recorder's audio is posted as one form when listening stops, and the
 * answer's text becomes a segment. Time comes from a virtual clock that the tests advance by hand,
 * so an operation that waits on a duration needs an advance before it can finish. Log records are
 * checked along with results, because several failures show up there and not in the returned
 * value.
 */
#include "shared/src/services/speech/speech_recognition_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/json_method_codec.h"
#include "platform/async/clock.h"
#include "platform/channels/audio_recorder_client.h"
#include "platform/channels/channel_transport.h"
#include "platform/http/transport_error.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/services/speech/channel_audio_recorder.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/services/speech/speech_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/multipart_form_parts.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using test::runUntilComplete;

// Shared by the stubbed replies and the request check, so the path the backend answers and the
// path expected of the service cannot drift apart.
constexpr const char* kTranscriptions = "/v1/audio/transcriptions";

// Picks lines by their leading level word. The space in each prefix belongs to the match, so a
// level is compared as a whole word and not as the start of a longer one.
std::vector<std::string> warningsAndErrors() {
  std::vector<std::string> lines;
  for (const std::string& line : test::logLines()) {
    if (line.starts_with("warn ") || line.starts_with("error ")) lines.push_back(line);
  }
  return lines;
}

// Members are initialised before the constructor body runs, so the backend already has its address
// when the base URL is overridden. Services are locals of the test bodies and are therefore
// destroyed before the channels they were given by address.
class SpeechRecognitionServiceTest : public testing::Test {
 protected:
  SpeechRecognitionServiceTest() : clock_(1'800'000'000'000), scoped_(clock_) {
    // With automatic advancing off, time moves by the exact amounts the tests pass to advance().
    // The thirty-second check depends on this: a clock that ran on by itself could expire the wait
    // early.
    clock_.setAutoAdvance(false);
    test::startRecordingLogs();
    Config::overrideRestBaseUrl(backend_.baseUrl());
  }
  // The override is static state of Config and outlives the fixture, so leaving it set would point
  // later tests at a backend that has been destroyed.
  ~SpeechRecognitionServiceTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  // A service whose microphone plays the sandbox's "heard.wav" and whose client answers `user`.
  std::shared_ptr<SpeechRecognitionService> makeService(std::optional<std::string> user = "  user-7 ") {
    // The factory copies the shared counts_ pointer, so a test can still read the totals after the
    // recorder that wrote them is gone.
    auto service = std::make_shared<SpeechRecognitionService>(
        [counts = counts_] {
          return std::make_unique<test::CountingRecorder>(test::sandboxDir() / "heard.wav", counts);
        },
        &channels_);
    // Both callbacks hand back futures that are already completed, so looking up the client or the
    // user id adds no waiting of its own. The default id is padded with blanks on purpose of the
    // header check, which expects the trimmed "user-7".
    service->configure(
        [client = client_] { return platform::Future<std::shared_ptr<HttpClientWrapper>>::ready(client); },
        [user] { return platform::Future<std::optional<std::string>>::ready(user); });
    return service;
  }

  // Holds to talk for as long as `samples` last and lets go: the segments of the hold.
  std::vector<TranscriptSegment> hold(SpeechRecognitionService& service, std::size_t samples) {
    // The WAV file has to exist before listening starts, since it is what the recorder plays.
    test::writeWavFile(samples);
    runUntilComplete(service.startListening());
    // At 16 samples per millisecond, 4800 samples last 300 ms, and the extra 100 ms moves the
    // clock to 400 ms, past the end of the audio. Stopping without this advance would leave the
    // recording at its first instant.
    clock_.advance(std::chrono::milliseconds(samples / 16 + 100));
    return runUntilComplete(service.stopListening(), 10s);
  }

  // Declared ahead of scoped_, which is constructed from it. Destruction runs in reverse, so the
  // clock is still alive while scoped_ is torn down.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend backend_;
  // This initialiser runs before the constructor body overrides the base URL, so a client that
  // read the URL while being constructed would miss the fake backend.
  std::shared_ptr<HttpClientWrapper> client_ = std::make_shared<HttpClientWrapper>(
      [] { return platform::Future<std::optional<std::string>>::ready("token-of-user-7"); },
      [] { return platform::Future<std::optional<std::string>>::ready(std::nullopt); });
  test::ScriptedChannels channels_;
  std::shared_ptr<test::CountingRecorder::Counts> counts_ = std::make_shared<test::CountingRecorder::Counts>();
};

// An unanswered channel and a null one must look the same from outside: a session can be started,
// fed and ended, yet gives no segments. The absence of a recogniser counts as normal, so it is
// logged as info and leaves no warning or error.
TEST_F(SpeechRecognitionServiceTest, WhereNothingAnswersTheRecogniserIsNotReadyAndSessionsHaveNoSegments) {
  for (platform::ChannelTransport* channels :
       {static_cast<platform::ChannelTransport*>(&channels_), static_cast<platform::ChannelTransport*>(nullptr)}) {
    SpeechRecognitionService service(installedAudioRecorderFactory(), channels);
    std::vector<ModelStatus> published;
    platform::Subscription listening =
        service.modelStatusStream().listen([&published](const ModelStatus& status) { published.push_back(status); });
    runUntilComplete(service.checkModelStatus());
    test::runPendingEvents();
    EXPECT_EQ(published, (std::vector<ModelStatus>{ModelStatus::initializing, ModelStatus::notReady}));

    // Remembers how many records exist so far, so the comparison below covers this pass alone. The
    // second pass would otherwise also see the lines of the first.
    const std::size_t first = AppLoggingService::instance().bufferedRecords().size();
    runUntilComplete(service.beginExternalStreamingSession(false));
    service.pushPcm(PcmChunk(3200, 0));
    const ExternalSessionResult result = runUntilComplete(service.endExternalStreamingSession());
    EXPECT_TRUE(result.segments.empty());
    EXPECT_TRUE(result.speakerMergeMap.empty());
    EXPECT_EQ(test::logLines(first),
              (std::vector<std::string>{"info [Speech] External streaming session started without a realtime backend; "
                                        "transcript will be produced server-side after upload",
                                        "info [Speech] External streaming session ended, 0 segments"}));
  }
  EXPECT_TRUE(warningsAndErrors().empty());
  EXPECT_TRUE(channels_.calls.empty());
  EXPECT_EQ(toString(ModelStatus::notReady), "ModelStatus.notReady");
}

// Follows one partial line through its revisions. A and B are partial, so B replaces A; C is
// final, replaces B and closes the line; D therefore opens a second one. The session ends with C
// and D, and D is still marked partial because no final result arrived for it.
TEST_F(SpeechRecognitionServiceTest, RealtimeResultsReviseThePartialLineAndAFinalResultClosesIt) {
  channels_.availability = engine::MethodResponse::success(true);
  SpeechRecognitionService service(installedAudioRecorderFactory(), &channels_);
  std::vector<std::vector<TranscriptSegment>> published;
  platform::Subscription listening = service.segmentsStream().listen(
      [&published](const std::vector<TranscriptSegment>& segments) { published.push_back(segments); });

  runUntilComplete(service.beginExternalStreamingSession(false));
  service.pushPcm(PcmChunk{1, 2, 3, 4});
  test::runPendingEvents();
  channels_.sendEvent({{"type", "transcript"}, {"text", "A"}, {"speaker", "Speaker 1"}, {"startTime", 0}});
  // Without a speaker the event falls back to "Speaker 1", and without isPartial it counts as
  // partial.
  channels_.sendEvent({{"type", "transcript"}, {"text", "B"}, {"startTime", 0.5}});
  // Although marked final, an event with empty text is dropped and does not close the open line.
  // If it did, B would stay as a segment of its own and C would follow it.
  channels_.sendEvent({{"type", "transcript"}, {"text", ""}, {"isPartial", false}});
  channels_.sendEvent({{"type", "transcript"}, {"text", "C"}, {"speaker", "Speaker 2"}, {"isPartial", false}});
  channels_.sendEvent({{"type", "level"}, {"value", 3}});
  channels_.sendEvent({{"type", "transcript"}, {"text", "D"}, {"startTime", 2}, {"isPartial", true}});
  const ExternalSessionResult result = runUntilComplete(service.endExternalStreamingSession());

  const std::vector<TranscriptSegment> expected{{"C", "Speaker 2", 0.0, false}, {"D", "Speaker 1", 2.0, true}};
  EXPECT_EQ(result.segments, expected);
  // The four lists are [A], [B], [C] and [C, D]. The size is asserted first because published[1]
  // and back() are read next.
  ASSERT_EQ(published.size(), 4U) << "the empty text and the other event publish nothing";
  EXPECT_EQ(published[1], (std::vector<TranscriptSegment>{{"B", "Speaker 1", 0.5, true}}));
  EXPECT_EQ(published.back(), expected);
  EXPECT_EQ(channels_.calls, (std::vector<std::string>{"isAvailable", "start", "pushPcm", "stop"}));
  EXPECT_FALSE(channels_.handlesEvents()) << "the session's end stops listening";
  EXPECT_EQ(
      test::matchingLogRecords({.level = "info", .startsWith = "[Speech] External streaming session started via Apple"})
          .size(),
      1U);

  // Continuing keeps the lines; a new session starts empty.
  runUntilComplete(service.beginExternalStreamingSession(true));
  // No event arrives in this session, so the two lines can only be those kept from the session
  // before.
  EXPECT_EQ(runUntilComplete(service.endExternalStreamingSession()).segments, expected);
  runUntilComplete(service.beginExternalStreamingSession(false));
  EXPECT_TRUE(runUntilComplete(service.endExternalStreamingSession()).segments.empty());
  // Three sessions have run by now, so the service must reuse its first availability answer and
  // not ask the channel again at every start.
  EXPECT_EQ(std::count(channels_.calls.begin(), channels_.calls.end(), "isAvailable"), 1) << "asked once";
}

// Separates a recogniser that is unavailable from an answer that makes no sense. False, null and a
// native error all end in notReady; a value of the wrong type ends in error and fills lastError.
TEST_F(SpeechRecognitionServiceTest, ANativeFailureMeansNotReadyAndAnUnreadableAnswerAnError) {
  struct Case {
    const char* label;
    engine::MethodResponse answer;
    ModelStatus status;
    // Null means the case must log nothing at all.
    const char* warning;
  };
  const std::vector<Case> cases{
      {"no", engine::MethodResponse::success(false), ModelStatus::notReady, nullptr},
      {"null", engine::MethodResponse::success(nullptr), ModelStatus::notReady, nullptr},
      {"native failure", engine::MethodResponse::error("denied", "Speech recognition is off"), ModelStatus::notReady,
       "[AppleSpeech] isAvailable failed: Speech recognition is off"},
      {"no boolean", engine::MethodResponse::success("yes"), ModelStatus::error,
       "[Speech] Realtime availability check failed: The realtime recogniser's availability is no boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    channels_.availability = c.answer;
    // Each case gets a new service, because one service keeps its state and, as the realtime test
    // expects, asks for availability once. Sharing it could carry one case's answer into the next.
    SpeechRecognitionService service(installedAudioRecorderFactory(), &channels_);
    std::vector<ModelStatus> published;
    platform::Subscription listening =
        service.modelStatusStream().listen([&published](const ModelStatus& status) { published.push_back(status); });
    const std::size_t first = AppLoggingService::instance().bufferedRecords().size();
    runUntilComplete(service.checkModelStatus());
    test::runPendingEvents();
    EXPECT_EQ(published, (std::vector<ModelStatus>{ModelStatus::initializing, c.status}));
    // The null check has to come before the concatenation, since appending a null char pointer to
    // a std::string is undefined behaviour.
    EXPECT_EQ(test::logLines(first),
              c.warning ? std::vector<std::string>{std::string("warn ") + c.warning} : std::vector<std::string>{});
    EXPECT_EQ(service.lastError().empty(), c.status != ModelStatus::error);
  }
}

// Defaults apply field by field: a missing or mistyped field falls back alone and does not reject
// the event. The event as a whole is refused, with nullopt, when its type is not a transcript or
// when the JSON is no object.
TEST_F(SpeechRecognitionServiceTest, TranscriptEventsTakeTheirDefaults) {
  const auto segment = [](const char* event) { return AppleSpeechBackend::segmentOfEvent(Json::parse(event)); };
  EXPECT_EQ(segment(R"({"type":"transcript"})"), (TranscriptSegment{"", "Speaker 1", 0.0, true}));
  EXPECT_EQ(segment(R"({"type":"transcript","text":"hi","speaker":"Speaker 3","startTime":4,"isPartial":false})"),
            (TranscriptSegment{"hi", "Speaker 3", 4.0, false}));
  // The string "4" is not converted to a number, so startTime becomes 0.0, just as the number 5
  // does not become text.
  EXPECT_EQ(segment(R"({"type":"transcript","text":5,"speaker":null,"startTime":"4"})"),
            (TranscriptSegment{"", "Speaker 1", 0.0, true}));
  EXPECT_EQ(segment(R"({"type":"error","message":"gone"})"), std::nullopt);
  EXPECT_EQ(segment(R"(["transcript"])"), std::nullopt);
}

// The two holds lie on either side of the quarter-second limit: 3200 samples are 0.2 s and are
// discarded, 4800 are 0.3 s and are posted. The reply is registered before both, so the missing
// first request is the service's own decision.
TEST_F(SpeechRecognitionServiceTest, AHoldOfAFifthOfASecondSendsNothingAndOneOfThreeTenthsSendsOneForm) {
  backend_.respond("POST", kTranscriptions, 200, R"({"text":"  hi "})");
  auto service = makeService();

  EXPECT_TRUE(hold(*service, 3200).empty());
  EXPECT_TRUE(backend_.requests().empty()) << "3200 samples are a quarter of a second or less";

  const std::vector<TranscriptSegment> segments = hold(*service, 4800);
  EXPECT_EQ(segments, (std::vector<TranscriptSegment>{{"hi", "Speaker 1", 0.0, false}}));
  ASSERT_EQ(backend_.requests().size(), 1U);
  const test::RecordedRequest& request = backend_.requests().front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, kTranscriptions);
  EXPECT_EQ(request.headers.get("Authorization"), "Bearer token-of-user-7");
  EXPECT_EQ(request.headers.get("X-Tessarel-User-UID"), "user-7");
  EXPECT_EQ(request.headers.get("X-Tessarel-Task-Type"), "AUDIO_TRANSCRIPTION");
  const std::optional<std::vector<test::FormPart>> parts = test::multipartFormParts(request);
  ASSERT_TRUE(parts);
  // Asserted before the parts are indexed below. Positions matter as well: the three text fields
  // must come in this order, with the file as the fourth part.
  ASSERT_EQ(parts->size(), 4U);
  const std::vector<std::pair<std::string, std::string>> fields{
      {(*parts)[0].name, (*parts)[0].body}, {(*parts)[1].name, (*parts)[1].body}, {(*parts)[2].name, (*parts)[2].body}};
  EXPECT_EQ(fields,
            (std::vector<std::pair<std::string, std::string>>{
                {"model", "audio_transcription_scope"}, {"response_format", "verbose_json"}, {"language", "en"}}));
  const test::FormPart& file = (*parts)[3];
  EXPECT_EQ(file.name, "file");
  EXPECT_EQ(file.fileName, "segment.wav");
  EXPECT_EQ(file.contentType, "application/octet-stream");
  // A 44-byte WAV header and two bytes for each 16-bit sample: 44 + 9600 = 9644 bytes. A lost or
  // doubled chunk of audio would change the size.
  EXPECT_EQ(file.body.size(), 44U + 2 * 4800);
  EXPECT_EQ(file.body.substr(0, 4), "RIFF");
  // Two starts and two stops, so the discarded hold opened and closed the microphone as well.
  EXPECT_EQ(counts_->starts, 2);
  EXPECT_EQ(counts_->stops, 2);
}

// Status 204 has an empty body, which would fail as JSON. Expecting no error record shows that it
// has to be handled before any parsing is attempted.
TEST_F(SpeechRecognitionServiceTest, EverySuccessStatusGivesItsTextAndOneWithoutContentGivesNoneUnlogged) {
  auto service = makeService();
  for (const unsigned status : {200U, 201U, 202U}) {
    backend_.respond("POST", kTranscriptions, status, R"({"text":"hi"})");
    EXPECT_EQ(hold(*service, 8000), (std::vector<TranscriptSegment>{{"hi", "Speaker 1", 0.0, false}})) << status;
  }
  backend_.respond("POST", kTranscriptions, 204, "");
  EXPECT_TRUE(hold(*service, 8000).empty());
  EXPECT_TRUE(test::matchingLogRecords({.level = "error"}).empty());
}

// The stop completes with an empty list in every one of these cases, so the log is what tells a
// silent recording from a failed request. Missing or blank text is an ordinary outcome and logs no
// failure.
TEST_F(SpeechRecognitionServiceTest, AnAnswerWithoutTextGivesNoSegmentAndFailuresAreLoggedOnly) {
  struct Case {
    const char* label;
    test::FakeResponse reply;
    std::vector<std::string> logged;
  };
  const std::vector<Case> cases{
      {"no text", {.status = 200, .body = R"({"language":"en"})"}, {}},
      {"blank text", {.status = 200, .body = R"({"text":"   "})"}, {}},
      {"server error",
       {.status = 500, .body = "transcriber down"},
       {"error [TranscriptionApi] Error HTTP 500 (16 bytes)"}},
      {"no JSON", {.status = 200, .body = "<html>"}, {"error [TranscriptionApi] Request failed: "}},
      {"mistyped text", {.status = 200, .body = R"({"text":7})"}, {"error [TranscriptionApi] Request failed: "}},
  };
  auto service = makeService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    backend_.respond("POST", kTranscriptions, c.reply.status, c.reply.body);
    const std::size_t first = AppLoggingService::instance().bufferedRecords().size();
    EXPECT_TRUE(hold(*service, 8000).empty());
    std::vector<std::string> lines = test::logLines(first);
    // Info lines come from ordinary starting and stopping, so they are removed before counting.
    // The assertion on equal sizes then keeps logged[i] within range in the loop.
    std::erase_if(lines, [](const std::string& line) { return line.starts_with("info "); });
    ASSERT_EQ(lines.size(), c.logged.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(c.logged[i])) << lines[i];
  }
}

// Steps to just short of the limit and then onto it: 29.9 s leaves the stop pending, and 0.1 s
// more completes it with no segments and one logged error. It cannot use hold(), which would wait
// for the stop to finish.
TEST_F(SpeechRecognitionServiceTest, TheAnswersHeadIsAwaitedThirtySeconds) {
  test::FakeHold held;
  backend_.on("POST", kTranscriptions, [held](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = R"({"text":"late"})", .hold = held};
  });
  auto service = makeService();
  test::writeWavFile(8000);
  runUntilComplete(service->startListening());
  clock_.advance(600ms);
  platform::Future<std::vector<TranscriptSegment>> stopping = service->stopListening();
  // The request has to be held by the backend before the clock moves. Advancing sooner would use
  // up the thirty seconds before the wait for the answer had begun.
  ASSERT_TRUE(test::runLoopUntil([&held] { return held.held() == 1; }));
  clock_.advance(29'900ms);
  test::runPendingEvents();
  EXPECT_FALSE(stopping.isReady());
  clock_.advance(100ms);
  EXPECT_TRUE(runUntilComplete(stopping).empty());
  EXPECT_EQ(test::matchingLogRecords({.level = "error", .startsWith = "[TranscriptionApi] Request failed: "}).size(),
            1U);
  // Lets the held reply go, so the backend is not left with an unanswered request when the fixture
  // is destroyed.
  held.release();
}

// A missing id and one made of blanks are treated alike. Unlike the HTTP failures above, which end
// in an empty list and a log line, this one reaches the caller as an exception from the stop, and
// the start before it still succeeds.
TEST_F(SpeechRecognitionServiceTest, WithoutAUserIdNothingIsSentAndTheStopFails) {
  for (const std::optional<std::string>& user : {std::optional<std::string>(), std::optional<std::string>("  ")}) {
    auto service = makeService(user);
    test::writeWavFile(8000);
    runUntilComplete(service->startListening());
    clock_.advance(600ms);
    try {
      (void)runUntilComplete(service->stopListening());
      ADD_FAILURE() << "the stop succeeded";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "User UID is required for audio transcription usage attribution");
    }
  }
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(SpeechRecognitionServiceTest, ASecondStartIsIgnoredAndAStopWithoutListeningTouchesNoRecorder) {
  auto service = makeService();
  EXPECT_TRUE(runUntilComplete(service->stopListening()).empty());
  // One sum covers all three counters: had the stop even asked for permission, it would no longer
  // be zero.
  EXPECT_EQ(counts_->permissions + counts_->starts + counts_->stops, 0);

  // 1600 samples are a tenth of a second, under the limit for sending, so this test needs no reply
  // from the backend.
  test::writeWavFile(1600);
  runUntilComplete(service->startListening());
  runUntilComplete(service->startListening());
  EXPECT_EQ(counts_->starts, 1);
  EXPECT_EQ(test::matchingLogRecords(
                {.level = "warn", .startsWith = "[Speech] Already listening/starting, ignoring startListening()"})
                .size(),
            1U);
  (void)runUntilComplete(service->stopListening());
  EXPECT_EQ(counts_->stops, 1);
}

// The refusal reaches the caller as an exception, is logged once as an error and is published as a
// single false. Listeners must not see true for a microphone that never opened.
TEST_F(SpeechRecognitionServiceTest, WithoutAPlatformRecorderTheMicrophoneIsRefused) {
  SpeechRecognitionService service(installedAudioRecorderFactory(), nullptr);
  std::vector<bool> listening;
  platform::Subscription changes =
      service.listeningStream().listen([&listening](const bool& value) { listening.push_back(value); });
  try {
    runUntilComplete(service.startListening());
    ADD_FAILURE() << "the microphone was opened";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Microphone permission not granted");
  }
  test::runPendingEvents();
  EXPECT_EQ(listening, std::vector<bool>{false});
  EXPECT_EQ(test::matchingLogRecords({.level = "error",
                                      .startsWith = "[Speech] startListening failed: ",
                                      .holds = {"Microphone permission not granted"}})
                .size(),
            1U);
  // A failed start leaves the service free to start again.
  EXPECT_THROW(runUntilComplete(service.startListening()), std::runtime_error);
}

// Answers every call with success and keeps the recorder channel's calls.
class RecordingCallsTransport final : public platform::ChannelTransport {
 public:
  void send(const std::string& channel, Bytes message, Reply reply) override {
    // The decoded call is dereferenced unchecked, so messages on the recorder channel must be
    // valid method calls. Messages on other channels are answered but not kept.
    if (channel == "tessarel/audio_recorder") calls.push_back(*engine::JsonMethodCodec::decodeCall(message));
    // Replies from within send(), so the caller's future can complete without a platform thread or
    // a later event.
    reply(engine::JsonMethodCodec::encodeResponse(engine::MethodResponse::success()));
  }
  void setHandler(const std::string&, Handler) override {}

  std::vector<engine::MethodCall> calls;
};

TEST(SpeechCapture, TheMicrophoneIsStartedInTheOneCaptureConfiguration) {
  RecordingCallsTransport transport;
  platform::AudioRecorderClient client(transport);
  // Transport, client and recorder are declared in the order they build on one another, so
  // destruction in reverse removes the recorder first.
  ChannelAudioRecorder recorder(client);
  (void)runUntilComplete(recorder.startStream(kSpeechCaptureConfig));
  // Counted before stop() is called, so calls made by stopping cannot affect the number.
  ASSERT_EQ(transport.calls.size(), 1u);
  EXPECT_EQ(transport.calls[0].method, "start");
  // Compares the whole JSON object, so an added, missing or changed setting fails the test while
  // the order of the keys does not matter.
  EXPECT_EQ(transport.calls[0].arguments, nlohmann::json::parse(R"({"sampleRate":16000,"numChannels":1,
      "autoGain":false,"echoCancel":false,"noiseSuppress":false})"));
  runUntilComplete(recorder.stop());
}

}  // namespace
}  // namespace tessarel

/*
 * Runs the audio upload flow from picking a file, through storing it, to asking the backend for a
 * summary, and checks the states it passes through. A fake transport plays the file selection
 * plugin and can hold its answer back, so a test can act while the picker is open. The fixture
 * installs a selector built on that transport and listens to the provider, recording each status
 * it is told of. What was sent is read from the fake backend's recorded requests, and what was
 * stored from the fake object store.
 */
#include "app/services/records/audio_upload_notifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test {
namespace {

// The file selection plugin's side: each "openFile" answers the chosen path, none (a cancel), or waits until the
// test answers it.
class AudioPickTransport final : public platform::ChannelTransport {
 public:
  // The answer is built at once from the file chosen at this moment, even when it is held, so
  // changing chosen later does not alter a pending one. A call other than openFile is answered as
  // not implemented.
  void send(const std::string&, Bytes message, Reply reply) override {
    const auto call = engine::JsonMethodCodec::decodeCall(message);
    ++opened;
    if (call) arguments = call->arguments;
    // A JSON null stands for a cancelled picker, which is a success without a path and not an
    // error.
    const nlohmann::json path = chosen ? nlohmann::json(*chosen) : nlohmann::json();
    auto answer = engine::JsonMethodCodec::encodeResponse(call && call->method == "openFile"
                                                              ? engine::MethodResponse::success(path)
                                                              : engine::MethodResponse::notImplemented());
    if (hold) {
      // Reply and answer are copied into the closure, because this call returns before the test
      // runs it.
      held.push_back([reply, answer] { reply(answer); });
      return;
    }
    reply(answer);
  }
  void setHandler(const std::string&, Handler) override {}

  std::optional<std::string> chosen;
  bool hold = false;
  int opened = 0;
  nlohmann::json arguments;
  std::vector<std::function<void()>> held;
};

class AudioUploadNotifierTest : public UploadTest {
 protected:
  AudioUploadNotifierTest() {
    // The installed selector is a plain pointer to a member of this fixture, so the destructor has
    // to clear it before selector_ goes away.
    InstalledFileSelector::install(&selector_);
    backend_.respond("POST", "/go-api/records/summarize", 201, R"({"assessment_file_uid":"file-9"})");
    // Holding this subscription also keeps the provider alive; the last test drops it to have the
    // provider disposed. The starting state is not reported, so the recorded list begins with the
    // first change.
    watching_ = container_.listen(audioUploadProvider, [this](const AudioUploadState*, const AudioUploadState& next) {
      states_.push_back(next.status);
    });
  }
  ~AudioUploadNotifierTest() override { InstalledFileSelector::install(nullptr); }

  AudioUploadNotifier& notifier() { return container_.notifier(audioUploadProvider); }
  const AudioUploadState& state() { return container_.read(audioUploadProvider); }
  void choose(const std::string& name, const std::string& contents = "audio bytes") {
    transport_.chosen = *fileWith(name, contents).path();
  }
  // Looks at PUT requests below the files/ prefix, so the POST to the backend is not counted as a
  // stored file.
  [[nodiscard]] std::vector<std::string> storedKeys() const {
    std::vector<std::string> keys;
    for (const RecordedRequest& request : backend_.requests()) {
      if (request.method == "PUT" && request.path.starts_with(objectPath("files/"))) keys.push_back(request.path);
    }
    return keys;
  }

  AudioPickTransport transport_;
  // Built on transport_, which therefore has to be declared before it.
  platform::FileSelectorClient selector_{transport_};
  platform::ProviderSubscription watching_;
  std::vector<AudioUploadStatus> states_;
};

TEST_F(AudioUploadNotifierTest, APickedFileIsStoredUnderTheUsersRecordsAndTheBackendAskedToSummarizeIt) {
  choose("Interview.MP3", "the interview");
  runUntilComplete(notifier().pickAndUpload());
  EXPECT_EQ(state(), (AudioUploadState{.status = AudioUploadStatus::done, .assessmentFileUid = "file-9"}));
  EXPECT_EQ(states_, (std::vector<AudioUploadStatus>{AudioUploadStatus::picking, AudioUploadStatus::uploading,
                                                     AudioUploadStatus::done}));
  const std::vector<std::string> keys = storedKeys();
  ASSERT_EQ(keys.size(), 1u);
  // Strips the part of the path that belongs to the object store address, leaving the bare key
  // that the backend is also sent.
  const std::string key = keys.front().substr(objectPath("").size());
  EXPECT_TRUE(key.starts_with("files/user-1/records/")) << key;
  EXPECT_TRUE(key.ends_with(".mp3")) << key;
  // Between the folder and the extension are 36 characters, and the 4 are ".mp3". The picked name,
  // Interview, does not appear in the key, and its extension has been lowercased.
  EXPECT_EQ(key.size(), std::string("files/user-1/records/").size() + 36 + 4);
  EXPECT_EQ(store_.object(Config::bucket(), key)->body, "the interview");

  const std::vector<RecordedRequest> posts = requestsTo("POST", "/go-api/records/summarize");
  ASSERT_EQ(posts.size(), 1u);
  // Compares parsed JSON, so the order of the keys in the body does not matter, but an extra or
  // missing key does.
  EXPECT_EQ(
      Json::parse(posts.front().body),
      (Json{{"s3_bucket", Config::bucket()}, {"s3_key_audio", key}, {"user_uid", "user-1"}, {"name", "Interview.MP3"}}))
      << "the record is named as the file was";
  EXPECT_TRUE(posts.front().headers.get("Authorization").value_or("").starts_with("Bearer "));
  EXPECT_EQ(posts.front().headers.get("Content-Type"), "application/json");
  EXPECT_TRUE(logged("[AudioUpload] Uploading to S3: " + key));
  EXPECT_TRUE(logged("[AudioUpload] Done \u2014 assessmentFileUid=file-9"));

  std::vector<std::string> offered;
  // Gathers the extensions over the groups offered to the picker, which must match the notifier's
  // own list in content and order.
  for (const auto& group : transport_.arguments.value("acceptedTypeGroups", nlohmann::json::array())) {
    for (const auto& extension : group["extensions"]) offered.push_back(extension.get<std::string>());
  }
  EXPECT_EQ(offered, AudioUploadNotifier::audioExtensions());
  EXPECT_EQ(AudioUploadNotifier::audioExtensions().size(), 17u);
}

TEST_F(AudioUploadNotifierTest, TheOutcomesOfTheFlowAreItsStates) {
  struct Case {
    std::string label;
    std::optional<std::string> file;  // the name picked; none cancels
    FakeResponse reply;
    AudioUploadState state;
    // Serves for both counts below: a stored file leads to one summarize request, and a flow that
    // stops earlier makes neither. The 500 case has 1, since the file is already stored when the
    // backend fails.
    std::size_t uploads;
  };
  // With no extension to name, the message quotes the whole file name.
  const std::string rejected =
      "notes is not a supported file type. Supported: " + std::string(AudioUploadNotifier::kAudioSummary) + ".";
  const std::vector<Case> cases{
      {"a cancel goes back to idle", std::nullopt, {}, {}, 0},
      {"a name without an extension is rejected", "notes", {}, {AudioUploadStatus::error, rejected, {}}, 0},
      {"an answer without a file id is done with none",
       "a.wav",
       {.status = 200, .body = "{}"},
       {AudioUploadStatus::done, {}, {}},
       1},
      {"a 202 is done too", "a.ogg", {.status = 202, .body = "queued"}, {AudioUploadStatus::done, {}, {}}, 1},
      {"a 500 is a failure, not done",
       "a.m4a",
       {.status = 500, .body = "boom"},
       {AudioUploadStatus::error, "Summarize API returned 500", {}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    backend_.clearRequests();
    // Puts the notifier back to its starting state, so the outcome of one case cannot pass for
    // that of the next.
    notifier().reset();
    transport_.chosen.reset();
    if (c.file) choose(*c.file);
    // Replaces the answer of the case before. It is not reached in the first two cases, whose
    // reply is left at its default.
    backend_.on("POST", "/go-api/records/summarize", [reply = c.reply](const FakeRequest&) { return reply; });
    runUntilComplete(notifier().pickAndUpload());
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(storedKeys().size(), c.uploads);
    EXPECT_EQ(requestsTo("POST", "/go-api/records/summarize").size(), c.uploads);
  }
}

TEST_F(AudioUploadNotifierTest, AnUnreadableFileOrNoUserEndsInAnErrorBeforeAnythingIsSent) {
  // The path lies in the sandbox but no file was made there, so the picker succeeds and the
  // reading fails.
  transport_.chosen = (sandboxDir() / "gone.wav").string();
  runUntilComplete(notifier().pickAndUpload());
  EXPECT_EQ(state(), (AudioUploadState{AudioUploadStatus::error, "Could not read the selected file", {}}));
  // The log names the file without its folder; the reason after the colon is left open.
  EXPECT_EQ(loggedMessages().back().rfind("Could not read picked audio file gone.wav: ", 0), 0u);

  // A readable file this time, so the missing user is what stops the flow.
  choose("a.flac");
  container_.notifier(fakeAuthControllerProvider).signOut();
  runUntilComplete(notifier().pickAndUpload());
  EXPECT_EQ(state(), (AudioUploadState{AudioUploadStatus::error, "User not authenticated", {}}));
  EXPECT_TRUE(storedKeys().empty());
  EXPECT_TRUE(requestsTo("POST", "/go-api/records/summarize").empty());
}

TEST_F(AudioUploadNotifierTest, ASecondCallDuringAFlowDoesNothing) {
  choose("a.mp3");
  transport_.hold = true;
  platform::Future<void> first = notifier().pickAndUpload();
  platform::Future<void> second = notifier().pickAndUpload();
  // The second call is complete at once, without waiting for the first, and the single opened
  // picker below shows that it did not ask again.
  EXPECT_TRUE(second.isReady());
  runLoopUntil([this] { return !transport_.held.empty(); });
  EXPECT_EQ(transport_.opened, 1);
  // Answers the held picker call, which lets the first flow go on to store its file.
  transport_.held.front()();
  runUntilComplete(first);
  EXPECT_EQ(state().status, AudioUploadStatus::done);
  EXPECT_EQ(storedKeys().size(), 1u);
}

TEST_F(AudioUploadNotifierTest, DisposedWhileThePickerIsOpenTheFlowStopsWithoutSendingAnything) {
  choose("a.mp3");
  transport_.hold = true;
  platform::Future<void> flow = notifier().pickAndUpload();
  runLoopUntil([this] { return !transport_.held.empty(); });
  // Dropping the last listener lets the provider be disposed, and the next line waits until it is
  // gone. Only then is the picker answered, so the flow resumes with its notifier already
  // disposed.
  watching_ = {};
  runLoopUntil([this] { return !container_.exists(audioUploadProvider); });
  transport_.held.front()();
  // The flow still has to complete after disposal; a future left pending would keep its waiter
  // hanging.
  runLoopUntil([&flow] { return flow.isReady(); });
  // Runs the default GLib main context until nothing is pending, so that a request queued late
  // would show up in the checks below.
  runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_TRUE(storedKeys().empty());
  EXPECT_TRUE(requestsTo("POST", "/go-api/records/summarize").empty());
}

}  // namespace
}  // namespace tessarel::test

/*
 * Answers the recording routes of the development backend from seeded data and plays a record's
 * processing over time. serve() builds one shared state that the route handlers hold, starts a
 * timed coroutine for each seeded record still marked as processing, and registers the routes. An
 * accepted summarize request creates a queued record and spawns another coroutine to move it on;
 * the transcript, summary and mindmap it will write are worked out before the answer goes out. The
 * coroutines reach the store by plain pointer and look the record up again after each wait.
 */
#include "tools/dev_backend/records_replies.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "tests/support/multipart_form_parts.h"

namespace tessarel::devbackend {
namespace {

constexpr const char* kRecordRepliesCollection = "userRecords";

const std::vector<std::string>& recordRepliesSentences() {
  static const std::vector<std::string> said{
      "Check the flashing around the north chimney.",
      "Ridge capping is cracked along the whole length.",
      "Add two lengths of downpipe to the quote.",
      "The ceiling in bedroom two is stained but dry.",
  };
  return said;
}

// The caller must have checked that `at` + `width` lies within `bytes`. The cast to unsigned char
// keeps bytes of 0x80 and above from being sign-extended into the higher bits. Bytes 00 00 03 E8
// give 1000.
std::uint64_t recordRepliesBigEndian(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Walks from the last byte to the first, since the last is the most significant: 44 AC 00 00 gives
// 44100. The same bounds rule holds.
std::uint64_t recordRepliesLittleEndian(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i > 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i - 1]);
  return value;
}

// The length of stored audio in seconds, as the real service measures what it transcribes: a WAV's data over its
// byte rate, an MP4's movie header duration over its time scale; 0 for anything else.
double recordRepliesAudioSeconds(const std::string& audio) {
  if (audio.size() >= 44 && audio.compare(0, 4, "RIFF") == 0 && audio.compare(8, 4, "WAVE") == 0) {
    std::uint64_t byteRate = 0;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE"; the condition keeps each chunk's
    // 4-byte id and 4-byte size readable.
    for (std::size_t at = 12; at + 8 <= audio.size();) {
      const std::string id = audio.substr(at, 4);
      const std::uint64_t size = recordRepliesLittleEndian(audio, at + 4, 4);
      // The byte rate sits 8 bytes into the chunk's body, hence 16 past its start. It must be
      // known before "data" is met, as that chunk ends the walk; otherwise the length is 0.
      if (id == "fmt " && at + 20 <= audio.size()) byteRate = recordRepliesLittleEndian(audio, at + 16, 4);
      if (id == "data") {
        // A declared size beyond the end of the file is cut to the bytes present. 64000 bytes at
        // 32000 a second give 2 seconds.
        const std::uint64_t held = std::min<std::uint64_t>(size, audio.size() - at - 8);
        return byteRate > 0 ? static_cast<double>(held) / static_cast<double>(byteRate) : 0;
      }
      // RIFF pads odd-sized chunks to an even length: a 5-byte body moves on by 8 + 5 + 1 = 14.
      at += 8 + size + (size & 1);
    }
    return 0;
  }
  // The box is found by searching for its name, not by walking the box tree. The 32 bytes required
  // after the name reach to the end of the duration in the longer, 64-bit layout.
  const std::size_t header = audio.find("mvhd");
  if (header == std::string::npos || header + 4 + 32 > audio.size()) return 0;
  const std::size_t fields = header + 4;
  // Version 1 stores the creation time, modification time and duration in 8 bytes each, version 0
  // in 4. After 4 bytes of version and flags, the time scale is therefore 20 or 12 bytes into the
  // fields, with the duration right behind it. A scale of 1000 and a duration of 12500 give 12.5
  // seconds.
  const bool wide = audio[fields] == 1;
  const std::size_t scaleAt = fields + 4 + (wide ? 16 : 8);
  if (scaleAt + 4 + (wide ? 8 : 4) > audio.size()) return 0;
  const std::uint64_t scale = recordRepliesBigEndian(audio, scaleAt, 4);
  const std::uint64_t duration = recordRepliesBigEndian(audio, scaleAt + 4, wide ? 8 : 4);
  return scale > 0 ? static_cast<double>(duration) / static_cast<double>(scale) : 0;
}

test::FakeResponse recordRepliesRefusal(unsigned status, const std::string& error) {
  return test::FakeResponse{.status = status, .body = Json{{"error", error}}.dump()};
}

// What the handlers share; it goes with the routes, and the records still processing stop with it.
struct RecordRepliesShared {
  RecordRepliesShared(SeedStore& s, const test::FakeObjectStore& o, SeedRoutes::Authorizer a,
                      std::shared_ptr<SummarizeOutcomes> given)
      : store(s), objects(o), signedIn(std::move(a)), outcomes(std::move(given)) {}

  SeedStore& store;
  const test::FakeObjectStore& objects;
  SeedRoutes::Authorizer signedIn;
  std::shared_ptr<SummarizeOutcomes> outcomes;
  // Counts the transcriptions answered so far and so picks the next sentence; refused requests
  // leave it alone.
  std::size_t heard = 0;
  platform::CancellationScope scope;
};

test::FakeResponse recordRepliesTranscribe(RecordRepliesShared& replies, const test::FakeRequest& request) {
  if (!replies.signedIn(request)) return recordRepliesRefusal(401, "Unauthorized");
  const std::string user = request.headers.get("X-Tessarel-User-UID").value_or("");
  if (user.empty() || replies.store.find("users", user) == nullptr) {
    return recordRepliesRefusal(400, "X-Tessarel-User-UID must name the signed-in user");
  }
  if (request.headers.get("X-Tessarel-Task-Type") != "AUDIO_TRANSCRIPTION") {
    return recordRepliesRefusal(400, "X-Tessarel-Task-Type must be AUDIO_TRANSCRIPTION");
  }
  const std::optional<std::vector<test::FormPart>> parts = test::multipartFormParts(request);
  const std::vector<std::pair<std::string, std::string>> fields{
      {"model", "audio_transcription_scope"}, {"response_format", "verbose_json"}, {"language", "en"}};
  // The count is settled before the parts are indexed, so the loop and back() stay within the
  // list. Fields are compared by position, which makes their order part of the check.
  if (!parts || parts->size() != fields.size() + 1)
    return recordRepliesRefusal(400, "Expected three fields and one file");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if ((*parts)[i].name != fields[i].first || (*parts)[i].body != fields[i].second || !(*parts)[i].fileName.empty()) {
      return recordRepliesRefusal(400, "Expected the field \"" + fields[i].first + "\" as " + fields[i].second);
    }
  }
  const test::FormPart& file = parts->back();
  if (file.name != "file" || file.fileName != "segment.wav" || file.contentType != "application/octet-stream" ||
      file.body.size() < 44 || file.body.compare(0, 4, "RIFF") != 0 || file.body.compare(8, 4, "WAVE") != 0) {
    return recordRepliesRefusal(400, "Expected the WAV file \"segment.wav\"");
  }
  // Sentences come in turn and wrap around: with four of them, the fifth accepted clip gets the
  // first again.
  const std::string& sentence = recordRepliesSentences()[replies.heard++ % recordRepliesSentences().size()];
  return test::FakeResponse{.status = 200, .body = Json{{"text", "  " + sentence + "  "}}.dump()};
}

// The records form of the transcript the client sent, or one line when it sent none.
Json recordRepliesDiarized(const std::optional<Json>& sent, double durationSec) {
  Json segments = Json::array();
  const Json* lines = sent ? readArray(*sent, "segments") : nullptr;
  if (lines) {
    for (std::size_t i = 0; i < lines->size(); ++i) {
      const Json& line = (*lines)[i];
      if (!line.is_object()) continue;
      const double start = readDouble(line, "start").value_or(0);
      // A line ends where the next one begins, or 4 seconds after its own start when it is the
      // last or the next has no readable start. Starts of 0 and 6 give 0 to 6 and 6 to 10.
      const Json* next = i + 1 < lines->size() ? &(*lines)[i + 1] : nullptr;
      const double end = next && next->is_object() ? readDouble(*next, "start").value_or(start + 4) : start + 4;
      segments.push_back(Json{{"speaker", readTruncatedInt(line, "speaker").value_or(1)},
                              {"start", start},
                              {"end", end},
                              {"text", readString(line, "text").value_or("")}});
    }
  }
  // Reached when no transcript came, when it had no segments, or when none of them was an object.
  // The result therefore has at least one segment for the summary and mindmap to list.
  if (segments.empty()) {
    segments.push_back(
        Json{{"speaker", 1}, {"start", 0.0}, {"end", durationSec}, {"text", "Voice note recorded on site."}});
  }
  return Json{{"segments", segments}};
}

// Needs the shape recordRepliesDiarized builds, where every segment has a string "text"; nothing
// is checked here.
std::string recordRepliesSummary(const Json& transcript) {
  std::string summary = "## Voice Recording\n\n";
  for (const Json& line : transcript["segments"]) summary += "- " + line["text"].get<std::string>() + "\n";
  return summary;
}

std::string recordRepliesMindmap(const Json& transcript) {
  std::string mindmap = "mindmap\n  root((Voice Recording))\n";
  for (const Json& line : transcript["segments"]) mindmap += "    " + line["text"].get<std::string>() + "\n";
  return mindmap;
}

// The id and the final fields are taken by value because the coroutine goes on after the request
// that started it is answered. The store is only pointed to and must still exist at each wake-up.
platform::Future<void> recordRepliesProcess(SeedStore* store, std::string id, Json done,
                                            platform::CancellationToken token) {
  platform::Clock& clock = platform::Clock::current();
  co_await clock.delay(RecordReplies::kQueuedFor, token);
  // The record may have been deleted during the wait, and then there is nothing to move on. The
  // second delay needs the same check again.
  if (store->find(kRecordRepliesCollection, id) == nullptr) co_return;
  (void)store->update(kRecordRepliesCollection, id, Json{{"status", "IN_PROGRESS"}});
  co_await clock.delay(RecordReplies::kProcessingFor, token);
  if (store->find(kRecordRepliesCollection, id) == nullptr) co_return;
  (void)store->update(kRecordRepliesCollection, id, done);
}

// A seeded record that is still processing: its "set" fields after "afterSeconds", by the Clock.
platform::Future<void> recordRepliesFinishSeeded(SeedStore* store, std::string id, std::chrono::milliseconds after,
                                                 Json done, platform::CancellationToken token) {
  co_await platform::Clock::current().delay(after, token);
  if (store->find(kRecordRepliesCollection, id) == nullptr) co_return;
  // Writing null over the marker together with the final fields keeps serve() from taking the
  // record as unfinished if it runs again over the same store.
  done["devCompletion"] = nullptr;
  (void)store->update(kRecordRepliesCollection, id, done);
}

test::FakeResponse recordRepliesSummarize(const std::shared_ptr<RecordRepliesShared>& replies,
                                          const test::FakeRequest& request) {
  if (!replies->signedIn(request)) return recordRepliesRefusal(401, "Unauthorized");
  const std::optional<Json> body = parseJsonOrNone(request.body);
  const std::optional<std::string> bucket = body ? readString(*body, "s3_bucket") : std::nullopt;
  const std::optional<std::string> key = body ? readString(*body, "s3_key_audio") : std::nullopt;
  if (!bucket || !key) return recordRepliesRefusal(400, "s3_bucket and s3_key_audio are required");
  const std::string prefix = "files/";
  const std::size_t records = key->find("/records/");
  // The prefix test comes first so that substr() starts within the key. In
  // "files/u1/records/a.wav" the marker is found at 8, so the id is the 2 characters from 6, "u1".
  if (!key->starts_with(prefix) || records == std::string::npos ||
      replies->store.find("users", key->substr(prefix.size(), records - prefix.size())) == nullptr) {
    return recordRepliesRefusal(400, "s3_key_audio must lie under files/<user id>/records/");
  }
  const std::optional<test::FakeStoredObject> audio = replies->objects.object(*bucket, *key);
  if (!audio) return recordRepliesRefusal(400, "No audio is stored under " + *key);
  // Asked only once the request has passed its checks, so a refused request never reaches the
  // outcomes. A status other than 202 and 500 goes on to create the record.
  const unsigned status = replies->outcomes->next();
  if (status == 202) return test::FakeResponse{.status = 202, .body = R"({"status":"queued"})"};
  if (status == 500) return recordRepliesRefusal(500, "Summarize failed");

  // The transcript arrives as JSON text inside the JSON body, so it is parsed separately; text
  // that does not parse counts as none sent.
  const std::optional<std::string> sentText = readString(*body, "transcript_json");
  const std::optional<Json> sent = sentText ? parseJsonOrNone(*sentText) : std::nullopt;
  const double durationSec = sent && readDouble(*sent, "durationSec").value_or(0) > 0
                                 ? *readDouble(*sent, "durationSec")
                                 : recordRepliesAudioSeconds(audio->body);
  // An uploaded file is named as the file was; a recording made here has no name of its own.
  const std::optional<std::string> sentName = readString(*body, "name");
  const Json transcript = recordRepliesDiarized(sent, durationSec);
  // The highest speaker number serves as the count, which fits speakers numbered from 1 without
  // gaps.
  std::int64_t speakers = 0;
  for (const Json& line : transcript["segments"]) speakers = std::max(speakers, line["speaker"].get<std::int64_t>());

  const std::string id = replies->store.freshUid(kRecordRepliesCollection);
  const bool wav = key->ends_with(".wav");
  // The record must be in the store before the coroutine is spawned, since that gives up on an id
  // it cannot find.
  replies->store.create(kRecordRepliesCollection,
                        Json{{"id", id},
                             {"name", sentName && !sentName->empty() ? *sentName : "Voice Recording"},
                             {"status", "QUEUED"},
                             {"durationSec", durationSec},
                             {"file",
                              {{"id", "s3-" + id},
                               {"bucket", *bucket},
                               {"key", *key},
                               {"contentType", wav ? "audio/wav" : "audio/mp4"},
                               {"size", audio->body.size()}}}});
  const Json done{{"status", "SUCCEEDED"},
                  {"transcriptJson", transcript.dump()},
                  {"speakerCount", speakers},
                  {"summary", recordRepliesSummary(transcript)},
                  {"mindmap", recordRepliesMindmap(transcript)}};
  platform::spawn(replies->scope, recordRepliesProcess(&replies->store, id, done, replies->scope.token()));
  return test::FakeResponse{.status = 201, .body = Json{{"assessment_file_uid", id}}.dump()};
}

}  // namespace

void RecordReplies::serve(test::FakeBackend& rest, SeedStore& store, const test::FakeObjectStore& objects,
                          SeedRoutes::Authorizer signedIn, unsigned summarizeStatus) {
  auto outcomes = std::make_shared<SummarizeOutcomes>();
  outcomes->answerWith(summarizeStatus);
  serve(rest, store, objects, std::move(signedIn), std::move(outcomes));
}

void RecordReplies::serve(test::FakeBackend& rest, SeedStore& store, const test::FakeObjectStore& objects,
                          SeedRoutes::Authorizer signedIn, std::shared_ptr<SummarizeOutcomes> outcomes) {
  auto replies = std::make_shared<RecordRepliesShared>(store, objects, std::move(signedIn), std::move(outcomes));
  std::vector<std::pair<std::string, const Json*>> processing;
  for (const Json* record : store.select(kRecordRepliesCollection, {})) {
    const Json* completion = readObject(*record, "devCompletion");
    if (completion != nullptr && readObject(*completion, "set") != nullptr) {
      processing.emplace_back(readString(*record, "id").value_or(""), completion);
    }
  }
  for (const auto& [id, completion] : processing) {
    // Seconds may be fractional: 2.5 becomes 2500 ms. A missing value means 30 seconds.
    const auto after = std::chrono::milliseconds(
        static_cast<std::int64_t>(readDouble(*completion, "afterSeconds").value_or(30) * 1000));
    platform::spawn(replies->scope, recordRepliesFinishSeeded(&replies->store, id, after,
                                                              *readObject(*completion, "set"), replies->scope.token()));
  }
  // Each handler holds a share of the state, so it lives as long as either route does.
  rest.on("POST", "/v1/audio/transcriptions",
          [replies](const test::FakeRequest& request) { return recordRepliesTranscribe(*replies, request); });
  rest.on("POST", "/go-api/records/summarize",
          [replies](const test::FakeRequest& request) { return recordRepliesSummarize(replies, request); });
}

}  // namespace tessarel::devbackend

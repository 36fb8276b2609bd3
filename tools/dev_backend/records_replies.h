#pragma once

#include <memory>

#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"
#include "tools/dev_backend/summarize_outcomes.h"

namespace tessarel::devbackend {

// The backend's side of recordings.
//
// POST "/v1/audio/transcriptions" (hold-to-talk) answers a signed-in request whose "X-Tessarel-User-UID" names a
// user, whose "X-Tessarel-Task-Type" is "AUDIO_TRANSCRIPTION" and whose form holds "model", "response_format" and
// "language" in that order, then the WAV file "segment.wav", with {"text": one of a few site-walk sentences, padded
// with spaces}; anything else gets 400 (401 without a token).
//
// POST "/go-api/records/summarize" takes {"s3_bucket", "s3_key_audio", "transcript_json"} for an object that
// `objects` holds under "files/<user id>/records/": it adds a "Voice Recording" to the user's records ("userRecords")
// as "QUEUED", makes it "IN_PROGRESS" after kQueuedFor and "SUCCEEDED", with its transcript, summary and mindmap,
// kProcessingFor later, by the Clock, and answers 201 {"assessment_file_uid"}. When `outcomes` says 202 or 500 it
// answers that status instead and keeps nothing: a 202 the queue takes as delivered, a 500 shows its retries.
//
// A seeded record with "devCompletion" {"afterSeconds", "set"} is still processing at start: its "set" fields are
// written "afterSeconds" later (by the Clock), as the backend would finish it.
struct RecordReplies {
  static constexpr std::chrono::milliseconds kQueuedFor{5000};
  static constexpr std::chrono::milliseconds kProcessingFor{25000};

  // The routes on `rest`; `store` and `objects` must outlive it.
  static void serve(test::FakeBackend& rest, SeedStore& store, const test::FakeObjectStore& objects,
                    SeedRoutes::Authorizer signedIn, std::shared_ptr<SummarizeOutcomes> outcomes);
  // Every summary answered with `summarizeStatus`.
  static void serve(test::FakeBackend& rest, SeedStore& store, const test::FakeObjectStore& objects,
                    SeedRoutes::Authorizer signedIn, unsigned summarizeStatus);
};

}  // namespace tessarel::devbackend

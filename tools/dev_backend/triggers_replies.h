#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The board triggers under "/go-api/triggers", answered from the store's "boardTriggers" records (each with its
// "scope", "owner" or "board", and a board's "assessment_uid"; a record's "id" goes out as "uid"), for signed-in
// requests only (401 otherwise).
//   GET    /go-api/triggers?scope=owner[&after=C]                       {"triggers", "next_cursor", "truncated"}: four
//   GET    /go-api/triggers?scope=board&assessment_uid=A[&category=K]   at a time in store order, the cursor the
//                                                                       index of the next; another scope is 400
//   POST   /go-api/triggers      201 {"trigger"}: a board trigger of {"assessment_uid", "category", "cadence",
//                                "prompt", "delivery_mode"}; an owner scope or no assessment is 400
//   PATCH  /go-api/triggers/<id> {"trigger"}: "pause" (an active one), "resume" (a paused one) or "update" (cadence,
//                                prompt, run_at); a managed trigger only pauses and resumes (409 otherwise)
//   DELETE /go-api/triggers/<id> {"ok": true}; a managed trigger is 409
// The id is one percent-encoded segment; an unknown one answers 404. `store` must outlive `rest`'s routes.
void serveTriggers(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend

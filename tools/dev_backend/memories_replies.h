#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The agent's memories under "/go-api/memories", answered from the store's "memories" records (each with its
// "scope"; a record's "id" goes out as "uid"), for signed-in requests only (401 otherwise). The backend keeps one
// account's memories: every user-scope record is the demo user's.
//   GET    /go-api/memories?scope=S[&assessment_uid=A]   {"memories"}: the records of scope S ("user", "company" or
//                                                        "assessment"; another is 400), of assessment A for the
//                                                        assessment scope (none without A), in store order
//   POST   /go-api/memories                               201 {"id"}: stores {"scope", "name", "content",
//                                                        "description", "assessment_uid"}; a blank name or
//                                                        content, an unknown scope or an assessment memory
//                                                        without its assessment is 400
//   GET    /go-api/memories/<uid>                         the memory
//   PUT    /go-api/memories/<uid>                         {"ok": true}: sets "name" and "content" (blank: 400)
//   DELETE /go-api/memories/<uid>                         {"ok": true}
// The uid is one percent-encoded segment; an unknown one answers 404. `store` must outlive `rest`'s routes.
void serveMemories(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend

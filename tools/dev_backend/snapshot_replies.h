#pragma once

#include <string>

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// Saved copies of the store's assessments. A snapshot is an "assessments" record with "snapshotOf" {"id": source}
// (the assessment lists leave such records out) whose photos and line items are copies of the source's under the
// snapshot. The seed gives asm-1001 three and asm-1006 twelve (those without line items: its estate is too large to
// copy twelve times). Signed-in requests only (401 otherwise):
//   GET    /go-api/assessments/<a>/snapshots?first=N&offset=M   {"snapshots" (newest first), "totalCount"}
//   POST   /go-api/assessments/<a>/snapshot                     {"data": {"snapshotUID"}}: the record and its line
//          items and photos copied under a new id
//   POST   /go-api/assessments/<a>/restore/<s>                  {"data": {"backupSnapshotUID"}}: a snapshot of the
//          current state first, then the snapshot's fields and line items copied back (the photos stay) (404 for
//          another's snapshot)
//   DELETE /go-api/assessments/<a>/snapshots/<s>                204; the snapshot and its line items go
// A snapshot is renamed through the assessment routes' PATCH. Every assessment of the store has these routes, also
// one made while the backend runs (404 for an unknown one or a snapshot). The handler answers these paths under
// "/go-api/assessments/" and hands every other request to `passOn`. `store` must outlive the handler.
void seedSnapshots(SeedStore& store);
// The records of `collection` of the assessment `from` copied under the assessment `to`, each id prefixed with `to`
// and "-", the line items' parents remapped to the copies.
void copyAssessmentRecords(SeedStore& store, const char* collection, const std::string& from, const std::string& to);
[[nodiscard]] test::FakeHandler snapshotRoutes(SeedStore& store, SeedRoutes::Authorizer signedIn,
                                               test::FakeHandler passOn);

}  // namespace tessarel::devbackend

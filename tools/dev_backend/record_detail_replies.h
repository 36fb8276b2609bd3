#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The backend's side of a record's detail view, on the "userRecords" collection:
//
// GET "/go-api/records/summary-prompts" answers {"prompts"}: the three known prompts and two more.
// PUT "/go-api/records/<id>/speaker-labels" {"speakerLabels": {number: name}} stores the labels (as the JSON text of
// their object, as the backend sends them) and answers them.
// "/go-api/records/<id>/public-share-link" answers the public link's state (GET), makes one (POST) or revokes it
// (DELETE); POST ".../share-link" answers a restricted link and POST ".../share-email" 204. The links are locations
// of the application at the deployment's web address (the backend's own): "/records/<id>" and, public,
// "/s/recordpub_<token>", whose token "/go-api/public/records/<token>" answers for until the link is revoked.
// POST "/go-api/user-roles/invite" {"entityId", "targetEmail", "role"} appends a role for that address (the user of
// that e-mail, else a new one) to the "userRoles" of the record, library file ("userFiles") or assessment file
// ("files") of that id and answers it; PATCH "/go-api/user-roles/<id>/role" {"role"} and DELETE
// "/go-api/user-roles/<id>" change or drop such a role.
//
// Every route refuses a request the authorizer refuses with 401; an unknown record or role is 404. Register it
// before the other record routes: the backend's later routes win, and "/go-api/records/summarize" is one of those.
void serveRecordDetail(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend

#pragma once

#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The DXF files of the seed's CAD drawings, which the application's CAD page fetches itself, from its own loopback
// origin: GET "/go-api/cad-files/<file id>/drawing.dxf" answers a signed-in request with the stored object of that
// assessment file, and OPTIONS on that path is the browser's preflight, answered without a token. Both let only
// origins of 127.0.0.1 read the answer and send the authorization header. Every "cadDrawings" record gets the size
// of its file's stored object as its "dxfBytes".
void serveCadDrawingFiles(test::FakeBackend& rest, SeedStore& store, const test::FakeObjectStore& objects,
                          SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend

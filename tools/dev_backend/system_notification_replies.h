#pragma once

#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The notifications of the demo account, timed from the moment they are served (the backend's start), for
// signed-in requests only (401 otherwise); the announcements are everyone's, the deliveries each tenant's own (the
// second account has one, of a ticket reply):
//   GET  /go-api/notifications/active          {"serverTime", "notifications"}: the welcome announcement, a warning
//                                              maintenance notice, a large dashboard note with a link and a bare
//                                              address, an announcement whose window opens two minutes in, a draft
//   GET  /go-api/notifications/me              {"notifications"}: deliveries of a ticket reply, asm-1001's blocking
//                                              question, a read board run, a share grant and an e-mail
//   POST /go-api/notifications/<id>/read       marks the delivery read; 404 for an unknown one
//   POST /go-api/notifications/me/dismiss-all  dismisses every delivery
//   GET  /go-api/notifications/stream, /go-api/notifications/me/stream
//                                              event streams: "connected", a "heartbeat" every 25 s, and a change event
//                                              after each write and when the timed announcement starts
// State lives as long as the routes.
void serveSystemNotifications(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend

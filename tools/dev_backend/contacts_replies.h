#pragma once

#include <string>

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The CRM's contacts under "/go-api/marketing", answered from the store's "contacts" records as the backend keeps
// them, for signed-in requests only (401 otherwise):
//   GET    /contacts                     {"items", "total", "offset", "limit"}: the page of the contacts that match
//                                        "stage", "status", "category" (any of a comma list) and "tags" (a contact
//                                        with any of them), from "offset" (0), at most "limit" (100) of them
//   GET    /contacts/funnel              the counts by stage and status, the overdue follow-ups and up to ten open
//                                        contacts ranked for attention, computed from the store
//   GET    /contacts/<id>                {"contact"}
//   POST   /contacts                     {"contact"}: the body stored ("LEAD", "NEW" and no do-not-contact unless
//                                        given)
//   PATCH  /contacts/<id>                {"contact"}: the body's fields set (null removes one), the five clear flags
//                                        honoured, a stage change recorded in the contact's activities
//   POST   /contacts/<id>/log-followup   {"contact"}: the next follow-up set, or cleared with "clearFollowUp", the
//                                        contact marked contacted now, a "note" added as a note activity
//   DELETE /contacts/<id>                {"contactId", "deleted": true}
//   GET    /contacts/<id>/rates          {"products", "total"}: the rates attributed to that supplier, searched, sorted
//                                        and paged
//   GET    /contacts/<id>/contractor-quotes  {"quotes"}: the seeded contractor quotes of that contact, each with its
//                                        quote request's title and its assessment's name
//   GET    /contact-tags                 {"tags": every tag the contacts carry, once, "scope": "owner"}
// A licence's or insurance's "certifications" are stored as user-file ids and answered as objects {"id", "name",
// "file": {"url", "contentType"}} of that user file. Unknown ids answer 404, bodies that are no JSON object 400.
// Registered after the seed's routes, so these win. `store` must outlive `rest`'s routes. Main loop only.
void serveContacts(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend

/*
 * Serves system notices and personal notifications, with event streams that tell clients when to
 * fetch again. A NotificationDesk holds the notices, the deliveries per tenant and the open
 * streams; serveSystemNotifications seeds it once, starts its timers and registers handlers that
 * share it. Changes to deliveries are written to the desk first and then announced on the user
 * streams, while the timers write to the system streams and, for the heartbeat, to both. The
 * events carry no content, so a client has to read the lists again.
 */
#include "tools/dev_backend/system_notification_replies.h"

#include <glib.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::devbackend {
namespace {

// Ends in a slash, so that cutting it off a path leaves the delivery's id and action, as in
// "dl-ticket/read".
constexpr std::string_view kNotificationsPath = "/go-api/notifications/";
constexpr auto kHeartbeat = std::chrono::seconds(25);
// Used twice: as the start offset of notice-timed and as the delay of the timer that announces it.
// The two have to stay equal, or clients are told to look at the wrong moment.
constexpr auto kTimedStart = std::chrono::minutes(2);

// Takes milliseconds, as the clock gives them; the factor 1000 turns them into the microseconds
// DateTime expects.
std::string isoAt(std::int64_t wallMillis) {
  return DateTime::fromMicrosecondsSinceEpoch(wallMillis * 1000, true).toIso8601Utc();
}

// Shared by the route handlers, which keep it alive. It refers to the store without owning it, so
// the store must outlive them.
struct NotificationDesk {
  explicit NotificationDesk(SeedStore& records) : store(records) {}

  SeedStore& store;
  // Fixed when the desk is made. The seeded dates are offsets from it, so the data looks equally
  // fresh whenever the backend starts.
  std::int64_t startedAt = platform::Clock::current().wallMillis();
  Json notices = Json::array();
  // The deliveries of each tenant: the demo's seeded, another's made when first asked for.
  std::map<std::string, Json> deliveriesByTenant;
  std::vector<test::FakeStream> systemStreams;
  std::vector<test::FakeStream> userStreams;
  platform::Timer heartbeat;
  platform::Timer timedStart;

  // The offset moves only displayStartAt: -3'600'000 is an hour before the desk was made, 120'000
  // two minutes after. The created and updated stamps are an hour back in either case.
  Json notice(std::string id, std::string type, std::string severity, std::string title, std::string message,
              std::int64_t startOffsetMillis, std::string status = "published") const {
    return Json{{"id", std::move(id)},
                {"type", std::move(type)},
                {"audienceType", "global"},
                {"channels", {"in_app"}},
                {"source", "admin_manual"},
                {"title", std::move(title)},
                {"message", std::move(message)},
                {"barSize", "small"},
                {"severity", std::move(severity)},
                {"status", std::move(status)},
                {"displayStartAt", isoAt(startedAt + startOffsetMillis)},
                {"timezone", "Pacific/Auckland"},
                {"blocksApp", false},
                {"createdAt", isoAt(startedAt - 3'600'000)},
                {"updatedAt", isoAt(startedAt - 3'600'000)}};
  }

  Json delivery(std::string id, Json notification, std::string status = "delivered", std::string channel = "in_app",
                std::string recipient = "demo@example.com") const {
    // The braces are evaluated in order, so notificationId is read before the next entry moves the
    // notification away. Swapping the two would read from a moved-from value.
    Json entry = {{"id", id},
                  {"notificationId", notification.at("id")},
                  {"notification", std::move(notification)},
                  {"recipientEmail", std::move(recipient)},
                  {"channel", std::move(channel)},
                  {"status", std::move(status)},
                  {"createdAt", isoAt(startedAt - 600'000)}};
    return entry;
  }

  // Starts from a global notice and overwrites what differs for a single user. The type stays
  // "unknown", and the kind of event is told by source, for example "ticket_replied".
  Json personal(std::string id, std::string source, std::string title, std::string message) const {
    Json n = notice(std::move(id), "unknown", "info", std::move(title), std::move(message), -600'000);
    n["audienceType"] = "user";
    n["source"] = std::move(source);
    n["createdAt"] = isoAt(startedAt - 600'000);
    return n;
  }

  // The deliveries of the tenant the store acts for.
  Json& deliveries() {
    // Looked up on each call, so the same handlers serve whichever tenant the store acts for.
    const std::string tenant = store.tenant().value_or(SeedStore::kDemoTenant);
    auto found = deliveriesByTenant.find(tenant);
    // The demo tenant is found here only because seed has run before. Without that it would be
    // given the other account's delivery below.
    if (found != deliveriesByTenant.end()) return found->second;
    Json own = Json::array();
    Json reply = personal("pn-kestrel-ticket", "ticket_replied", "Support replied",
                          "Your ticket about the gutter photos has a reply.");
    own.push_back(delivery("dl-kestrel-ticket", std::move(reply), "delivered", "in_app", "jo@kestrel.example.com"));
    return deliveriesByTenant.emplace(tenant, std::move(own)).first->second;
  }

  // To be called once per desk: the notices are appended, so a second call would list them twice.
  void seed() {
    const std::int64_t hourAgo = -3'600'000;
    notices.push_back(notice("notice-welcome", "announcement", "info", "Welcome to the new workspace",
                             "Pricing, reports and the file library now live side by side.", hourAgo));
    Json maintenance = notice("notice-maintenance", "maintenance", "warning", "Planned maintenance",
                              "Uploads pause for ten minutes on Sunday at 22:00.", hourAgo);
    maintenance["icon"] = "maintenance";
    // Seven days after the start. The other seeded notices have no end date.
    maintenance["displayEndAt"] = isoAt(startedAt + 7 * 86'400'000LL);
    notices.push_back(std::move(maintenance));
    Json note = notice("notice-dashboard", "dashboard", "info", "Rate book refreshed",
                       "See [what changed](https://www.example.com/rates) or visit www.example.com.", hourAgo);
    note["barSize"] = "large";
    notices.push_back(std::move(note));
    // In the list from the beginning with a start two minutes ahead. The active route returns the
    // list unfiltered, so this one and the draft are told apart by displayStartAt and status.
    notices.push_back(notice("notice-timed", "announcement", "info", "New report templates",
                             "Three report templates are ready to use.",
                             std::chrono::duration_cast<std::chrono::milliseconds>(kTimedStart).count()));
    notices.push_back(notice("notice-draft", "announcement", "info", "Draft", "Not yet.", hourAgo, "draft"));

    Json& deliveries = deliveriesByTenant[SeedStore::kDemoTenant];
    // The entry just created by operator[] is null; this makes it a list.
    deliveries = Json::array();
    Json reply = personal("pn-ticket", "ticket_replied", "Support replied", "Your ticket about exports has a reply.");
    reply["actionUrl"] = "https://support.example.com/tickets/42";
    deliveries.push_back(delivery("dl-ticket", std::move(reply)));
    Json question = personal("pn-question", "blocking_question", "The agent needs an answer",
                             "Use last month's downpipe rate if the supplier does not answer?");
    question["assessmentId"] = "asm-1001";
    // JSON kept inside a string, so a reader has to parse the field a second time to reach
    // questionId.
    question["metadataJson"] = R"({"questionId":"question-1001-downpipe"})";
    deliveries.push_back(delivery("dl-question", std::move(question)));
    Json run = personal("pn-board", "board_run_completed", "Board run finished", "The nightly check is done.");
    run["assessmentId"] = "asm-1001";
    deliveries.push_back(delivery("dl-board", std::move(run), "read"));
    Json share = personal("pn-share", "share_granted", "A record was shared with you", "Open it at share.example.com.");
    share["actionUrl"] = "https://share.example.com/s/recordpub_demo";
    deliveries.push_back(delivery("dl-share", std::move(share)));
    // The only delivery with the channel "email". The route for personal notifications returns it
    // with the others, leaving the choice by channel to the client.
    deliveries.push_back(delivery("dl-email", personal("pn-email", "email_sent", "Quote sent", "The quote went out."),
                                  "delivered", "email"));
  }

  static void broadcast(std::vector<test::FakeStream>& streams, const std::string& event) {
    // Streams that have ended are dropped here, at the next broadcast, so the heartbeat also keeps
    // the lists from growing with closed connections.
    std::erase_if(streams, [](const test::FakeStream& stream) { return stream.ended(); });
    // The blank line ends an event, and the empty data object is needed because event stream
    // clients ignore an event without data.
    for (test::FakeStream& stream : streams) stream.write("event: " + event + "\ndata: {}\n\n");
  }
  void userChanged() { broadcast(userStreams, "user_notifications_changed"); }

  test::FakeResponse stream(std::vector<test::FakeStream>& streams) {
    // The greeting is written before the stream is handed out, so "connected" comes ahead of any
    // broadcast. One copy of the handle stays in the list for later writes, the other goes into
    // the response.
    test::FakeStream stream;
    stream.write("event: connected\ndata: {}\n\n");
    streams.push_back(stream);
    return test::FakeResponse::streaming(stream);
  }
};

test::FakeResponse jsonReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

}  // namespace

void serveSystemNotifications(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  auto desk = std::make_shared<NotificationDesk>(store);
  // Comes before the routes are registered, so that no request can find the desk empty.
  desk->seed();
  // The desk holds its timers, so callbacks with a strong reference could keep it alive through
  // itself. With a weak one they do nothing once the desk is gone.
  const std::weak_ptr<NotificationDesk> weak = desk;
  desk->heartbeat = platform::Clock::current().periodic(kHeartbeat, [weak] {
    if (const auto held = weak.lock()) {
      NotificationDesk::broadcast(held->systemStreams, "heartbeat");
      NotificationDesk::broadcast(held->userStreams, "heartbeat");
    }
  });
  // No notice changes at this point; the event only prompts clients to look again now that
  // notice-timed has reached its start.
  desk->timedStart = platform::Clock::current().timer(kTimedStart, [weak] {
    if (const auto held = weak.lock()) NotificationDesk::broadcast(held->systemStreams, "system_notifications_changed");
  });
  const auto refused = [] { return jsonReply(401, Json{{"error", "Unauthorized"}}); };
  rest.on("GET", "/go-api/notifications/active", [desk, signedIn, refused](const test::FakeRequest& request) {
    if (!signedIn(request)) return refused();
    return jsonReply(200, Json{{"serverTime", isoAt(platform::Clock::current().wallMillis())},
                               {"notifications", desk->notices},
                               {"blockingMaintenance", nullptr}});
  });
  rest.on("GET", "/go-api/notifications/me", [desk, signedIn, refused](const test::FakeRequest& request) {
    if (!signedIn(request)) return refused();
    return jsonReply(200, Json{{"notifications", desk->deliveries()}});
  });
  rest.on("GET", "/go-api/notifications/stream", [desk, signedIn, refused](const test::FakeRequest& request) {
    if (!signedIn(request)) return refused();
    return desk->stream(desk->systemStreams);
  });
  rest.on("GET", "/go-api/notifications/me/stream", [desk, signedIn, refused](const test::FakeRequest& request) {
    if (!signedIn(request)) return refused();
    return desk->stream(desk->userStreams);
  });
  rest.onPrefix("POST", std::string(kNotificationsPath), [desk, signedIn, refused](const test::FakeRequest& request) {
    if (!signedIn(request)) return refused();
    const std::string tail = request.path.substr(kNotificationsPath.size());
    // Paths under the prefix that do not end in "/read" are refused here; the five characters are
    // then cut off, so "dl-ticket/read" gives "dl-ticket".
    if (!tail.ends_with("/read")) return jsonReply(404, Json{{"error", "Not found"}});
    const std::string id = tail.substr(0, tail.size() - 5);
    // Only the current tenant's deliveries are searched, so another tenant's id ends in the 404
    // below.
    for (Json& delivery : desk->deliveries()) {
      if (delivery.at("id") != id) continue;
      delivery["status"] = "read";
      delivery["readAt"] = isoAt(platform::Clock::current().wallMillis());
      // Sent after status and readAt are stored, so a client that fetches on the event sees the
      // new state.
      desk->userChanged();
      return jsonReply(200, Json{{"ok", true}});
    }
    return jsonReply(404, Json{{"error", "Not found"}});
  });
  // After the prefix, so that it wins for its own path.
  rest.on("POST", "/go-api/notifications/me/dismiss-all", [desk, signedIn, refused](const test::FakeRequest& request) {
    if (!signedIn(request)) return refused();
    // The deliveries stay in the list and only change status, so the personal route still returns
    // them, now as dismissed.
    for (Json& delivery : desk->deliveries()) delivery["status"] = "dismissed";
    desk->userChanged();
    return jsonReply(200, Json{{"ok", true}});
  });
}

}  // namespace tessarel::devbackend

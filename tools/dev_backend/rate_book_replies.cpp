#include "tools/dev_backend/rate_book_replies.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "shared/src/utils/trim_text.h"

namespace tessarel::devbackend {
namespace {

constexpr const char* kRates = "userProducts";
constexpr std::string_view kRatesPath = "/go-api/user-products";

test::FakeResponse rateReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse rateRefusal(unsigned status, const std::string& message) {
  return rateReply(status, Json{{"error", message}});
}

std::string rateLowered(const std::string& text) {
  gchar* folded = g_utf8_strdown(text.c_str(), -1);
  std::string result = folded ? folded : "";
  g_free(folded);
  return result;
}

std::string rateText(const Json& record, const char* key) {
  const Json* value = findValue(record, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::string rateParam(const test::FakeRequest& request, const char* name) {
  const auto found = request.queryParams.find(name);
  return found == request.queryParams.end() ? std::string() : found->second;
}

struct RateBookReplies {
  SeedStore& store;

  test::FakeResponse list(const test::FakeRequest& request) const {
    const std::string query = rateLowered(rateParam(request, "q"));
    const std::string supplier = rateParam(request, "supplier");
    std::vector<const Json*> rates;
    for (const Json* rate : store.select(kRates, {})) {
      const std::string supplierId = rateText(*rate, "supplierId");
      if (supplier == "none" && !supplierId.empty()) continue;
      if (!supplier.empty() && supplier != "none" && supplierId != supplier) continue;
      if (!query.empty()) {
        const std::string haystack = rateLowered(rateText(*rate, "name") + "\n" + rateText(*rate, "brand") + "\n" +
                                                 rateText(*rate, "category") + "\n" + rateText(*rate, "description"));
        if (haystack.find(query) == std::string::npos) continue;
      }
      rates.push_back(rate);
    }
    std::string sortBy = rateParam(request, "sort_by");
    if (sortBy == "created_at") sortBy = "createdAt";
    if (sortBy == "observed_at") sortBy = "observedAt";
    if (sortBy.empty()) sortBy = "name";
    const bool ascending = rateParam(request, "sort_dir") != "desc";
    std::stable_sort(rates.begin(), rates.end(), [&sortBy, ascending](const Json* a, const Json* b) {
      const Json* left = findValue(*a, sortBy);
      const Json* right = findValue(*b, sortBy);
      const bool leftMissing = left == nullptr || left->is_null();
      const bool rightMissing = right == nullptr || right->is_null();
      if (leftMissing || rightMissing) return !leftMissing && rightMissing;
      if (left->is_number() && right->is_number()) {
        return ascending ? left->get<double>() < right->get<double>() : left->get<double>() > right->get<double>();
      }
      const std::string l = left->is_string() ? rateLowered(left->get<std::string>()) : left->dump();
      const std::string r = right->is_string() ? rateLowered(right->get<std::string>()) : right->dump();
      return ascending ? l < r : l > r;
    });
    const auto offset = static_cast<std::size_t>(queryNumberOf(request, "offset", 0));
    const auto limit = static_cast<std::size_t>(queryNumberOf(request, "limit", 50));
    Json products = Json::array();
    for (std::size_t i = offset; i < rates.size() && i < offset + limit; ++i) products.push_back(*rates[i]);
    return rateReply(200, Json{{"products", products}, {"total", rates.size()}});
  }

  test::FakeResponse summary() const {
    std::int64_t total = 0;
    std::int64_t unattributed = 0;
    std::map<std::string, Json> suppliers;
    std::vector<std::string> order;
    std::map<std::string, std::int64_t> sources;
    for (const Json* rate : store.select(kRates, {})) {
      ++total;
      const std::string source = rateText(*rate, "source");
      ++sources[source.empty() ? "manual" : source];
      const std::string supplierId = rateText(*rate, "supplierId");
      if (supplierId.empty()) {
        ++unattributed;
        continue;
      }
      auto [entry, added] =
          suppliers.try_emplace(supplierId, Json{{"supplierId", supplierId},
                                                 {"supplierName", rateText(*rate, "supplierName")},
                                                 {"count", 0},
                                                 {"contactExists", store.find("contacts", supplierId) != nullptr}});
      if (added) order.push_back(supplierId);
      entry->second["count"] = entry->second["count"].get<std::int64_t>() + 1;
      const std::string observed = rateText(*rate, "observedAt");
      if (!observed.empty() && observed > rateText(entry->second, "lastObservedAt")) {
        entry->second["lastObservedAt"] = observed;
      }
    }
    Json supplierList = Json::array();
    for (const std::string& id : order) supplierList.push_back(suppliers.at(id));
    Json sourceList = Json::array();
    for (const auto& [source, count] : sources) sourceList.push_back(Json{{"source", source}, {"count", count}});
    return rateReply(
        200,
        Json{{"total", total}, {"unattributed", unattributed}, {"suppliers", supplierList}, {"sources", sourceList}});
  }

  test::FakeResponse create(const test::FakeRequest& request) const {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return rateRefusal(400, "Expected a JSON object");
    const std::string name = rateText(*body, "name");
    if (trimText(name).empty()) return rateRefusal(400, "name is required");
    Json record = *body;
    record["source"] = "manual";
    record["user_uid"] = "user-demo";
    const Json& stored = store.create(kRates, std::move(record));
    return rateReply(201, Json{{"id", stored.at("id")}});
  }

  test::FakeResponse update(const std::string& id, const test::FakeRequest& request) const {
    if (store.find(kRates, id) == nullptr) return rateRefusal(404, "No such product");
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return rateRefusal(400, "Expected a JSON object");
    if (const Json* name = findValue(*body, "name");
        name && (!name->is_string() || trimText(name->get_ref<const std::string&>()).empty())) {
      return rateRefusal(400, "name is required");
    }
    (void)store.update(kRates, id, *body);
    return rateReply(200, Json{{"ok", true}});
  }

  test::FakeResponse removeAll() const {
    std::vector<std::string> ids;
    for (const Json* rate : store.select(kRates, {})) ids.push_back(rate->at("id").get<std::string>());
    for (const std::string& id : ids) (void)store.remove(kRates, id);
    return rateReply(200, Json{{"deleted", ids.size()}});
  }

  test::FakeResponse answer(const test::FakeRequest& request) const {
    const std::string rest = request.rawPath.substr(kRatesPath.size());
    if (rest.empty()) {
      if (request.method == "GET") return list(request);
      if (request.method == "POST") return create(request);
      if (request.method == "DELETE") return removeAll();
      return rateRefusal(405, "Method not allowed");
    }
    if (rest == "/supplier-summary" && request.method == "GET") return summary();
    if (rest.size() < 2 || rest[0] != '/' || rest.find('/', 1) != std::string::npos)
      return rateRefusal(404, "Not found");
    char* decoded = g_uri_unescape_string(rest.c_str() + 1, nullptr);
    const std::string id = decoded ? decoded : "";
    g_free(decoded);
    if (request.method == "PUT") return update(id, request);
    if (request.method == "DELETE") {
      return store.remove(kRates, id) ? rateReply(200, Json{{"ok", true}}) : rateRefusal(404, "No such product");
    }
    return rateRefusal(405, "Method not allowed");
  }
};

}  // namespace

void serveRateBook(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  const auto replies = std::make_shared<RateBookReplies>(RateBookReplies{store});
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    rest.onPrefix(method, std::string(kRatesPath), [replies, signedIn](const test::FakeRequest& request) {
      if (!signedIn(request)) return rateRefusal(401, "Unauthorized");
      return replies->answer(request);
    });
  }
}

}  // namespace tessarel::devbackend

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_response.h"

namespace tessarel {

// What every REST client of the backend shares: the request URL (goApiUrl) and the forms in which replies are decoded.
// Decoding runs after the HTTP client has answered, so its failures (JsonTypeError, FormatError) are never retried
// and reach the caller as they are.

// A GET of a public page's data: no bearer token (it needs none, and a visitor may have none), one attempt within
// 30 s (HttpClientWrapper::sendUnsigned), replies bounded as the signed-in client bounds them, and a non-2xx status
// failing with the client's own error for it.
[[nodiscard]] platform::Future<HttpResponse> sendPublicGet(std::string url);

// Replies are decoded by HttpResponse::json, replyObject and replyArray (http_response.h).

// The object elements of `array`, in order; other elements are skipped. The pointers point into `array`.
[[nodiscard]] std::vector<const Json*> objectElements(const Json& array);

// The object elements of `array`, each decoded by T::fromJson.
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> decodeObjects(const Json& array) {
  std::vector<std::shared_ptr<T>> list;
  for (const Json* element : objectElements(array)) list.push_back(std::make_shared<T>(T::fromJson(*element)));
  return list;
}

// decodeObjects of the array under `key`: absent or null give an empty list, a value that is no array a
// JsonTypeError.
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> decodeObjectsUnder(const Json& object, std::string_view key) {
  const Json* array = readArray(object, key);
  return array ? decodeObjects<T>(*array) : std::vector<std::shared_ptr<T>>{};
}

// Every element of `array` decoded by T::fromJson; an element that is no object is a JsonTypeError.
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> decodeStrictList(const Json& array, std::string_view what) {
  std::vector<std::shared_ptr<T>> list;
  for (const Json& element : array) list.push_back(std::make_shared<T>(T::fromJson(expectObject(element, what))));
  return list;
}

// A write's reply, unless its body refuses what was asked whatever the status ("success": false, or an "error"
// beside no "success": refusalIn): then RefusedError with the refusal's words, or `fallback` when it gives none. Put between a write's request and its reply form.
[[nodiscard]] platform::Future<HttpResponse> unlessRefused(platform::Future<HttpResponse> sending,
                                                           std::string fallback = "The server refused the change");

// The reply forms as adapters over a sent request. They take the request's future by value and nothing else, so a
// client object may be gone before the reply arrives.

template <class T>
[[nodiscard]] platform::Future<T> recordReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return T::fromJson(replyObject(response, "reply"));
}

template <class T>
[[nodiscard]] platform::Future<std::optional<T>> optionalRecordReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const std::optional<Json> body = response.json();
  if (!body) co_return std::nullopt;
  co_return T::fromJson(expectObject(*body, "reply"));
}

template <class T>
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<T>>> listReplyUnder(platform::Future<HttpResponse> sending,
                                                                               std::string key) {
  const HttpResponse response = co_await sending;
  co_return decodeObjectsUnder<T>(replyObject(response, "reply"), key);
}

// A reply that should be an array, its object elements each decoded by T::fromJson, in order; an empty body or any
// other value reads as an empty list.
template <class T>
[[nodiscard]] platform::Future<std::vector<T>> lenientListReply(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const std::optional<Json> body = response.json();
  std::vector<T> records;
  if (!body || !body->is_array()) co_return records;
  for (const Json* element : objectElements(*body)) records.push_back(T::fromJson(*element));
  co_return records;
}

// The reply as an object; a success without content (an empty body, as a 204 has) is an empty object.
[[nodiscard]] platform::Future<Json> objectReplyOrEmpty(platform::Future<HttpResponse> sending);

// The "nothing" form: the reply is not read.
[[nodiscard]] platform::Future<void> emptyReply(platform::Future<HttpResponse> sending);

}  // namespace tessarel

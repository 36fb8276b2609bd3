#pragma once

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <string>
#include <utility>

#include "tests/support/run_loop.h"

namespace tessarel::test {

// Sends `message` on a session of its own and runs the loop until the answer is in: its status and body. Takes
// over `message`.
inline std::pair<unsigned, std::string> sendAndRead(SoupMessage* message) {
  SoupSession* session = soup_session_new();
  struct Result {
    bool done = false;
    GBytes* body = nullptr;
  } result;
  soup_session_send_and_read_async(
      session, message, G_PRIORITY_DEFAULT, nullptr,
      +[](GObject* source, GAsyncResult* async, gpointer data) {
        auto* out = static_cast<Result*>(data);
        out->body = soup_session_send_and_read_finish(SOUP_SESSION(source), async, nullptr);
        out->done = true;
      },
      &result);
  EXPECT_TRUE(runLoopUntil([&result] { return result.done; }));
  std::string body;
  if (result.body != nullptr) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(result.body, &size));
    body.assign(data, size);
    g_bytes_unref(result.body);
  }
  const unsigned status = soup_message_get_status(message);
  g_object_unref(message);
  g_object_unref(session);
  return {status, body};
}

}  // namespace tessarel::test

#pragma once

// Render payload objects that pass every rule, for the tests of the payloads and of what reads them.

#include <glib.h>

#include <algorithm>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel::test {

// Hashed with GLib, apart from the code under test.
inline std::string sha256(const std::string& bytes) {
  gchar* digest =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string hex(digest);
  g_free(digest);
  return hex;
}

// An anchor entry for the bytes [start, end) of `body` on the given lines.
inline Json anchor(const std::string& id, int index, const std::string& body, std::size_t start, std::size_t end,
                   int startLine, int endLine) {
  Json entry = Json::object();
  entry["anchor"] = id;
  entry["index"] = index;
  entry["startByte"] = start;
  entry["endByte"] = end;
  entry["startLine"] = startLine;
  entry["endLine"] = endLine;
  entry["blockSha256"] = sha256(body.substr(start, end - start));
  return entry;
}

// A valid report payload of `body` with one anchor over all of it (none for an empty body).
inline Json reportPayload(const std::string& body) {
  Json payload = Json::object();
  payload["reportUid"] = "0xAbC";
  payload["assessmentUid"] = "";
  payload["markdown"] = "";
  payload["contentFormat"] = "HTML";
  payload["bodySha256"] = sha256(body);
  payload["defaultTemplate"] = "classic";
  payload["html"] = body;
  // Test bodies end lines with CR LF or LF only.
  const auto lines = 1 + static_cast<int>(std::count(body.begin(), body.end(), '\n'));
  if (!body.empty()) payload["anchors"] = Json::array({anchor("block-1", 0, body, 0, body.size(), 1, lines)});
  return payload;
}

// A valid template payload of `body`, not editable.
inline Json templatePayload(const std::string& body) {
  Json payload = Json::object();
  payload["documentUid"] = "0x1";
  payload["documentKind"] = "report-template";
  payload["html"] = body;
  payload["contentFormat"] = "HTML";
  payload["bodySha256"] = sha256(body);
  return payload;
}

// A valid summary payload of `body`, not editable.
inline Json summaryPayload(const std::string& body) {
  Json payload = Json::object();
  payload["documentUid"] = "0xA1";
  payload["documentKind"] = "assessment-summary";
  payload["assessmentUid"] = "0xA1";
  payload["html"] = body;
  payload["contentFormat"] = "HTML";
  payload["bodySha256"] = sha256(body);
  return payload;
}

// A valid calibration payload of `body`.
inline Json calibrationPayload(const std::string& body) {
  return Json{{"documentUid", "0xC0"},
              {"documentKind", "calibration-report"},
              {"html", body},
              {"contentFormat", "HTML"},
              {"bodySha256", sha256(body)}};
}

}  // namespace tessarel::test

#pragma once

#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace cadix {

// Who may see a comment of a daily log's thread.
enum class CadixDiaryAudience { all, client, internal };

// "ALL", "CLIENT", "INTERNAL".
[[nodiscard]] std::string_view wireValue(CadixDiaryAudience audience);
// The exact wire text; any other text, another case included, is `all`.
[[nodiscard]] CadixDiaryAudience diaryAudienceFromWire(std::string_view text);

// One comment of a daily log's thread. A member that is missing or no string reads as "" (the audience as `all`):
// the thread is shown whatever the server left out, so reading never fails.
struct CadixDiaryComment {
  std::string id;
  std::string body;
  std::string authorName;
  std::string createdAt;  // as the server wrote it
  CadixDiaryAudience audience = CadixDiaryAudience::all;

  [[nodiscard]] static CadixDiaryComment fromJson(const tessarel::Json& object);

  friend bool operator==(const CadixDiaryComment&, const CadixDiaryComment&) = default;
};

}  // namespace cadix

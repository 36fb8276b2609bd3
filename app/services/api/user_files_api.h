#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// The user's own file library: renaming a file (the recordings list uses it). Holds only the HTTP client. Main loop
// only.
class UserFilesApi {
 public:
  explicit UserFilesApi(std::shared_ptr<HttpClientWrapper> client);

  // The stored name from the reply; a reply whose "name" is no text is a JsonTypeError.
  [[nodiscard]] platform::Future<std::string> updateName(std::string fileId, std::string name);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

// A plain request does not inherit the HTTP client's time limit; this one keeps a dead peer from holding the
// caller forever.
inline constexpr std::chrono::seconds kRegisterUserFileTimeLimit{30};

// Registers a file already uploaded to storage as a file of the signed-in user, through one plain POST with
// `accessToken` as the bearer token: no retry, no token refresh, no sticky cookies. Gives the new file record's id
// from "assessment_file_uid", none when the reply names none. An empty token logs a warning, sends nothing and gives
// none. A status outside 2xx, a transport failure and a time-out are logged and then thrown as the HTTP client's
// ApiError for them, so the caller learns that the file was not registered. Main loop only.
[[nodiscard]] platform::Future<std::optional<std::string>> registerUserFile(std::string accessToken,
                                                                            std::string contentType,
                                                                            std::int64_t fileSize, std::string name,
                                                                            std::string bucket, std::string key);

}  // namespace tessarel

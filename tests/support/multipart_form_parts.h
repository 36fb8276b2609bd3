#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_backend.h"

namespace tessarel::test {

// One part of a multipart/form-data body as a server reads it.
struct FormPart {
  std::string name;
  std::string fileName;  // empty for a text field
  std::string contentType;
  std::string body;
};

// The parts of the request's multipart/form-data body in order; none when its Content-Type is no multipart type
// with a boundary or the body does not parse.
[[nodiscard]] std::optional<std::vector<FormPart>> multipartFormParts(const FakeRequest& request);

}  // namespace tessarel::test

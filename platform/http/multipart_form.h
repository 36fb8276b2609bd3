#pragma once

#include <string>
#include <vector>

namespace tessarel::platform {

// One text field of a multipart/form-data body.
struct MultipartFormField {
  std::string name;
  std::string value;
};

// One file part of a multipart/form-data body.
struct MultipartFormFile {
  std::string fieldName;
  std::string fileName;
  std::string contentType;
  std::string contents;
};

struct MultipartFormBody {
  std::string body;
  // "multipart/form-data; boundary=..."
  std::string contentType;
};

// The form as libsoup writes it: the fields in order, then the files in order. Pure.
[[nodiscard]] MultipartFormBody encodeMultipartForm(const std::vector<MultipartFormField>& fields,
                                                    const std::vector<MultipartFormFile>& files);

}  // namespace tessarel::platform

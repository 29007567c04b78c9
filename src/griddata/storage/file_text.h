#pragma once
// The bytes of a loaded file, at an address that never moves while they are
// held, so that rows can find their lines by position.

#include <memory>
#include <string_view>
#include <utility>

#include "griddata/storage/byte_buffer.h"

namespace griddata {

class FileText {
 public:
  FileText() = default;
  explicit FileText(ByteBuffer&& bytes) : bytes_(std::make_unique<ByteBuffer>(std::move(bytes))) {}
  std::string_view Bytes() const { return bytes_ ? std::string_view(*bytes_) : std::string_view(); }

 private:
  std::unique_ptr<ByteBuffer> bytes_;
};

}  // namespace griddata

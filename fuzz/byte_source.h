#pragma once
// Choices drawn from a fuzzer's bytes. Past the end every choice is the smallest one, so any
// input, even an empty one, describes a complete run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrin::fuzz {

class ByteSource {
 public:
  ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  bool Bool() { return (Byte() & 1) != 0; }
  // A whole number from lo to hi (hi - lo below 65536).
  int Int(int lo, int hi) {
    const unsigned span = static_cast<unsigned>(hi - lo) + 1;
    unsigned v = Byte();
    if (span > 256) v = (v << 8) | Byte();
    return lo + static_cast<int>(v % span);
  }
  // A text of up to max symbols, mostly from the program's alphabet, sometimes any byte.
  std::string Text(size_t max) {
    static constexpr std::string_view kAlphabet = "abcdefgpFXYZPTD+-/\\<>@!$O[]:|#ABiMRSWwh*=~()0123456789., ";
    const size_t length = max == 0 ? 0 : Byte() % (max + 1);
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
      const uint8_t b = Byte();
      out.push_back(b < 224 ? kAlphabet[b % kAlphabet.size()] : static_cast<char>(b));
    }
    return out;
  }
  // A number as a box would hold it: usually small and readable, sometimes odd text.
  std::string NumberBox() {
    switch (Byte() % 8) {
      case 0:
        return Text(6);
      case 1:
        return "-" + std::to_string(Int(0, 65535));
      case 2:
        return "1e" + std::to_string(Int(0, 400));
      default:
        return std::to_string(Int(0, 400));
    }
  }
  size_t Left() const { return size_; }
  // The rest of the bytes.
  std::string Rest() {
    std::string out(reinterpret_cast<const char*>(data_), size_);
    data_ += size_;
    size_ = 0;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace veltrin::fuzz

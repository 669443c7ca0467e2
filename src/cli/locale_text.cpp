#include "cli/locale_text.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <utility>

namespace veltrin {

namespace {

// How to name a character in a message: as typed, and by its code.
std::string Named(std::string_view bytes, char32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
  return "\"" + std::string(bytes) + "\" (" + hex + ")";
}

std::string NamedBytes(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%s0x%02X", out.empty() ? "" : " ", c);
    out += hex;
  }
  return out;
}

Result<std::string> NoLatin1(std::string_view bytes, char32_t code) {
  return Result<std::string>::Fail("the character " + Named(bytes, code) +
                                   " has no Latin-1 form; a symbol is one Latin-1 character");
}

// Strict UTF-8: the code of the sequence at text[at] and its length, or length 0.
std::pair<char32_t, size_t> Utf8At(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > text.size()) return {0, 0};
  char32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and codes past U+10FFFF are not UTF-8.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {0, 0};
  return {code, length};
}

bool PlainLocale() {
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

// The plain locale: UTF-8 when the whole text is UTF-8, else the bytes as they are.
Result<std::string> FromPlainLocale(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    auto [code, length] = Utf8At(text, at);
    if (length == 0) return std::string(text);
    if (code > 0xFF) return NoLatin1(text.substr(at, length), code);
    out += static_cast<char>(code);
    at += length;
  }
  return out;
}

}  // namespace

Result<std::string> Latin1FromLocale(std::string_view text) {
  if (PlainLocale()) return FromPlainLocale(text);
  std::string out;
  std::mbstate_t state{};
  for (size_t at = 0; at < text.size();) {
    wchar_t wide = 0;
    const size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
      const std::string_view rest = text.substr(at, std::min<size_t>(4, text.size() - at));
      return Result<std::string>::Fail("the bytes " + NamedBytes(rest) + " are not text in the locale's encoding");
    }
    const size_t length = used == 0 ? 1 : used;  // a zero byte cannot come from argv
#if defined(__STDC_ISO_10646__)
    // wchar_t holds the character's Unicode code, whose first 256 are Latin-1.
    const auto code = static_cast<char32_t>(wide);
    if (code > 0xFF) return NoLatin1(text.substr(at, length), code);
    out += static_cast<char>(code);
#else
    out += text.substr(at, length);
#endif
    at += length;
  }
  return out;
}

}  // namespace veltrin

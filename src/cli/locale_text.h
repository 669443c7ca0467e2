#pragma once
// Symbol text typed on the command line. The studio holds a symbol as one Latin-1 byte, as its
// boxes take a typed character; the shell hands veltrin-batch the characters in the encoding
// of the user's locale. Converting here makes one rule give one grammar from both fronts.

#include <string>
#include <string_view>

#include "common/result.h"

namespace veltrin {

// The text's characters as Latin-1 bytes, decoded in the encoding of the current C locale
// (LC_CTYPE; main sets it from the environment). Fails, naming it, at the first character
// that has no Latin-1 form or at bytes that are not text in that encoding.
//
// The plain "C" (or "POSIX") locale says nothing about the encoding: scripts and containers
// often run with it while the terminal or the file sends UTF-8. There a text that is valid
// UTF-8 is read as UTF-8, and any other text is taken byte for byte (it is then Latin-1
// already, as a Latin-1 script would write it).
Result<std::string> Latin1FromLocale(std::string_view text);

}  // namespace veltrin

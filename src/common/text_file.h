#pragma once
// Files as the program writes and reads them. Text is written with CR LF line ends and read
// with CR LF or LF. A writer builds its file beside the target and renames it into place, so
// a failed write never leaves half a file or destroys the old one.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace veltrin {

// Where whole lines of text go.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Room for up to n bytes of text, to be filled in place and handed on with Wrote(end), which
  // writes what lies before end. Spares a copy where the sink keeps a buffer of its own; only
  // one Room may be open at a time.
  virtual char* Room(size_t n);
  virtual void Wrote(const char* end);
  // Writes text and CR LF.
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
  }

 private:
  char* roomStart_ = nullptr;  // the default Room's scratch
};

// The steps of an atomic write, in their order.
enum class WriteStep { Open, Write, Flush, Sync, Close, Rename };

// A test seam in the one place that writes files: every step of an atomic write asks the
// installed injector first, so a test can make any single step fail as a full or failing disk
// would. The program itself installs none.
class WriteFaultInjector {
 public:
  virtual ~WriteFaultInjector() = default;
  // 0 lets the step run; an errno value makes it fail with that error.
  virtual int Before(WriteStep step, const std::filesystem::path& target) = 0;
};
// Installs an injector for the calling thread; nullptr removes it.
void SetWriteFaultInjector(WriteFaultInjector* injector);
// The calling thread's injector, for a thread that writes on another's behalf to take over.
WriteFaultInjector* CurrentWriteFaultInjector();

class AtomicFile final : public TextSink {
 public:
  AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile() override;

  Status Open(const std::filesystem::path& target);
  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& Target() const { return target_; }

  void Write(std::string_view bytes) override;
  char* Room(size_t n) override;
  void Wrote(const char* end) override;
  // Flushes, closes and renames the file into place; on any failure the target is untouched.
  Status Commit();
  // Commit in two halves: Finish flushes and closes the file beside its target, PutInPlace
  // renames it there. A failure of either removes the file and leaves the target untouched.
  Status Finish();
  Status PutInPlace();
  // Closes and removes the unfinished file; the target is untouched.
  void Abandon();

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  class WriteBehind;

  std::unique_ptr<char[]> buffer_;  // text not yet handed to file_
  size_t used_ = 0;
  size_t capacity_ = 0;
  std::unique_ptr<WriteBehind> behind_;  // writes full buffers on a thread of its own
  bool failed_ = false;
  bool finished_ = false;
  int error_ = 0;

  void Flush();
  // Waits until every buffer handed to the writing thread is in the file.
  void Settle();
  Status Failed();
  void Put(std::string_view bytes);
};

// Commits two files that only make sense together (a model and its material library): both
// are put in place or neither is, and on a failure the old first file is put back.
Status CommitTogether(AtomicFile& first, AtomicFile& second);

// A file an action wrote, and what it holds (for reports such as veltrin-batch's).
struct WrittenFile {
  std::filesystem::path path;
  std::string what;
};

// Writes a whole file at once through AtomicFile.
Status WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The extension of a file name in lower case, with its dot (".png"); empty when it has none.
// A written file's format is chosen by it, whatever case the user typed.
std::string LowercaseExtension(const std::filesystem::path& name);

struct TextLimits {
  size_t maxFileBytes = size_t{16} << 20;
  size_t maxLineBytes = size_t{1} << 20;
  // Line 1 may be longer (a sub-system file holds a whole expanded string there).
  size_t maxFirstLineBytes = size_t{1} << 20;
};

// Reads a text file into lines (CR LF or LF; a last line without line end counts). Refuses
// files over the limits and files with control bytes other than tab, CR before LF, and LF.
Result<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path, const TextLimits& limits);

// Reads a whole file of bytes, refusing files larger than maxBytes.
Result<std::string> ReadBytes(const std::filesystem::path& path, size_t maxBytes);

}  // namespace veltrin

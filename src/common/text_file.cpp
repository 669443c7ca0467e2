#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace veltrin {

namespace {
constexpr size_t kFlushAt = size_t{1} << 20;

std::string Reason(int err) {
  return err ? std::string(std::strerror(err)) : std::string("write failed");
}

thread_local WriteFaultInjector* faults = nullptr;

int Fault(WriteStep step, const std::filesystem::path& target) {
  return faults ? faults->Before(step, target) : 0;
}

// A large file that a rename is about to replace, held open: its space is then freed when it is
// closed rather than during the rename. Freeing takes long enough (about 10 ms for 200 MB on
// tmpfs) that LetGo closes it on a thread of its own, not at the end of the action that wrote
// the new file. -1 when there is no such file (or it is not a plain file, or has other links).
int HoldIfLarge(const std::filesystem::path& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size < (off_t{16} << 20))
    return -1;
  return ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

void LetGo(int fd) {
  if (fd < 0) return;
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);  // no thread to be had: close it here
  }
}

}  // namespace

void SetWriteFaultInjector(WriteFaultInjector* injector) {
  faults = injector;
}

WriteFaultInjector* CurrentWriteFaultInjector() {
  return faults;
}

Status AtomicFile::Open(const std::filesystem::path& target) {
  Abandon();
  target_ = target;
  if (target.filename().empty()) return Status::Fail("No file name given for " + target.string());
  if (int err = Fault(WriteStep::Open, target))
    return Status::Fail("Cannot write " + target.string() + ": " + Reason(err));
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return Status::Fail("Cannot write " + target.string() + ": " + Reason(errno));
  // mkstemp makes the file private; give it the permissions a plain new file would get.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    int err = errno;
    ::close(fd);
    ::unlink(name.data());
    return Status::Fail("Cannot write " + target.string() + ": " + Reason(err));
  }
  temp_ = std::filesystem::path(std::string(name.data()));
  failed_ = false;
  error_ = 0;
  used_ = 0;
  return {};
}

// Full buffers of a large file go to the file on a thread of their own, so that whoever fills
// the next buffer does not wait for the copy into the file system. A few buffers wait at most;
// a failed write is kept and the buffers after it are dropped, for Settle to report.
class AtomicFile::WriteBehind {
 public:
  struct Buffer {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    size_t size = 0;
  };

  WriteBehind(std::FILE* file, std::filesystem::path target)
      : file_(file), target_(std::move(target)), thread_(&WriteBehind::Run, this, CurrentWriteFaultInjector()) {}
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;
  ~WriteBehind() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Queues a full buffer and gives back an empty one (a written one when there is one).
  Buffer Hand(Buffer full) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.size() < kQueued; });
    queue_.push_back(std::move(full));
    Buffer empty;
    if (!spare_.empty()) {
      empty = std::move(spare_.back());
      spare_.pop_back();
    }
    changed_.notify_all();
    return empty;
  }

  // Waits until the queue is written; the errno of the first failed write, or 0.
  int Settle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.empty() && !writing_; });
    return error_;
  }

 private:
  static constexpr size_t kQueued = 3;

  void Run(WriteFaultInjector* faults) {
    SetWriteFaultInjector(faults);
    std::unique_lock lock(mutex_);
    while (true) {
      changed_.wait(lock, [&] { return !queue_.empty() || stop_; });
      if (stop_) break;
      Buffer buffer = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
      const bool failed = error_ != 0;
      lock.unlock();
      int err = 0;
      if (!failed) {
        err = Fault(WriteStep::Write, target_);
        if (!err && std::fwrite(buffer.bytes.get(), 1, buffer.size, file_) != buffer.size) err = errno ? errno : EIO;
        if (!err) StartWriteBack(buffer.size);
      }
      lock.lock();
      if (err && !error_) error_ = err;
      writing_ = false;
      buffer.size = 0;
      spare_.push_back(std::move(buffer));
      changed_.notify_all();
    }
  }

  // Asks the kernel to start putting the written text on the disk every few megabytes, so that
  // the sync before the rename finds most of it there instead of waiting for all of it. Only a
  // request: the sync still decides, and reports any failure.
  void StartWriteBack(size_t bytes) {
    written_ += bytes;
    if (written_ - started_ < (off_t{8} << 20)) return;
    if (std::fflush(file_) != 0) return;  // Finish flushes again and reports it
    ::sync_file_range(::fileno(file_), started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
    started_ = written_;
  }

  std::FILE* file_;
  const std::filesystem::path target_;
  off_t written_ = 0;  // bytes handed to file_ by this thread
  off_t started_ = 0;  // bytes whose write-back was asked for
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Buffer> queue_;
  std::vector<Buffer> spare_;
  bool writing_ = false;
  bool stop_ = false;
  int error_ = 0;
  std::thread thread_;  // last: it starts once everything above is ready
};

AtomicFile::AtomicFile() = default;

AtomicFile::~AtomicFile() {
  Abandon();
}

void AtomicFile::Settle() {
  if (!behind_) return;
  const int err = behind_->Settle();
  if (err && !failed_) {
    failed_ = true;
    error_ = err;
  }
}

char* TextSink::Room(size_t n) {
  thread_local std::string scratch;
  if (scratch.size() < n) scratch.resize(n);
  roomStart_ = scratch.data();
  return roomStart_;
}

void TextSink::Wrote(const char* end) {
  Write(std::string_view(roomStart_, static_cast<size_t>(end - roomStart_)));
}

void AtomicFile::Flush() {
  if (!file_ || used_ == 0) return;
  if (used_ >= kFlushAt && !failed_) {
    // A full buffer: the writing thread takes it, and filling goes on in another. With no
    // thread to be had, it is written here, as a small file's is.
    if (!behind_) {
      try {
        behind_ = std::make_unique<WriteBehind>(file_, target_);
      } catch (const std::system_error&) {
      }
    }
    if (behind_) {
      WriteBehind::Buffer empty = behind_->Hand({std::move(buffer_), capacity_, used_});
      buffer_ = std::move(empty.bytes);
      capacity_ = empty.capacity;
      used_ = 0;
      return;
    }
  }
  Settle();
  Put(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void AtomicFile::Put(std::string_view bytes) {
  if (failed_) return;
  if (int err = Fault(WriteStep::Write, target_)) {
    failed_ = true;
    error_ = err;
  } else if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    error_ = errno;
  }
}

void AtomicFile::Write(std::string_view bytes) {
  if (!file_ || failed_) return;
  if (bytes.size() >= kFlushAt) {
    // A large block goes straight to the file rather than through the buffer.
    Flush();
    Settle();
    Put(bytes);
    return;
  }
  std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
  used_ += bytes.size();
  if (used_ >= kFlushAt) Flush();
}

char* AtomicFile::Room(size_t n) {
  if (n > capacity_ - used_) Flush();
  if (n > capacity_ - used_) {  // first use, or more than a buffer at once
    capacity_ = std::max(kFlushAt + kFlushAt / 4, used_ + n);
    auto larger = std::make_unique_for_overwrite<char[]>(capacity_);
    if (used_ != 0) std::memcpy(larger.get(), buffer_.get(), used_);
    buffer_ = std::move(larger);
  }
  return buffer_.get() + used_;
}

void AtomicFile::Wrote(const char* end) {
  if (!file_ || failed_) return;
  used_ = static_cast<size_t>(end - buffer_.get());
  if (used_ >= kFlushAt) Flush();
}

Status AtomicFile::Commit() {
  if (Status s = Finish(); !s.ok()) return s;
  return PutInPlace();
}

Status AtomicFile::Finish() {
  if (!file_) return Status::Fail("No file is open");
  Flush();
  Settle();
  behind_.reset();
  // Each step runs only while the ones before it went well; the file is closed in any case.
  auto step = [&](WriteStep which, auto&& run) {
    if (failed_) return;
    if (int err = Fault(which, target_)) {
      failed_ = true;
      error_ = err;
    } else if (int err = run()) {
      failed_ = true;
      error_ = err;
    }
  };
  step(WriteStep::Flush, [&] { return std::fflush(file_) != 0 ? errno : 0; });
  step(WriteStep::Sync, [&] { return ::fsync(::fileno(file_)) != 0 ? errno : 0; });
  const int closed = std::fclose(file_) != 0 ? errno : 0;
  file_ = nullptr;
  step(WriteStep::Close, [&] { return closed; });
  if (failed_) return Failed();
  finished_ = true;
  return {};
}

Status AtomicFile::PutInPlace() {
  if (!finished_) return Status::Fail("No file is finished");
  finished_ = false;
  if (int err = Fault(WriteStep::Rename, target_)) {
    error_ = err;
  } else {
    const int replaced = HoldIfLarge(target_);
    std::error_code ec;
    std::filesystem::rename(temp_, target_, ec);
    error_ = ec ? ec.value() : 0;
    LetGo(replaced);
  }
  if (error_) return Failed();
  temp_.clear();
  return {};
}

Status AtomicFile::Failed() {
  std::error_code ignored;
  std::filesystem::remove(temp_, ignored);
  temp_.clear();
  failed_ = true;
  return Status::Fail("Cannot write " + target_.string() + ": " + Reason(error_));
}

Status CommitTogether(AtomicFile& first, AtomicFile& second) {
  if (Status s = first.Finish(); !s.ok()) {
    second.Abandon();
    return s;
  }
  if (Status s = second.Finish(); !s.ok()) {
    first.Abandon();
    return s;
  }
  // The old first file is moved aside (a hidden name beside it) until the second is in place.
  const std::filesystem::path& target = first.Target();
  std::filesystem::path aside;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
    aside = target.parent_path() / ("." + target.filename().string() + ".old");
    std::filesystem::rename(target, aside, ec);
    if (ec) {
      first.Abandon();
      second.Abandon();
      return Status::Fail("Cannot write " + target.string() + ": " + ec.message());
    }
  }
  auto putBack = [&] {
    std::error_code ignored;
    if (aside.empty()) {
      std::filesystem::remove(target, ignored);
    } else {
      std::filesystem::rename(aside, target, ignored);
    }
  };
  if (Status s = first.PutInPlace(); !s.ok()) {
    if (!aside.empty()) putBack();
    second.Abandon();
    return s;
  }
  if (Status s = second.PutInPlace(); !s.ok()) {
    putBack();
    return s;
  }
  if (!aside.empty()) std::filesystem::remove(aside, ec);
  return {};
}

void AtomicFile::Abandon() {
  behind_.reset();  // the writing thread stops, its queue dropped, before the file goes
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
    temp_.clear();
  }
  used_ = 0;
  finished_ = false;
}

std::string LowercaseExtension(const std::filesystem::path& name) {
  std::string extension = name.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFile file;
  if (Status s = file.Open(target); !s.ok()) return s;
  file.Write(bytes);
  return file.Commit();
}

Result<std::string> ReadBytes(const std::filesystem::path& path, size_t maxBytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return Result<std::string>::Fail(path.string() + " is a folder, not a file");
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  if (!f) return Result<std::string>::Fail("Cannot open " + path.string() + ": " + Reason(errno));
  std::string data;
  char chunk[65536];
  size_t got = 0;
  bool tooBig = false;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (data.size() + got > maxBytes) {
      tooBig = true;
      break;
    }
    data.append(chunk, got);
  }
  bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (tooBig) {
    return Result<std::string>::Fail(path.string() + " is too large (more than " + std::to_string(maxBytes) +
                                     " bytes)");
  }
  if (readError) return Result<std::string>::Fail("Cannot read " + path.string());
  return data;
}

Result<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path, const TextLimits& limits) {
  using R = Result<std::vector<std::string>>;
  auto bytes = ReadBytes(path, limits.maxFileBytes);
  if (!bytes.ok()) return R::Fail(bytes.error());
  const std::string& data = *bytes;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t lf = data.find('\n', start);
    size_t end = lf == std::string::npos ? data.size() : lf;
    size_t textEnd = (end > start && data[end - 1] == '\r') ? end - 1 : end;
    size_t lineNo = lines.size() + 1;
    size_t maxLen = lineNo == 1 ? limits.maxFirstLineBytes : limits.maxLineBytes;
    if (textEnd - start > maxLen) {
      return R::Fail(path.string() + ": line " + std::to_string(lineNo) + " is longer than " + std::to_string(maxLen) +
                     " characters");
    }
    for (size_t k = start; k < textEnd; ++k) {
      auto c = static_cast<unsigned char>(data[k]);
      if (c < 0x20 && c != '\t') {
        return R::Fail(path.string() + " is not a text file (control byte " + std::to_string(c) + " in line " +
                       std::to_string(lineNo) + ")");
      }
    }
    lines.emplace_back(data, start, textEnd - start);
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace veltrin

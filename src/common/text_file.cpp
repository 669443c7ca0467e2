#include "common/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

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
  buffer_.clear();
  return {};
}

void AtomicFile::Flush() {
  if (!file_ || buffer_.empty()) return;
  Put(buffer_);
  buffer_.clear();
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
    Put(bytes);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushAt) Flush();
}

Status AtomicFile::Commit() {
  if (Status s = Finish(); !s.ok()) return s;
  return PutInPlace();
}

Status AtomicFile::Finish() {
  if (!file_) return Status::Fail("No file is open");
  Flush();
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
    std::error_code ec;
    std::filesystem::rename(temp_, target_, ec);
    error_ = ec ? ec.value() : 0;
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
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
    temp_.clear();
  }
  buffer_.clear();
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

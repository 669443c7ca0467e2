#pragma once
// Outcome of an operation on the user's input or files: a value, or the reason it failed.
// The studio turns a failure into one line in the message strip.

#include <optional>
#include <string>
#include <utility>

namespace veltrin {

class Status {
 public:
  Status() = default;
  static Status Fail(std::string why) {
    Status s;
    s.error_ = std::move(why);
    if (s.error_.empty()) s.error_ = "failed";
    return s;
  }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}               // NOLINT: implicit on purpose
  Result(const Status& failure) : error_(failure.error()) {}  // NOLINT
  static Result Fail(std::string why) { return Result(Status::Fail(std::move(why))); }

  bool ok() const { return value_.has_value(); }
  const std::string& error() const { return error_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace veltrin

// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value, or why not: the one way the core, the game data and the tool
// give back something that can fail. The reason is meant for the user.

#include <QString>

#include <cassert>
#include <optional>
#include <utility>

namespace varnel {

// Why something failed, as a value that converts to any Result:
// `return Fail(text);`.
struct Fault {
  QString message;
};

inline Fault Fail(QString message) { return {std::move(message)}; }

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor): a value is a success
  Result(Fault fault) : message_(std::move(fault.message)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Empty on success.
  const QString& message() const { return message_; }

  T& value() {
    assert(ok());
    return *value_;
  }
  const T& value() const {
    assert(ok());
    return *value_;
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::optional<T> value_;
  QString message_;
};

// Success or why not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Fault fault)
      : ok_(false), message_(std::move(fault.message)) {}  // NOLINT(google-explicit-constructor)

  static Result Success() { return {}; }
  static Result Failure(QString text) { return Fault{std::move(text)}; }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const QString& message() const { return message_; }

  // Any failed result's reason as a Status.
  template <typename T>
  static Result From(const Result<T>& other) {
    return other.ok() ? Result() : Result(Fault{other.message()});
  }

 private:
  bool ok_ = true;
  QString message_;
};

using Status = Result<void>;

// Moves a success's value into `into` and gives the outcome as a Status:
// for bodies that must give a Status, such as RunGuarded's.
template <typename T>
Status TakeValue(Result<T> result, T& into) {
  if (!result.ok()) return Fault{result.message()};
  into = std::move(*result);
  return Status::Success();
}

}  // namespace varnel

#pragma once
// Results of core operations. The core never shows UI and never exits: it
// hands back what failed, on which file or value and why. Messages are UTF-8
// diagnostics (paths on this platform are UTF-8); program texts stay GBK.

#include <optional>
#include <string>
#include <utility>

namespace zorvane {

class Status {
public:
    Status() = default;
    static Status Ok() { return {}; }
    static Status Fail(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return message_; }

private:
    explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}
    bool failed_ = false;
    std::string message_;
};

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : error_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const std::string& message() const { return error_.message(); }
    const Status& status() const { return error_; }

private:
    std::optional<T> value_;
    Status error_;
};

}  // namespace zorvane

#pragma once

// The answers of the host's object-style interfaces: a value or an error, never an exception.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/UniString.hpp"

#include <optional>
#include <utility>
#include <variant>

namespace ACAPI {

struct Error {
    GSErrCode kind;
    GS::UniString text;
};

template <typename T>
class Result {
public:
    static Result Ok(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    static Result Err(Error error) { return Result(std::in_place_index<1>, std::move(error)); }

    bool IsOk() const { return value_.index() == 0; }
    bool IsErr() const { return value_.index() == 1; }
    // Only after IsOk (respectively IsErr) answered true.
    const T& Unwrap() const { return *std::get_if<0>(&value_); }
    T& Unwrap() { return *std::get_if<0>(&value_); }
    const Error& UnwrapErr() const { return *std::get_if<1>(&value_); }

private:
    template <std::size_t Index, typename Value>
    Result(std::in_place_index_t<Index> index, Value&& value) : value_(index, std::forward<Value>(value))
    {
    }
    std::variant<T, Error> value_;
};

template <>
class Result<void> {
public:
    static Result Ok() { return Result(std::nullopt); }
    static Result Err(Error error) { return Result(std::move(error)); }

    bool IsOk() const { return !error_.has_value(); }
    bool IsErr() const { return error_.has_value(); }
    // Only after IsErr answered true.
    const Error& UnwrapErr() const { return *error_; }

private:
    explicit Result(std::optional<Error> error) : error_(std::move(error)) {}
    std::optional<Error> error_;
};

// The error of a host call that answered code; success for 0.
inline Result<void> ResultOfCode(GSErrCode code, const char* what)
{
    return code == NoError ? Result<void>::Ok() : Result<void>::Err(Error{code, GS::UniString(what)});
}

}  // namespace ACAPI

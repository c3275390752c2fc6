// Coroutine: the C++20 coroutine library types under one name, engine::coro. They come from
// <coroutine>, or from <experimental/coroutine> where the standard library has only that
// (the libc++ of emscripten 3.1, which the web build uses); the compiler finds its traits in
// either place.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>

namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace engine::coro
#else
#include <experimental/coroutine>

namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace engine::coro
#endif

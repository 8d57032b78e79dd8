// engine/core/coroutine_compat.h — picks the standard or the experimental coroutine header,
// whichever the standard library has (older libc++ only has the experimental one).
#pragma once

#if __has_include(<coroutine>) && !defined(TF_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace tf::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tf::coro
#else
#include <experimental/coroutine>
namespace tf::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tf::coro
#endif

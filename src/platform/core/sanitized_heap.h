#pragma once

// GLIMMER_SANITIZED_HEAP is defined when a sanitizer owns the heap: glibc's allocator calls then
// neither see nor trim it, and memory mapped by hand would escape the sanitizer's checks.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define GLIMMER_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GLIMMER_SANITIZED_HEAP 1
#endif

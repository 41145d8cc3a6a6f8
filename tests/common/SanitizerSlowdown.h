#pragma once

// A build with AddressSanitizer or ThreadSanitizer checks every memory access and runs many times
// slower: a test's patience with the program, there to end a hang and not to time anything, is
// that much longer there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kSanitizerSlowdown = 10;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

// AddressSanitizer keeps freed memory aside for a while and adds memory of its own, so the
// process's resident memory says nothing about the program's there.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kResidentMemoryIsTheProgramsOwn = false;
#else
inline constexpr bool kResidentMemoryIsTheProgramsOwn = true;
#endif

/* The stack protector's runtime of the MinGW-w64 build: the cookie that code
   built with -fstack-protector-strong checks before it returns, and what
   happens when a check fails. Every image of the build links it (see
   CompilerSettings.cmake), in place of the toolchain's libssp: that one
   draws its cookie through a CryptoAPI context, which loads advapi32 and
   the provider's libraries into every process before its first
   instruction of ours, a second start that only hands over included
   (docs/performance.md has what that costs).

   The cookie is drawn once per image at its start: from the clocks, the
   process and thread identities and the addresses that ASLR chose, and from
   the processor's random number generator where it has one. GCC's checks
   compare a frame's copy with this value as it is; unlike /GS, nothing
   mixes the cookie with the frame's stack pointer, so every frame of an
   image holds the same value. The check guards against a stack buffer
   overrun that would reach a return address; an attacker would have to
   know the cookie of this very process.

   Built with MinGW-w64 only (GCC's attributes and assembly): Microsoft's
   compiler has its own (/GS). */
#include <windows.h>

#include <cpuid.h>
#include <stdint.h>
#include <x86intrin.h>

/* Where Microsoft's runtime starts from too. Replaced by SetStackCookie,
   one of the image's constructors: they run one after the other from the
   runtime's start-up code, which checks no cookie itself, so a function
   that checks one never runs across the change (those that run before it
   check this value at both ends). */
#define INITIAL_COOKIE 0x00002B992DDFA232ull

uintptr_t __stack_chk_guard = INITIAL_COOKIE;

static uint64_t Mix(uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9ull;
  value ^= value >> 27;
  value *= 0x94d049bb133111ebull;
  value ^= value >> 31;
  return value;
}

__attribute__((target("rdrnd"))) static int DrawFromProcessor(uint64_t* value) {
  unsigned long long drawn = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (_rdrand64_step(&drawn)) {
      *value = drawn;
      return 1;
    }
  }
  return 0;
}

static uint64_t DrawCookie(void) {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  uint64_t cookie = Mix((uint64_t)counter.QuadPart ^ __rdtsc());
  cookie = Mix(cookie ^ (((uint64_t)now.dwHighDateTime << 32) | now.dwLowDateTime));
  cookie = Mix(cookie ^ (((uint64_t)GetCurrentProcessId() << 32) | GetCurrentThreadId()) ^ GetTickCount64());
  /* Where the stack and this image lie. */
  cookie = Mix(cookie ^ (uintptr_t)&counter ^ ((uint64_t)(uintptr_t)&__stack_chk_guard << 20));
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  uint64_t drawn = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_RDRND) != 0 && DrawFromProcessor(&drawn)) {
    cookie = Mix(cookie ^ drawn);
  }
  return cookie;
}

__attribute__((constructor)) static void SetStackCookie(void) {
  const uint64_t cookie = DrawCookie();
  __stack_chk_guard = cookie != 0 && cookie != INITIAL_COOKIE ? cookie : INITIAL_COOKIE ^ (uintptr_t)&cookie;
}

/* The stack is not to be trusted any more: the process ends here, running
   nothing of its own (no handler, no library's detach code). Where the
   system has the fast-fail interrupt (Windows 8 and later) it ends the
   process as a failed /GS check does, with its code for a stack cookie;
   on Windows 7 the process terminates itself with the status a failed
   check reports, STATUS_STACK_BUFFER_OVERRUN. */
__attribute__((noreturn)) void __stack_chk_fail(void) {
  if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) {
    __asm__ volatile("int $0x29" : : "c"(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE) : "memory");
  }
  TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
  for (;;) {
  }
}

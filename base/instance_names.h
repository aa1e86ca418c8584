// The names by which a second start, the installer and the tests find the
// running instance: the class of its top-level window and its
// single-instance mutex (in the logon session's namespace).
#ifndef CORVANE_BASE_INSTANCE_NAMES_H_
#define CORVANE_BASE_INSTANCE_NAMES_H_

namespace corvane {

inline constexpr wchar_t kWindowClassName[] = L"FLUTTER_MIRL_WIN32_WINDOW";
inline constexpr wchar_t kSingleInstanceMutexName[] = L"mirl.mutex";

}  // namespace corvane

#endif  // CORVANE_BASE_INSTANCE_NAMES_H_

/*
 * Keeps the delegates in a list, one entry per pair of owner and function, and offers each message
 * down that list until one handles it.
 */
#include "engine/windows/window_proc_delegates.h"

#include <algorithm>

namespace flutter {

void WindowProcDelegates::Register(FlutterDesktopPluginRegistrarRef owner,
                                   FlutterDesktopWindowProcCallback delegate,
                                   void* user_data) {
  if (delegate == nullptr) {
    return;
  }
  const auto existing = std::find_if(entries_.begin(), entries_.end(), Is(owner, delegate));
  if (existing != entries_.end()) {
    existing->user_data = user_data;
    return;
  }
  entries_.push_back(Entry{owner, delegate, user_data});
}

void WindowProcDelegates::Unregister(FlutterDesktopPluginRegistrarRef owner,
                                     FlutterDesktopWindowProcCallback delegate) {
  // Register keeps pairs unique, so this removes one entry at most; an unknown pair changes
  // nothing.
  std::erase_if(entries_, Is(owner, delegate));
}

std::optional<LRESULT> WindowProcDelegates::Offer(HWND window,
                                                  UINT message,
                                                  WPARAM wparam,
                                                  LPARAM lparam) const {
  // A delegate may change `entries_` while it runs, which would invalidate iterators, so the loop
  // walks a copy. One registered meanwhile waits for the next message.
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& entry : snapshot) {
    // Looking the entry up again skips a removed delegate and picks up user data changed since the
    // copy.
    const auto current =
        std::find_if(entries_.begin(), entries_.end(), Is(entry.owner, entry.delegate));
    if (current == entries_.end()) {
      continue;
    }
    LRESULT result = 0;
    // A value left in `result` by a delegate that returns false is dropped.
    if (current->delegate(window, message, wparam, lparam, current->user_data, &result)) {
      return result;
    }
  }
  return std::nullopt;
}

}  // namespace flutter

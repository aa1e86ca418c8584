/*
 * Gives a plugin the messenger, the view and the top-level window messages behind one registrar
 * handle. However many delegates there are, the C side knows a single callback with this object as
 * its user data: it is registered with the first delegate and withdrawn with the last, or by the
 * destructor.
 */
#include "flutter/plugin_registrar_windows.h"

#include <utility>
#include <vector>

namespace flutter {

PluginRegistrarWindows::PluginRegistrarWindows(FlutterDesktopPluginRegistrarRef registrar)
    : registrar_(registrar),
      messenger_(std::make_unique<BinaryMessengerImpl>(
          FlutterDesktopPluginRegistrarGetMessenger(registrar))) {}

PluginRegistrarWindows::~PluginRegistrarWindows() {
  if (!delegates_.empty()) {
    FlutterDesktopPluginRegistrarUnregisterTopLevelWindowProcDelegate(registrar_,
                                                                      &OnTopLevelWindowProc);
  }
}

FlutterView* PluginRegistrarWindows::GetView() {
  // Asked afresh each time, so a view that has gone is never handed out.
  const FlutterDesktopViewRef current = FlutterDesktopPluginRegistrarGetView(registrar_);
  // An unchanged handle keeps the same FlutterView; a changed one destroys it, so pointers
  // returned earlier become invalid.
  if (current != view_handle_) {
    view_handle_ = current;
    view_ = current != nullptr ? std::make_unique<FlutterView>(current) : nullptr;
  }
  return view_.get();
}

int PluginRegistrarWindows::RegisterTopLevelWindowProcDelegate(WindowProcDelegate delegate) {
  if (delegates_.empty()) {
    FlutterDesktopPluginRegistrarRegisterTopLevelWindowProcDelegate(registrar_,
                                                                    &OnTopLevelWindowProc, this);
  }
  // Ids count up and are not reused after a removal, so an old id cannot remove a later delegate.
  const int id = ++last_delegate_id_;
  delegates_[id] = std::move(delegate);
  return id;
}

void PluginRegistrarWindows::UnregisterTopLevelWindowProcDelegate(int id) {
  // An unknown id erases nothing and must not withdraw the callback a second time.
  if (delegates_.erase(id) != 0 && delegates_.empty()) {
    FlutterDesktopPluginRegistrarUnregisterTopLevelWindowProcDelegate(registrar_,
                                                                      &OnTopLevelWindowProc);
  }
}

bool PluginRegistrarWindows::OnTopLevelWindowProc(HWND hwnd,
                                                  UINT message,
                                                  WPARAM wparam,
                                                  LPARAM lparam,
                                                  void* user_data,
                                                  LRESULT* result) {
  auto* registrar = static_cast<PluginRegistrarWindows*>(user_data);
  // A delegate may unregister delegates while it runs.
  std::vector<int> ids;
  // Erasing during the loop would invalidate its iterator, so the ids are copied first. Delegates
  // added meanwhile wait for the next message.
  for (const auto& [id, delegate] : registrar->delegates_) {
    ids.push_back(id);
  }
  for (const int id : ids) {
    const auto found = registrar->delegates_.find(id);
    if (found == registrar->delegates_.end()) {
      continue;
    }
    // A copy, so a delegate that unregisters itself is not destroyed while it runs.
    const WindowProcDelegate delegate = found->second;
    if (const std::optional<LRESULT> handled = delegate(hwnd, message, wparam, lparam)) {
      *result = *handled;
      return true;
    }
  }
  return false;
}

}  // namespace flutter

// COM strings (BSTR) for the Task Scheduler calls: owned for one call and
// freed on every path, read back into std::wstring.
#ifndef CORVANE_BASE_COM_STRING_H_
#define CORVANE_BASE_COM_STRING_H_

#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>

namespace corvane {

class ComString {
 public:
  ComString() = default;
  // Copies `text` up to its first NUL, as SysAllocString does.
  explicit ComString(const std::wstring& text);
  ~ComString();

  ComString(const ComString&) = delete;
  ComString& operator=(const ComString&) = delete;

  BSTR get() const { return value_; }
  // Out-parameter slot for a getter; frees what was held before.
  BSTR* Receive();
  // A null string reads as empty.
  std::wstring ToWide() const;

 private:
  BSTR value_ = nullptr;
};

// Calls `call` with `text` as a COM string. A string that cannot be allocated
// fails the call with E_OUTOFMEMORY instead of passing null for it.
template <class Call>
HRESULT CallWithComString(const std::wstring& text, Call&& call) {
  ComString value(text);
  if (value.get() == nullptr) {
    return E_OUTOFMEMORY;
  }
  return call(value.get());
}

// Reads a string property through `getter`; nothing when the read failed.
template <class Getter>
std::optional<std::wstring> ReadComString(Getter&& getter) {
  ComString value;
  if (FAILED(getter(value.Receive()))) {
    return std::nullopt;
  }
  return value.ToWide();
}

// A VT_EMPTY variant: "not given" for Connect and RegisterTaskDefinition.
// It owns nothing, so it needs no clearing.
VARIANT EmptyVariant();

}  // namespace corvane

#endif  // CORVANE_BASE_COM_STRING_H_

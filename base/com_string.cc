/*
 * Keeps at most one BSTR per object, with null as the empty state.
 */
#include "base/com_string.h"

namespace corvane {

ComString::ComString(const std::wstring& text) : value_(SysAllocString(text.c_str())) {}

ComString::~ComString() { SysFreeString(value_); }

BSTR* ComString::Receive() {
  SysFreeString(value_);
  // A getter that fails without writing must not leave a freed pointer for the destructor.
  value_ = nullptr;
  return &value_;
}

std::wstring ComString::ToWide() const {
  if (value_ == nullptr) {
    return {};
  }
  return std::wstring(value_, SysStringLen(value_));
}

VARIANT EmptyVariant() {
  VARIANT empty;
  VariantInit(&empty);
  return empty;
}

}  // namespace corvane

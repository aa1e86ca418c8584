// The get and put methods of model objects: each is a call point that may be
// failed, and otherwise reads or writes one field. An unset string reads as
// a null BSTR, as the service gives it; a null BSTR written means empty.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_MODEL_PROPERTY_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_MODEL_PROPERTY_H_

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <optional>
#include <string>

#include "standin/task_scheduler/task_scheduler_model.h"

namespace corvane::standin {

template <class Value>
HRESULT GetValue(TaskSchedulerModel& model, ModelCall call, const Value& field, Value* out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  const HRESULT result = model.Enter(call);
  if (SUCCEEDED(result)) {
    *out = field;
  }
  return result;
}

template <class Value>
HRESULT PutValue(TaskSchedulerModel& model, ModelCall call, Value& field, Value value) {
  const HRESULT result = model.Enter(call);
  if (SUCCEEDED(result)) {
    field = value;
  }
  return result;
}

inline HRESULT GetText(TaskSchedulerModel& model, ModelCall call, const std::wstring& field,
                       BSTR* out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = nullptr;
  const HRESULT result = model.Enter(call);
  if (FAILED(result) || field.empty()) {
    return result;
  }
  *out = SysAllocStringLen(field.data(), static_cast<UINT>(field.size()));
  return *out != nullptr ? result : E_OUTOFMEMORY;
}

inline HRESULT PutText(TaskSchedulerModel& model, ModelCall call, std::wstring& field, BSTR value) {
  const HRESULT result = model.Enter(call);
  if (SUCCEEDED(result)) {
    field = value != nullptr ? std::wstring(value, SysStringLen(value)) : std::wstring();
  }
  return result;
}

// The 0-based slot of a collection's item asked for by its 1-based
// position, or nothing when the position is not one of `count`.
inline std::optional<size_t> ItemSlot(LONG position, size_t count) {
  if (position < 1 || static_cast<size_t>(position) > count) {
    return std::nullopt;
  }
  return static_cast<size_t>(position) - 1;
}

// The same for a position given as any integer variant (by value: MinGW's
// VariantChangeType takes its source as writable).
inline std::optional<size_t> ItemSlot(VARIANT index, size_t count) {
  VARIANT position;
  VariantInit(&position);
  if (FAILED(VariantChangeType(&position, &index, 0, VT_I4))) {
    return std::nullopt;
  }
  return ItemSlot(position.lVal, count);
}

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_MODEL_PROPERTY_H_

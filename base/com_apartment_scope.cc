#include "base/com_apartment_scope.h"

#include <objbase.h>

namespace corvane {

ComApartmentScope::ComApartmentScope()
    : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartmentScope::~ComApartmentScope() {
  // A thread already in another apartment (RPC_E_CHANGED_MODE) was not
  // initialised by us and must not be uninitialised by us either.
  if (initialized_) {
    CoUninitialize();
  }
}

}  // namespace corvane

// A single-threaded COM apartment for the lifetime of the scope, on the thread
// that made it. Uninitialises only when its own initialisation succeeded.
#ifndef CORVANE_BASE_COM_APARTMENT_SCOPE_H_
#define CORVANE_BASE_COM_APARTMENT_SCOPE_H_

namespace corvane {

class ComApartmentScope {
 public:
  ComApartmentScope();
  ~ComApartmentScope();

  ComApartmentScope(const ComApartmentScope&) = delete;
  ComApartmentScope& operator=(const ComApartmentScope&) = delete;

 private:
  bool initialized_ = false;
};

}  // namespace corvane

#endif  // CORVANE_BASE_COM_APARTMENT_SCOPE_H_

#pragma once
// The services of one World, by type: the physics, the render lists, the input, the interface and
// whatever the host hands the game (analytics, the trusted clock, the URL opener). A component
// reaches its services through its World instead of process-wide instances, so two Worlds never
// see each other's state and nothing outlives the World that held it.
//
//   world.provide(&input);                 // the host, or a subsystem made for that World
//   if (auto* c = world().service<Controls>()) ...   // nullptr when nobody provided one
//   world().require<PhysicsWorld>()        // a service the caller cannot do without
//
// Lookup is an index into a small array (every type gets its number once per process), so it is
// cheap enough for a per-frame path.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace dq {

namespace detail {
/// The next free slot number; each service type takes one on first use.
size_t nextServiceSlot();
template <class T>
size_t serviceSlot() {
  static const size_t slot = nextServiceSlot();
  return slot;
}
}  // namespace detail

class ServiceTable {
 public:
  /// Provides one service for as long as the Provision lives: it withdraws the service when it
  /// goes, unless the table went first (then there is nothing to withdraw from). A service that
  /// may die before its World (an Input in a test, the host's interface) holds one.
  template <class T>
  class Provision {
   public:
    Provision() = default;
    Provision(ServiceTable& table, T* service) : table_(table.alive_), service_(service) {
      table.provide(service);
    }
    ~Provision() { reset(); }
    Provision(Provision&& other) noexcept
        : table_(std::move(other.table_)), service_(std::exchange(other.service_, nullptr)) {}
    Provision& operator=(Provision&& other) noexcept {
      if (this != &other) {
        reset();
        table_ = std::move(other.table_);
        service_ = std::exchange(other.service_, nullptr);
      }
      return *this;
    }
    /// Withdraws the service now (if its table still lives).
    void reset() {
      if (auto table = table_.lock()) (*table)->withdraw(service_);
      table_.reset();
      service_ = nullptr;
    }

   private:
    std::weak_ptr<ServiceTable*> table_;
    T* service_ = nullptr;
  };

  ServiceTable() = default;
  ~ServiceTable() {
    alive_.reset();
    clear();
  }
  ServiceTable(const ServiceTable&) = delete;  // deleted on purpose: owned services are not copied
  ServiceTable& operator=(const ServiceTable&) = delete;

  /// Makes `service` the T of this table (not owned; nullptr withdraws whatever is there).
  template <class T>
  void provide(T* service) {
    const size_t slot = detail::serviceSlot<std::remove_cv_t<T>>();
    if (slot >= slots_.size()) {
      if (!service) return;
      slots_.resize(slot + 1, nullptr);
    }
    slots_[slot] = const_cast<std::remove_cv_t<T>*>(service);
  }

  /// Provides `service` until the returned Provision goes.
  template <class T>
  [[nodiscard]] Provision<T> provideWhileAlive(T* service) {
    return Provision<T>(*this, service);
  }

  /// Withdraws `service` if it is the T provided now (a later provider is left in place).
  template <class T>
  void withdraw(const T* service) {
    const size_t slot = detail::serviceSlot<std::remove_cv_t<T>>();
    if (slot < slots_.size() && slots_[slot] == service) slots_[slot] = nullptr;
  }

  /// The T provided, or nullptr.
  template <class T>
  T* get() const {
    const size_t slot = detail::serviceSlot<std::remove_cv_t<T>>();
    return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
  }

  /// The T provided; throws std::logic_error naming the type when there is none.
  template <class T>
  T& require() const {
    if (T* service = get<T>()) return *service;
    throw std::logic_error(std::string("required service missing: ") + typeid(T).name());
  }

  /// Makes a T owned by the table and provides it (replacing any T provided before).
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    return own<T, T>(std::forward<Args>(args)...);
  }

  /// The T provided, else a `Made` (a T or a class derived from it; default-constructed and owned
  /// by the table) provided as the T from now on: a World without the host's analytics records in
  /// memory, one without a URL opener records the addresses.
  template <class T, class Made = T>
  T& obtain() {
    if (T* service = get<T>()) return *service;
    return own<T, Made>();
  }

  /// Withdraws everything and destroys the owned services, the last made first.
  void clear() {
    slots_.clear();
    while (!owned_.empty()) owned_.pop_back();
  }

 private:
  template <class T, class Made, class... Args>
  T& own(Args&&... args) {
    auto owned = std::make_shared<Made>(std::forward<Args>(args)...);
    T& service = *owned;
    owned_.push_back(std::move(owned));
    provide<T>(&service);
    return service;
  }

  std::shared_ptr<ServiceTable*> alive_ = std::make_shared<ServiceTable*>(this);
  std::vector<void*> slots_;
  std::vector<std::shared_ptr<void>> owned_;
};

}  // namespace dq

#pragma once
// Named content assets by kind ("material", "texture", "prefab", ...). Each kind has a resolver
// that makes an asset from its name; content files reach every asset through one library.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/asset.h"

namespace dq {

/// Owns the loaded assets (each stays loaded until releaseUnused or the library goes) and the
/// resolvers that load them. Resolvers may ask the library for other assets (a prefab for its
/// materials); an asset that needs itself while loading is refused as a cycle.
class AssetLibrary {
 public:
  /// Makes the asset called `name`; on failure returns nullptr and says why in `error` (one line).
  using Resolver =
      std::function<std::shared_ptr<Asset>(const std::string& name, std::string& error)>;

  AssetLibrary() = default;
  AssetLibrary(const AssetLibrary&) =
      delete;  // deleted on purpose: resolvers keep a reference to it
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  /// Adds (or replaces) the resolver of `kind`.
  void registerKind(std::string kind, Resolver resolver);
  bool hasKind(std::string_view kind) const;
  /// Registered kinds, sorted.
  std::vector<std::string> kinds() const;

  /// Puts a ready-made asset in the library under its own kind and name (tests, generated assets);
  /// it is found even when its kind has no resolver.
  void add(std::shared_ptr<Asset> asset);

  /// The asset of `kind` called `name`, loaded through the kind's resolver on first use. nullptr
  /// with a one-line `error` if the kind is unknown, the resolver fails or a cycle is found.
  std::shared_ptr<Asset> get(std::string_view kind, std::string_view name, std::string& error);
  /// As get, cast to A; a kind that yields another class is an error.
  template <class A>
  std::shared_ptr<A> get(std::string_view kind, std::string_view name, std::string& error);

  /// Forgets loaded assets that nothing else holds any more.
  void releaseUnused();
  size_t loadedCount() const { return loaded_.size(); }

 private:
  using Key = std::pair<std::string, std::string>;  // kind, name
  std::map<std::string, Resolver, std::less<>> resolvers_;
  std::map<Key, std::shared_ptr<Asset>> loaded_;
  std::vector<Key> loading_;  // resolvers running now, outermost first
};

template <class A>
std::shared_ptr<A> AssetLibrary::get(std::string_view kind, std::string_view name,
                                     std::string& error) {
  std::shared_ptr<Asset> a = get(kind, name, error);
  if (!a) return nullptr;
  auto typed = std::dynamic_pointer_cast<A>(a);
  if (!typed) error = std::string(kind) + " '" + std::string(name) + "' is not of the class needed";
  return typed;
}

}  // namespace dq

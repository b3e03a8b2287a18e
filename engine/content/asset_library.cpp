/*
 * Hands out assets by kind and name, loading them through the kind's resolver at the first request
 * and sharing the result afterwards. A resolver may call back into get; loading_ records the
 * requests under way, so a circle ends in an error instead of endless recursion.
 */
#include "engine/content/asset_library.h"

#include <algorithm>
#include <cassert>

namespace dq {

void AssetLibrary::registerKind(std::string kind, Resolver resolver) {
  assert(resolver && "registerKind needs a resolver; to forget a kind, register one that fails");
  resolvers_[std::move(kind)] = std::move(resolver);
}

bool AssetLibrary::hasKind(std::string_view kind) const {
  return resolvers_.find(kind) != resolvers_.end();
}

std::vector<std::string> AssetLibrary::kinds() const {
  std::vector<std::string> out;
  for (auto& [kind, resolver] : resolvers_) out.push_back(kind);
  return out;
}

void AssetLibrary::add(std::shared_ptr<Asset> asset) {
  assert(asset && "AssetLibrary::add needs an asset");
  Key key{asset->kind(), asset->name()};
  loaded_[std::move(key)] = std::move(asset);
}

std::shared_ptr<Asset> AssetLibrary::get(std::string_view kind, std::string_view name,
                                         std::string& error) {
  Key key{std::string(kind), std::string(name)};
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  auto resolver = resolvers_.find(kind);
  if (resolver == resolvers_.end()) {
    std::string known;
    for (auto& [k, r] : resolvers_) known += (known.empty() ? "" : ", ") + k;
    error =
        "unknown asset kind '" + key.first + "' (kinds: " + (known.empty() ? "none" : known) + ")";
    return nullptr;
  }
  // If prefab A needs B and B needs A, loading_ holds A and B when A is asked for again.
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    error = key.first + " '" + key.second + "' needs itself while it loads";
    return nullptr;
  }
  loading_.push_back(key);
  std::string why;
  std::shared_ptr<Asset> asset = resolver->second(key.second, why);
  loading_.pop_back();
  if (!asset) {
    // A failure is not stored, so the next request runs the resolver again.
    error = why.empty() ? "no " + key.first + " '" + key.second + "'" : why;
    return nullptr;
  }
  if (asset->kind() != key.first) {
    error = "the " + key.first + " resolver gave '" + key.second + "' as a " + asset->kind();
    return nullptr;
  }
  // Stored under the name asked for, which may differ from asset->name().
  loaded_[key] = asset;
  return asset;
}

void AssetLibrary::releaseUnused() {
  // A count of 1 is the library's own pointer. An asset held by another one dropped in this pass
  // may stay until the next call.
  std::erase_if(loaded_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace dq

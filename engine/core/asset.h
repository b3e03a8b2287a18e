#pragma once
// Base of shared content assets (materials, textures, sprites, sound clips, meshes, fonts, prefabs).

#include <memory>
#include <string>
#include <string_view>

namespace dq {

struct Value;

/// An asset is shared by every object that uses it and lives as long as one of them holds it.
class Asset {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;  // deleted on purpose: assets are shared, never duplicated by accident
  Asset& operator=(const Asset&) = delete;

  const std::string& name() const { return name_; }
  /// Kind of asset as written in content files ("material", "prefab", ...).
  virtual const char* kind() const = 0;

  /// Named members that tools read and write (a material's "color"); false when there is none.
  virtual bool getMember(std::string_view name, Value& out) const;
  virtual bool setMember(std::string_view name, const Value& value, std::string& error);

 private:
  std::string name_;
};

}  // namespace dq

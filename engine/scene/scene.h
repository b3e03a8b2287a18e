#pragma once
// A loaded scene: a name, a place in the scene list and its root objects.

#include <string>
#include <vector>

namespace dq {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }  ///< -1 for the persistent scene
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  int buildIndex_;
  std::vector<GameObject*> roots_;
};

}  // namespace dq

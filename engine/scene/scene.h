#pragma once
// A loaded scene: a name, a place in the scene list and its root objects.

#include <functional>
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

  /// Unloading: hands the roots to `destroyNow` front to back. The list is taken out of the scene
  /// first, so each root's detach has nothing to search and searches meanwhile no longer see the
  /// scene; roots that moved to another scene are skipped, and objects made by destruction steps
  /// go in the next round, until none is left.
  void destroyRoots(const std::function<void(GameObject&)>& destroyNow);

 private:
  friend class GameObject;  // an object enters and leaves the roots itself
  std::string name_;
  int buildIndex_;
  std::vector<GameObject*> roots_;
};

}  // namespace dq

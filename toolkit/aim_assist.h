#pragma once
// Aim help for a vehicle's guns: which target lies in the line of fire, and where to send a round
// so that it meets a moving target.

#include <glm/vec3.hpp>
#include <optional>

namespace dq::kit {

/// What a gun knows of a target when it fires.
struct LeadTarget {
  glm::vec3 position{0.0f};  ///< world position now
  glm::vec3 velocity{0.0f};  ///< m/s, relative to the round's carrier (the round inherits it)
};

/// The unit direction in which a round fired from `muzzle` at `roundSpeed` (m/s) meets `target`,
/// when the target lies within `coneDegrees` of `forward` (unit) as seen from the muzzle; nullopt
/// when it lies outside the cone, on the muzzle, or the cone or speed is not positive. A target
/// the round cannot catch (it moves away faster than the round flies) is aimed at where it is.
std::optional<glm::vec3> leadDirection(glm::vec3 muzzle, glm::vec3 forward, const LeadTarget& target,
                                       float roundSpeed, float coneDegrees);

/// Seconds a round at `speed` takes to meet a target at `offset` (from the muzzle) moving at
/// `velocity`: the smallest positive root of |offset + velocity t| = speed t; nullopt when none.
std::optional<float> interceptTime(glm::vec3 offset, glm::vec3 velocity, float speed);

}  // namespace dq::kit

#pragma once
// The player's balance ("Points" in the store) changes only through here, so a reward or a price
// can never wrap it: a balance near the top stays at the top, one near the bottom at the bottom.

#include <cstdint>

namespace dq {
class PrefStore;
}

namespace game {

/// `balance` moved by `change`, held to the int range instead of wrapping.
std::int32_t saturatedBalance(std::int32_t balance, std::int64_t change);

/// Adds `change` (negative: spends) to the stored balance, saturating; returns the new balance.
std::int32_t changeBalance(dq::PrefStore& prefs, std::int64_t change);

}  // namespace game

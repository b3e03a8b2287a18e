#pragma once
// Registration of the on-screen control widgets.

namespace dq {

/// Adds TouchStick and TouchButton to ClassRegistry::global().
void registerInputComponents();

}  // namespace dq

#pragma once
// Registers the rendering components with the class registry so scene files can name them.

namespace dq {

/// Adds MeshRenderer, SpriteRenderer, Camera, Light, RenderSettings and ParticleSystem to
/// ClassRegistry::global(). Safe to call more than once.
void registerRenderComponents();

}  // namespace dq

#pragma once
// GLSL bodies of the renderer's programs (the version line comes from glslPreamble()). They keep
// to what GLSL 3.30 core and GLSL ES 3.00 share: in/out, texture(), explicit attribute locations,
// no geometry stages.

namespace dq::shaders {

/// Meshes and sprites, instanced: per-instance model matrix, colour and uv rectangle. Built in
/// variants by defines: ALPHA_CUTOUT for materials with a "_Cutoff", SHADOWS to look up the sun's
/// shadow map, CAUSTICS for the light pattern the waves throw on the floor.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
/// Depth only, into the shadow map: the same instanced model matrices, no colour.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The sky: one full-screen triangle, colour from the view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing particle quads, instanced: position, size and colour per particle.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// Interface triangles in screen pixels.
extern const char* const kPainterVertex;
extern const char* const kPainterFragment;

}  // namespace dq::shaders

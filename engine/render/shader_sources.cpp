/*
 * Holds the GLSL text of five programs, each a vertex and a fragment stage whose out and in
 * variables must keep the same names and types. SHADOWS changes both surface stages, so both need
 * the same defines, while CAUSTICS and ALPHA_CUTOUT touch only the fragment stage. The surface and
 * particle fragments compute the same linear fog factor from u_fog, so meshes and sprites vanish
 * at equal distances, and the sky takes no fog.
 */
#include "engine/render/shader_sources.h"

namespace dq::shaders {

const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_uvRect;
uniform mat4 u_viewProj;
uniform vec4 u_mainST;    // xy scale, zw offset
uniform vec4 u_detailST;
#ifdef SHADOWS
uniform mat4 u_shadowMatrix;  // world to the shadow map's 0..1 texture space and depth
uniform float u_shadowNormalOffset;
out vec3 v_shadowPos;
#endif
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_detailUv;
out vec4 v_color;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  // The inverse transpose of rotation × scale, without a matrix inverse per vertex (exact when the
  // transform has no shear, which a Transform chain without rotated non-uniform parents has not).
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_normal = m * (a_normal / max(scale2, vec3(1e-12)));
  vec2 uv = mix(a_uvRect.xy, a_uvRect.zw, a_uv);
  v_uv = uv * u_mainST.xy + u_mainST.zw;
  v_detailUv = uv * u_detailST.xy + u_detailST.zw;
  v_color = a_color;
#ifdef SHADOWS
  // Looked up a little off the surface along its normal, so a surface does not shadow itself in
  // stripes where the map's texels are coarser than its slope.
  v_shadowPos = (u_shadowMatrix * vec4(world.xyz + normalize(v_normal) * u_shadowNormalOffset, 1.0)).xyz;
#endif
  gl_Position = u_viewProj * world;
}
)";

// Fog is 1 when clear and 0 when full: start 20 and end 100 give 0.5 at distance 60. Emission is
// added before the fog mix, so glowing surfaces fade too, and alpha is left alone. Detail is
// doubled so that mid grey changes nothing. Normals flip on back faces, which lights both sides of
// thin meshes. In caustic(), limiting lightDir.y to -0.2 caps the sideways shift under a low
// light, and the sixth power thins the threads: 0.5 falls to about 0.016.
const char* const kSurfaceFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_detailUv;
in vec4 v_color;
#ifdef SHADOWS
in vec3 v_shadowPos;
uniform highp sampler2DShadow u_shadowMap;
uniform vec2 u_shadowFade;    // distances from the camera where shadows start to fade and are gone
#endif
#ifdef CAUSTICS
uniform vec4 u_caustics;      // strength, pattern scale (per scene unit), time, fade distance
#endif
uniform sampler2D u_mainTex;
uniform sampler2D u_detailTex;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform int u_lit;
uniform int u_detail;
uniform float u_gloss;
uniform float u_metallic;
uniform float u_cutoff;
uniform vec3 u_lightDir;    // the way the light travels, unit length
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec3 u_fog;         // start, end, on (1) / off (0)
uniform vec3 u_fogColor;
out vec4 o_color;
#ifdef SHADOWS
// 1 in the light, 0 in shadow: one filtered comparison, which the sampler makes on 2 × 2 texels
// and blends, so the edge softens over a texel (a few centimetres) while a bike's outline stays
// readable. Outside the map, and fading towards its far edge, everything is lit.
float sunlight(float eyeDistance) {
  vec3 p = v_shadowPos;
  if (eyeDistance >= u_shadowFade.y || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 ||
      p.z >= 1.0)
    return 1.0;
  return mix(texture(u_shadowMap, p), 1.0, smoothstep(u_shadowFade.x, u_shadowFade.y, eyeDistance));
}
#endif
#ifdef CAUSTICS
// Light focused by the waves overhead: bright threads where two drifting wave fields cross zero,
// laid on the ground along the light's way down.
float caustic(vec3 world, vec3 lightDir) {
  vec2 p = (world.xz - lightDir.xz * (world.y / min(lightDir.y, -0.2))) * u_caustics.y;
  float t = u_caustics.z;
  float a = sin(p.x + 1.3 * sin(0.8 * p.y + 0.6 * t) + 0.5 * t);
  float b = sin(1.1 * p.y + 1.2 * sin(0.9 * p.x - 0.7 * t) - 0.4 * t);
  float c = 1.0 - min(abs(a), abs(b));
  c *= c;
  return c * c * c;
}
#endif
void main() {
  vec4 base = texture(u_mainTex, v_uv) * u_color * v_color;
  if (u_detail != 0) base.rgb *= texture(u_detailTex, v_detailUv).rgb * 2.0;
#ifdef ALPHA_CUTOUT
  // Only in the cut-out variant: a discard turns off early depth tests.
  if (base.a < u_cutoff) discard;
#endif
  vec3 rgb = base.rgb;
  float eyeDistance = length(v_worldPos - u_eye);
  float fog = u_fog.z > 0.5
      ? clamp((u_fog.y - eyeDistance) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0) : 1.0;
  if (u_lit != 0) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -u_lightDir;
    float diffuse = max(dot(n, l), 0.0);
    vec3 v = normalize(u_eye - v_worldPos);
    vec3 h = normalize(l + v);
    float shininess = mix(8.0, 96.0, u_gloss);
    float specular = 0.0;
    if (diffuse > 0.0) specular = pow(max(dot(n, h), 0.0), shininess) * (0.08 + 0.6 * u_gloss);
    vec3 direct = u_lightColor;
#ifdef SHADOWS
    if (diffuse > 0.0) direct *= sunlight(eyeDistance);  // turned away, the light adds nothing
#endif
#ifdef CAUSTICS
    // Strongest on what faces up, gone with distance before the pattern would shimmer.
    float fade = (1.0 - smoothstep(0.5 * u_caustics.w, u_caustics.w, eyeDistance)) * fog;
    direct *= 1.0 + u_caustics.x * caustic(v_worldPos, u_lightDir) * max(n.y, 0.0) * fade;
#endif
    // Metal takes its colour into the highlight and mirrors the water round it (the ambient)
    // instead of scattering light.
    vec3 diffuseColor = base.rgb * (1.0 - 0.8 * u_metallic);
    vec3 specularColor = mix(vec3(1.0), base.rgb, u_metallic) * (1.0 + 1.5 * u_metallic);
    rgb = diffuseColor * (u_ambient + direct * diffuse) + direct * specularColor * specular +
          base.rgb * u_ambient * (0.6 * u_metallic);
  }
  rgb += u_emission;
  rgb = mix(u_fogColor, rgb, fog);
  o_color = vec4(rgb, base.a);
}
)";

// Model columns sit at locations 3 to 6 as in the surface shader, so the same instance layout
// serves both; moving one means moving the other. No texture is read, so depth follows the mesh's
// shape alone.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_viewProj;
void main() {
  gl_Position = u_viewProj * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

// Depth comes from the rasterizer, so nothing is written here and no colour attachment is needed.
const char* const kShadowFragment = R"(
void main() {}
)";

// Corners come from gl_VertexID, so no vertex buffer is read and the draw must be three vertices
// starting at 0. The triangle reaches to 3 so that its long edge passes through (1, 1) and the
// whole screen is covered. Depth equals w, the far plane, which passes a less-or-equal test
// against a cleared buffer but not a strict less.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
  v_ndc = corners[gl_VertexID];
  gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

// With a 90 degree view and aspect 1, the right edge looks along forward + right, 45 degrees off
// axis. In the panorama, +Z lands at u 0.5 and straight up at v 0. Level 0 is forced because u
// jumps from 1 to 0 behind, and automatic mip selection would draw a seam there. The clamp keeps
// rounding from pushing acos out of its domain. Without a panorama, the ground colour is reached
// at dir.y -0.2.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform vec3 u_right;     // camera right × tan(fov/2) × aspect
uniform vec3 u_up;        // camera up × tan(fov/2)
uniform vec3 u_forward;
uniform vec4 u_zenith;
uniform vec4 u_horizon;
uniform vec4 u_ground;
uniform int u_usePanorama;
uniform vec4 u_tint;
uniform sampler2D u_panorama;
out vec4 o_color;
void main() {
  vec3 dir = normalize(u_forward + u_right * v_ndc.x + u_up * v_ndc.y);
  vec3 rgb;
  if (u_usePanorama != 0) {
    float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
    float v = acos(clamp(dir.y, -1.0, 1.0)) / 3.1415927;
    rgb = textureLod(u_panorama, vec2(u, v), 0.0).rgb * u_tint.rgb;
  } else if (dir.y >= 0.0) {
    rgb = mix(u_horizon.rgb, u_zenith.rgb, pow(dir.y, 0.6));
  } else {
    rgb = mix(u_horizon.rgb, u_ground.rgb, clamp(-dir.y * 5.0, 0.0, 1.0));
  }
  o_color = vec4(rgb, 1.0);
}
)";

// u_camRight and u_camUp must be unit length here, unlike the sky's scaled axes, or particles
// change size: edge length 2 puts each side 1 unit from the centre. v is flipped so that the top
// corner reads the texture's first row.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 a_corner;   // -0.5 .. 0.5
layout(location = 1) in vec4 a_posSize;  // per particle: world position, edge length
layout(location = 2) in vec4 a_color;    // per particle
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_worldPos;
void main() {
  vec3 world = a_posSize.xyz + (u_camRight * a_corner.x + u_camUp * a_corner.y) * a_posSize.w;
  v_uv = vec2(a_corner.x + 0.5, 0.5 - a_corner.y);
  v_color = a_color;
  v_worldPos = world;
  gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Additive particles fade through alpha, since mixing in the fog colour would add its light to the
// background; this relies on blending that scales by source alpha. Others keep their alpha and
// shift colour.
const char* const kParticleFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPos;
uniform sampler2D u_tex;
uniform int u_additive;
uniform vec3 u_eye;
uniform vec3 u_fog;
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_color;
  if (u_fog.z > 0.5) {
    float d = length(v_worldPos - u_eye);
    float f = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0);
    if (u_additive != 0) c.a *= f; else c.rgb = mix(u_fogColor, c.rgb, f);
  }
  o_color = c;
}
)";

// Pixels count from the top left with y downwards, hence the flipped y: on a 1280 by 720 screen,
// (320, 180) becomes (-0.5, 0.5). Depth is constant, so it cannot order overlapping shapes.
const char* const kPainterVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  vec2 ndc = vec2(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// There is no untextured path, so a plain coloured shape needs a white texel bound.
const char* const kPainterFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";

}  // namespace dq::shaders

/*
 * Hands the render component types one by one to the process-wide ClassRegistry; a new render
 * component needs its header included and its own add line here to be registered with them.
 */
#include "engine/render/render_components.h"

#include "engine/reflect/class_info.h"
#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"

namespace dq {

void registerRenderComponents() {
  ClassRegistry& r = ClassRegistry::global();
  r.add<MeshRenderer>();
  r.add<SpriteRenderer>();
  r.add<Camera>();
  r.add<Light>();
  r.add<RenderSettings>();
  r.add<ParticleSystem>();
  r.add<ContactShadow>();
}

}  // namespace dq

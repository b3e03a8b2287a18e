#pragma once
// GPU copies of shared textures and meshes. The copies hang on the assets themselves
// (Texture::gpu, Mesh::gpu), so they live as long as the asset and are uploaded once however many
// renderers draw it; a changed version uploads again. A copy made under an earlier context (a
// window closed and opened again) is replaced, and one that outlives its context is dropped
// without GL calls.

#include <cstdint>
#include <memory>

#include "engine/render/gl_handles.h"

namespace dq {

class Mesh;
class Texture;

/// GL objects of one uploaded mesh: interleaved vertices (position, normal, uv) and indices.
struct GpuMesh {
  GlVertexArray vao;
  GlBuffer vertices;
  GlBuffer indices;
};

class GpuCache {
 public:
  /// Needs the context current; one per context.
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;  // deleted on purpose: it stands for one context
  GpuCache& operator=(const GpuCache&) = delete;

  /// The texture's GL name, uploaded (again) if needed. Broken pixel data gives the white texture.
  GLuint texture(const Texture& texture);
  GLuint texture(const Texture* texture) { return texture ? this->texture(*texture) : white_.id(); }
  GLuint whiteTexture() const { return white_.id(); }
  /// The mesh's GL objects, uploaded (again) if needed. The vertex array has attributes 0..2 set;
  /// the caller adds its instance attributes.
  GpuMesh& mesh(const Mesh& mesh);
  /// Number of uploads so far (textures + meshes), for tests and stats.
  uint64_t uploads() const { return uploads_; }

 private:
  uint64_t serial_;
  std::shared_ptr<int> alive_;  // expires with this cache; GPU copies check it before deleting
  GlTexture white_;
  uint64_t uploads_ = 0;
};

}  // namespace dq

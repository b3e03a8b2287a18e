/*
 * Turns textures and meshes into GL objects on demand. Each lookup takes the copy hanging on the
 * asset and compares its serial with the cache's own and the recorded version with the asset's; if
 * both match, it returns without touching GL. A stale texture of the same cache is refilled under
 * its old name, while a stale mesh gets wholly new objects. The serial tells which cache made a
 * copy, and the weak pointer tells the copy's destructor whether that cache still exists.
 */
#include "engine/render/gpu_cache.h"

#include <atomic>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/render/texture.h"

namespace dq {
namespace {

// The first cache gets serial 1, so a copy's default 0 matches no cache.
std::atomic<uint64_t> gSerials{0};

// What Texture::gpu / Mesh::gpu point at. Deletes its GL names only while its cache's context
// lives.
struct GpuTextureCopy {
  uint64_t serial = 0;
  std::weak_ptr<int> alive;
  GlTexture tex;
  // This body runs before tex is destroyed, so once the cache is gone the name is given up first
  // and the member's own destructor has nothing left to delete.
  ~GpuTextureCopy() {
    if (alive.expired()) tex.release();
  }
};

struct GpuMeshCopy {
  uint64_t serial = 0;
  std::weak_ptr<int> alive;
  GpuMesh mesh;
  ~GpuMeshCopy() {
    if (alive.expired()) {
      mesh.vao.release();
      mesh.vertices.release();
      mesh.indices.release();
    }
  }
};

void upload(GLuint id, const Texture& t) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Sizes are widened to size_t before multiplying, so large dimensions cannot overflow int. A 2 x
  // 2 image needs 16 bytes; with fewer, one white texel is uploaded and the name stays usable.
  const bool ok = t.width() > 0 && t.height() > 0 &&
                  t.pixels().size() >= size_t(t.width()) * size_t(t.height()) * 4;
  static const uint8_t kWhite[4] = {255, 255, 255, 255};
  const int w = ok ? t.width() : 1, h = ok ? t.height() : 1;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               ok ? t.pixels().data() : kWhite);
  const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (t.smooth) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Bilinear within the nearest mip level: about half the texel reads of trilinear, which a
    // software rasteriser feels; the seam between levels is hard to see under fog.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}

}  // namespace

GpuCache::GpuCache() : serial_(++gSerials), alive_(std::make_shared<int>(0)) {
  white_ = GlTexture::create();
  glBindTexture(GL_TEXTURE_2D, white_.id());
  static const uint8_t kWhite[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() = default;

// An upload leaves the texture bound on the active unit but a hit binds nothing, so callers must
// bind the returned name themselves.
GLuint GpuCache::texture(const Texture& t) {
  auto* copy = static_cast<GpuTextureCopy*>(t.gpu.get());
  if (copy && copy->serial == serial_) {
    if (t.gpuVersion != t.version()) {
      upload(copy->tex.id(), t);
      t.gpuVersion = t.version();
      ++uploads_;
    }
    return copy->tex.id();
  }
  auto fresh = std::make_shared<GpuTextureCopy>();
  fresh->serial = serial_;
  fresh->alive = alive_;
  fresh->tex = GlTexture::create();
  upload(fresh->tex.id(), t);
  t.gpu = fresh;
  t.gpuVersion = t.version();
  ++uploads_;
  return fresh->tex.id();
}

// A rebuild replaces the copy the asset holds, so a GpuMesh reference from an earlier call may
// dangle, and instance attributes must be set again on the new vertex array.
GpuMesh& GpuCache::mesh(const Mesh& m) {
  auto* copy = static_cast<GpuMeshCopy*>(m.gpu.get());
  if (copy && copy->serial == serial_ && m.gpuVersion == m.version()) return copy->mesh;
  auto fresh = std::make_shared<GpuMeshCopy>();
  fresh->serial = serial_;
  fresh->alive = alive_;
  GpuMesh& g = fresh->mesh;
  g.vao = GlVertexArray::create();
  g.vertices = GlBuffer::create();
  g.indices = GlBuffer::create();
  const MeshData& d = m.data();
  std::vector<float> interleaved;
  interleaved.reserve(d.positions.size() * 8);
  for (size_t i = 0; i < d.positions.size(); ++i) {
    interleaved.insert(interleaved.end(),
                       {d.positions[i].x, d.positions[i].y, d.positions[i].z, d.normals[i].x,
                        d.normals[i].y, d.normals[i].z, d.uvs[i].x, d.uvs[i].y});
  }
  glBindVertexArray(g.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first, and unbound before another
  // index buffer is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  m.gpu = fresh;
  m.gpuVersion = m.version();
  ++uploads_;
  return fresh->mesh;
}

}  // namespace dq

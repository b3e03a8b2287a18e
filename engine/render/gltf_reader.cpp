// The one translation unit that compiles tinygltf. Images are decoded through the engine's image
// code (stb is compiled once, in stb_impl.cpp) and nothing here touches the file system: the
// caller reads the bytes through the content read path.
#include "engine/render/gltf_reader.h"

#define TINYGLTF_IMPLEMENTATION
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <map>

#include "engine/core/log.h"
#include "engine/render/image_io.h"
#include "engine/render/tinygltf_setup.h"

namespace dq {
namespace {

constexpr int kMaxNodeDepth = 64;  // as deep as content objects may nest

// Keeps the encoded bytes; only images a material uses are decoded, by decodeImage.
bool keepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
  // The image now holds the encoded file, not pixels; texture() later passes it to decodeImage().
  // The size stays unknown until then, and returning true lets the loader carry on.
  image->image.assign(bytes, bytes + size);
  image->width = image->height = -1;
  return true;
}

// Turns one parsed glTF file into an engine model. run() does all the work once: materials, then
// meshes, then nodes, with view() checking each accessor before its bytes are read. List positions
// are kept, so a glTF material, mesh or node index is also the index in the output lists. Both
// models are held by reference and must outlive the converter, and a failed run leaves the output
// half filled.
class Converter {
 public:
  Converter(const tinygltf::Model& in, Model& out) : in_(in), out_(out) {}

  bool run(std::string& why) {
    // Materials come first so that glTF material i lands at position i of an empty model; a
    // default added later by a mesh goes after them. With three materials in the file the default
    // gets index 3.
    for (size_t i = 0; i < in_.materials.size(); ++i) out_.materials().push_back(material(i));
    for (size_t i = 0; i < in_.meshes.size(); ++i) {
      Model::Part part;
      if (!mesh(in_.meshes[i], part, why)) {
        why = "mesh " + std::to_string(i) + " ('" + in_.meshes[i].name + "'): " + why;
        return false;
      }
      out_.meshes().push_back(std::move(part));
    }
    return nodes(why);
  }

 private:
  // ---- accessors ----

  // The bytes of accessor `index`: start, stride and element size, checked against its buffer.
  bool view(int index, int components, const unsigned char*& start, size_t& stride,
            size_t& elementSize, size_t& count, std::string& why) const {
    // Each failure sets why and yields false through the comma operator. The outputs may be used
    // only after a true result.
    if (index < 0 || size_t(index) >= in_.accessors.size()) return (why = "no accessor"), false;
    const tinygltf::Accessor& a = in_.accessors[size_t(index)];
    if (a.sparse.isSparse) return (why = "sparse accessors are not supported"), false;
    if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != components)
      return (why = "accessor " + std::to_string(index) + " has the wrong type"), false;
    const int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (componentSize <= 0)
      return (why = "accessor " + std::to_string(index) + " has no component type"), false;
    count = a.count;
    elementSize = size_t(componentSize) * size_t(components);
    if (a.bufferView < 0 || size_t(a.bufferView) >= in_.bufferViews.size())
      return (why = "accessor " + std::to_string(index) + " has no data"), false;
    const tinygltf::BufferView& v = in_.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= in_.buffers.size())
      return (why = "buffer view " + std::to_string(a.bufferView) + " has no buffer"), false;
    const std::vector<unsigned char>& data = in_.buffers[size_t(v.buffer)].data;
    // A byteStride of 0 means the elements are packed: three floats then step by 12 bytes.
    stride = v.byteStride ? v.byteStride : elementSize;
    if (count > data.size() || stride > data.size())  // and keeps the sums below from wrapping
      return (why = "accessor " + std::to_string(index) + " reaches past its buffer"), false;
    const uint64_t viewEnd = uint64_t(v.byteOffset) + v.byteLength;
    const uint64_t first = uint64_t(v.byteOffset) + a.byteOffset;
    // The last element needs only its own size, not a full stride. Three elements of 12 bytes at
    // stride 16 end at first + 16 * 2 + 12 = first + 44, so interleaved data may finish flush with
    // the view.
    const uint64_t end = count == 0 ? first : first + uint64_t(stride) * (count - 1) + elementSize;
    if (viewEnd > data.size() || end > viewEnd || stride < elementSize)
      return (why = "accessor " + std::to_string(index) + " reaches past its buffer"), false;
    start = data.data() + first;
    return true;
  }

  // Floats, or normalised integers as the glTF rules scale them.
  bool readFloats(int index, int components, std::vector<float>& out, std::string& why) const {
    const unsigned char* p = nullptr;
    size_t stride = 0, size = 0, count = 0;
    if (!view(index, components, p, stride, size, count, why)) return false;
    const int type = in_.accessors[size_t(index)].componentType;
    out.resize(count * size_t(components));
    for (size_t i = 0; i < count; ++i, p += stride) {
      for (int c = 0; c < components; ++c) {
        float v = 0.0f;
        switch (type) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT:
            // Copied with memcpy because the bytes may not be aligned for a float; the 16-bit
            // cases and readIndices() do the same.
            std::memcpy(&v, p + c * 4, 4);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            v = float(p[c]) / 255.0f;
            break;
          case TINYGLTF_COMPONENT_TYPE_BYTE:
            // The signed range has one value more below zero: -128 / 127 is about -1.008 and is
            // clamped to -1. The 16-bit case does likewise with -32768.
            v = std::max(float(int8_t(p[c])) / 127.0f, -1.0f);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t u;
            std::memcpy(&u, p + c * 2, 2);
            v = float(u) / 65535.0f;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s;
            std::memcpy(&s, p + c * 2, 2);
            v = std::max(float(s) / 32767.0f, -1.0f);
            break;
          }
          default:
            why = "accessor " + std::to_string(index) +
                  " holds neither floats nor normalised integers";
            return false;
        }
        // A NaN or an infinity fails the whole model here, before it can spread through normals
        // computed from positions. Only the float case can produce one.
        if (!std::isfinite(v))
          return (why = "accessor " + std::to_string(index) + " holds a number that is not finite"),
                 false;
        out[i * size_t(components) + size_t(c)] = v;
      }
    }
    return true;
  }

  // Widens each index to 32 bits. The values are not compared with the vertex count here; mesh()
  // does that, as it knows the count.
  bool readIndices(int index, std::vector<uint32_t>& out, std::string& why) const {
    const unsigned char* p = nullptr;
    size_t stride = 0, size = 0, count = 0;
    if (!view(index, 1, p, stride, size, count, why)) return false;
    const int type = in_.accessors[size_t(index)].componentType;
    out.resize(count);
    for (size_t i = 0; i < count; ++i, p += stride) {
      if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        out[i] = p[0];
      } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        uint16_t u;
        std::memcpy(&u, p, 2);
        out[i] = u;
      } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        std::memcpy(&out[i], p, 4);
      } else {
        why = "indices must be unsigned bytes, shorts or ints";
        return false;
      }
    }
    return true;
  }

  // ---- meshes ----

  // glTF lists triangles counter-clockwise seen from the front; after X is negated they would
  // face inwards, so each is listed as (a, c, b).
  static void addTriangles(int mode, const std::vector<uint32_t>& idx, std::vector<uint32_t>& out) {
    // Triangles with a repeated index have no area and are dropped; strips often contain them to
    // join separate runs.
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
      if (a != b && b != c && a != c) out.insert(out.end(), {a, c, b});
    };
    if (mode == TINYGLTF_MODE_TRIANGLES) {
      for (size_t i = 0; i + 2 < idx.size(); i += 3) tri(idx[i], idx[i + 1], idx[i + 2]);
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
      // Each strip step reverses the winding, so odd steps swap their first two corners. Indices
      // 0, 1, 2, 3 give tri(0, 1, 2) and tri(2, 1, 3), stored as (0, 2, 1) and (2, 3, 1).
      for (size_t i = 0; i + 2 < idx.size(); ++i)
        i % 2 ? tri(idx[i + 1], idx[i], idx[i + 2]) : tri(idx[i], idx[i + 1], idx[i + 2]);
    } else if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
      for (size_t i = 1; i + 1 < idx.size(); ++i) tri(idx[0], idx[i], idx[i + 1]);
    }
  }

  // Joins the triangle primitives of a glTF mesh into one vertex and index list, with one submesh
  // and one material entry per primitive. Positions, normals and UVs must grow by the same count
  // each time, because one index addresses all three.
  bool mesh(const tinygltf::Mesh& m, Model::Part& part, std::string& why) {
    MeshData data;
    for (const tinygltf::Primitive& prim : m.primitives) {
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
          prim.mode != TINYGLTF_MODE_TRIANGLE_FAN)
        continue;  // points and lines have no place in a lit scene
      auto attribute = [&](const char* key) {
        auto it = prim.attributes.find(key);
        return it == prim.attributes.end() ? -1 : it->second;
      };
      const int posIndex = attribute("POSITION");
      if (posIndex < 0) continue;
      std::vector<float> pos, nrm, uv;
      if (!readFloats(posIndex, 3, pos, why)) return false;
      const size_t count = pos.size() / 3;
      if (attribute("NORMAL") >= 0 && (!readFloats(attribute("NORMAL"), 3, nrm, why))) return false;
      if (attribute("TEXCOORD_0") >= 0 && !readFloats(attribute("TEXCOORD_0"), 2, uv, why))
        return false;
      if ((!nrm.empty() && nrm.size() != pos.size()) || (!uv.empty() && uv.size() / 2 != count))
        return (why = "its attributes differ in length"), false;
      std::vector<uint32_t> idx;
      if (prim.indices >= 0) {
        if (!readIndices(prim.indices, idx, why)) return false;
        for (uint32_t i : idx)
          if (i >= count) return (why = "an index points past the vertices"), false;
      } else {
        idx.resize(count);
        for (size_t i = 0; i < count; ++i) idx[i] = uint32_t(i);
      }
      // Guards the narrowing to 32 bits just below and the base + i sums further down.
      if (data.positions.size() + count > UINT32_MAX) return (why = "too many vertices"), false;
      // Indices in the file start at 0 for each primitive. If 24 vertices are already stored,
      // index 5 becomes 29.
      const uint32_t base = uint32_t(data.positions.size());
      std::vector<glm::vec3> positions(count);
      for (size_t i = 0; i < count; ++i)
        positions[i] = {-pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]};
      std::vector<uint32_t> tris;
      addTriangles(prim.mode, idx, tris);
      if (nrm.empty()) {
        // tris still counts from this primitive's first vertex here, which matches positions; base
        // is added only when the indices are stored. X is already negated and the winding already
        // swapped, so both inputs agree.
        const std::vector<glm::vec3> n = computeNormals(positions, tris);
        data.normals.insert(data.normals.end(), n.begin(), n.end());
      } else {
        for (size_t i = 0; i < count; ++i) {
          glm::vec3 n{-nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]};
          const float len = glm::length(n);
          // A normal of almost no length cannot be normalised without dividing by about zero, so
          // it becomes straight up.
          data.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
        }
      }
      // Missing UVs are filled with zeros to keep the list as long as the positions.
      for (size_t i = 0; i < count; ++i)
        data.uvs.push_back(uv.empty() ? glm::vec2(0.0f) : glm::vec2(uv[2 * i], uv[2 * i + 1]));
      data.positions.insert(data.positions.end(), positions.begin(), positions.end());
      const uint32_t first = uint32_t(data.indices.size());
      for (uint32_t i : tris) data.indices.push_back(base + i);
      data.submeshes.push_back({first, uint32_t(tris.size())});
      part.materials.push_back(materialIndex(prim.material));
    }
    if (data.indices.empty()) {
      part.materials.clear();
      data.submeshes.clear();
    } else {
      // An empty part would be dropped by the mesh; keep materials in step with what is left.
      std::vector<int> kept;
      std::vector<SubMesh> subs;
      // Dropping an empty submesh leaves the other ranges right, as it added no indices. Index
      // counts 6, 0, 3 keep the first and third materials, with ranges starting at 0 and 6.
      for (size_t i = 0; i < data.submeshes.size(); ++i)
        if (data.submeshes[i].indexCount) {
          kept.push_back(part.materials[i]);
          subs.push_back(data.submeshes[i]);
        }
      part.materials = std::move(kept);
      data.submeshes = std::move(subs);
    }
    part.mesh = std::make_shared<Mesh>(out_.name() + "/" + (m.name.empty() ? "mesh" : m.name),
                                       std::move(data));
    return true;
  }

  // ---- materials ----

  int materialIndex(int gltfIndex) {
    if (gltfIndex >= 0 && size_t(gltfIndex) < in_.materials.size()) return gltfIndex;
    if (defaultMaterial_ < 0) {
      // glTF's default material: white, lit.
      defaultMaterial_ = int(out_.materials().size());
      out_.materials().push_back(std::make_shared<Material>(out_.name() + "/default"));
    }
    return defaultMaterial_;
  }

  std::shared_ptr<Material> material(size_t index) {
    const tinygltf::Material& g = in_.materials[index];
    auto m = std::make_shared<Material>(
        out_.name() + "/" + (g.name.empty() ? "material" + std::to_string(index) : g.name));
    const auto& pbr = g.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      m->setColor({float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                   float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])});
    if (pbr.baseColorTexture.index >= 0)
      if (auto t = texture(pbr.baseColorTexture.index)) m->setMainTexture(std::move(t));
    // Glossiness is the complement of roughness: 0.3 rough is stored as 0.7.
    m->setFloat("_Glossiness", float(1.0 - pbr.roughnessFactor));
    m->setFloat("_Metallic", float(pbr.metallicFactor));
    // The strength multiplies the factor and may take it above 1: (1, 0.5, 0) at strength 4 gives
    // (4, 2, 0). A black result leaves the property unset.
    if (g.emissiveFactor.size() == 3) {
      float strength = 1.0f;
      if (auto it = g.extensions.find("KHR_materials_emissive_strength");
          it != g.extensions.end() && it->second.Has("emissiveStrength"))
        strength = float(it->second.Get("emissiveStrength").GetNumberAsDouble());
      const glm::vec3 e = glm::vec3(float(g.emissiveFactor[0]), float(g.emissiveFactor[1]),
                                    float(g.emissiveFactor[2])) *
                          strength;
      if (e != glm::vec3(0.0f)) m->setColor("_EmissionColor", glm::vec4(e, 1.0f));
    }
    m->transparent = g.alphaMode == "BLEND";
    m->doubleSided = g.doubleSided;
    if (g.extensions.count("KHR_materials_unlit")) m->shading = Shading::Unlit;
    return m;
  }

  // The texture's image decoded (once per image); nullptr with a warning if it cannot be.
  std::shared_ptr<Texture> texture(int index) {
    if (size_t(index) >= in_.textures.size()) return nullptr;
    const tinygltf::Texture& t = in_.textures[size_t(index)];
    if (t.source < 0 || size_t(t.source) >= in_.images.size()) return nullptr;
    // A reference into the map, so filling cached also stores it for later calls. The key is the
    // image, which several textures may share.
    auto& cached = images_[t.source];
    if (!cached) {
      const tinygltf::Image& img = in_.images[size_t(t.source)];
      Image decoded;
      std::string err;
      const std::string texName =
          out_.name() + "/" + (img.name.empty() ? "image" + std::to_string(t.source) : img.name);
      if (img.image.empty() || !decodeImage(img.image.data(), img.image.size(), decoded, err)) {
        Log::warning("Model '" + out_.name() + "': image " + std::to_string(t.source) +
                     " cannot be decoded (" + (err.empty() ? "no data" : err) +
                     "); using the magenta placeholder");
        // An empty texture marks the image as failed: later calls find it, skip the decoding and
        // the warning, and return nullptr through the width test at the end.
        cached = std::make_shared<Texture>(texName, 0, 0, std::vector<uint8_t>{});
        return nullptr;
      }
      cached = std::make_shared<Texture>(texName, decoded.width, decoded.height,
                                         std::move(decoded.rgba));
      if (t.sampler >= 0 && size_t(t.sampler) < in_.samplers.size()) {
        const tinygltf::Sampler& s = in_.samplers[size_t(t.sampler)];
        // Only CLAMP_TO_EDGE turns repeating off, so mirrored repeat counts as repeat; only
        // NEAREST turns smoothing off, so an unset filter stays smooth.
        cached->repeat = s.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        cached->smooth = s.magFilter != TINYGLTF_TEXTURE_FILTER_NEAREST;
      }
    }
    return cached->width() > 0 ? cached : nullptr;
  }

  // ---- nodes ----

  // glTF (right-handed) to engine (left-handed) by negating X: M' = S M S with S = diag(-1, 1, 1).
  static void convertTransform(const tinygltf::Node& g, Model::Node& n) {
    glm::dvec3 t(0.0), s(1.0);
    glm::dquat r(1.0, 0.0, 0.0, 0.0);
    if (g.matrix.size() == 16) {
      glm::dmat4 m = glm::make_mat4(g.matrix.data());
      t = glm::dvec3(m[3]);
      glm::dvec3 c[3] = {glm::dvec3(m[0]), glm::dvec3(m[1]), glm::dvec3(m[2])};
      for (int i = 0; i < 3; ++i) s[i] = glm::length(c[i]);
      // Lengths are never negative, so a mirror shows only in the determinant. Giving its sign to
      // X leaves a proper rotation for quat_cast: diag(-1, 1, 1) gives scale (-1, 1, 1) and no
      // rotation.
      if (glm::dot(glm::cross(c[0], c[1]), c[2]) < 0) s.x = -s.x;  // a mirrored node
      glm::dmat3 rot(c[0] / s.x, c[1] / s.y, c[2] / s.z);
      // With a zero scale the division above yields no usable numbers, so the rotation stays
      // identity.
      if (s.x != 0 && s.y != 0 && s.z != 0) r = glm::quat_cast(rot);
    } else {
      if (g.translation.size() == 3) t = {g.translation[0], g.translation[1], g.translation[2]};
      // glTF stores quaternions as x, y, z, w, while this constructor takes w first.
      if (g.rotation.size() == 4)
        r = glm::dquat(g.rotation[3], g.rotation[0], g.rotation[1], g.rotation[2]);
      if (g.scale.size() == 3) s = {g.scale[0], g.scale[1], g.scale[2]};
    }
    n.position = glm::vec3(float(-t.x), float(t.y), float(t.z));
    // Negating X reverses turns about Y and Z and leaves turns about X alone, so y and z change
    // sign: 90 degrees about Y becomes -90. Scale lies along the axes and needs no change.
    n.rotation = glm::normalize(glm::quat(float(r.w), float(r.x), float(-r.y), float(-r.z)));
    n.scale = glm::vec3(s);
  }

  bool nodes(std::string& why) {
    const size_t count = in_.nodes.size();
    std::vector<int> parents(count, -1);
    auto& nodes = out_.nodes();
    // Sized once up front, so the reference n stays valid and child numbers can be copied as they
    // are.
    nodes.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const tinygltf::Node& g = in_.nodes[i];
      Model::Node& n = nodes[i];
      n.name = g.name.empty() ? "Node" + std::to_string(i) : g.name;
      for (char& c : n.name)
        if (c == '/') c = '_';  // object paths are split at slashes
      convertTransform(g, n);
      if (g.mesh >= 0) {
        if (size_t(g.mesh) >= in_.meshes.size())
          return (why = "node '" + n.name + "' draws a mesh that does not exist"), false;
        n.mesh = g.mesh;
      }
      for (int c : g.children) {
        // Allowing one parent at most also rejects a child listed twice. This loop must finish
        // before the root checks below, which rely on parents being complete.
        if (c < 0 || size_t(c) >= count || parents[size_t(c)] >= 0 || size_t(c) == i)
          return (why = "node '" + n.name +
                        "' has a child that does not exist or has another parent"),
                 false;
        parents[size_t(c)] = int(i);
        n.children.push_back(c);
      }
    }
    std::vector<int> roots;
    // Without a default scene the first is used; if there is no such scene, every node that has no
    // parent becomes a root.
    const int scene = in_.defaultScene >= 0 ? in_.defaultScene : 0;
    if (size_t(scene) < in_.scenes.size()) {
      roots = in_.scenes[size_t(scene)].nodes;
    } else {
      for (size_t i = 0; i < count; ++i)
        if (parents[i] < 0) roots.push_back(int(i));
    }
    // Every node of the tree once, no cycles, no deeper than content may nest.
    std::vector<bool> seen(count, false);
    std::vector<std::pair<int, int>> stack;  // node, depth
    for (int r : roots) {
      if (r < 0 || size_t(r) >= count || parents[size_t(r)] >= 0)
        return (why = "the scene lists a node that does not exist or is not a root"), false;
      stack.emplace_back(r, 1);
    }
    // Walks down from the roots with its own stack rather than recursion. Nodes outside the chosen
    // scene are not visited but stay in the list, so indices still match the file.
    while (!stack.empty()) {
      auto [node, depth] = stack.back();
      stack.pop_back();
      // A root listed twice in the scene also ends here.
      if (seen[size_t(node)]) return (why = "the node tree has a cycle"), false;
      seen[size_t(node)] = true;
      // Roots have depth 1, so 64 levels pass and the 65th fails.
      if (depth > kMaxNodeDepth)
        return (why = "nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " levels"), false;
      for (int c : nodes[size_t(node)].children) stack.emplace_back(c, depth + 1);
    }
    out_.roots() = std::move(roots);
    return true;
  }

  const tinygltf::Model& in_;
  Model& out_;
  int defaultMaterial_ = -1;
  std::map<int, std::shared_ptr<Texture>> images_;
};

}  // namespace

std::shared_ptr<Model> readGltfModel(const std::string& name, std::string_view bytes,
                                     std::string& error) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&keepImageBytes, nullptr);
  tinygltf::Model in;
  std::string err, warn;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // Binary glTF files begin with these four bytes; anything else is parsed as JSON text.
  const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
  // The loader takes its length as an unsigned int, so a longer input would be cut short by the
  // casts below.
  if (bytes.size() > UINT32_MAX) {
    error = "the file is too large";
    return nullptr;
  }
  const bool ok =
      binary
          ? loader.LoadBinaryFromMemory(&in, &err, &warn, data, unsigned(bytes.size()), "")
          : loader.LoadASCIIFromString(&in, &err, &warn, bytes.data(), unsigned(bytes.size()), "");
  if (!ok) {
    error = err.empty() ? "not a glTF file" : err;
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    // Line breaks left inside the text become spaces, so the message fits on one line.
    for (char& c : error)
      if (c == '\n') c = ' ';
    return nullptr;
  }
  auto model = std::make_shared<Model>(name);
  Converter converter(in, *model);
  // On failure the half-filled model is dropped with its only pointer, so callers see a finished
  // model or nullptr.
  if (!converter.run(error)) return nullptr;
  return model;
}

}  // namespace dq

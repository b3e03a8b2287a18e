#pragma once
// Small glTF binaries written with tinygltf's own writer (compiled once, in the engine's glTF
// reader), for tests that need a model file.

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/tinygltf_setup.h"

namespace dq::test {

class GltfFixture {
 public:
  GltfFixture() {
    m.asset.version = "2.0";
    m.buffers.emplace_back();
    m.scenes.emplace_back();
    m.defaultScene = 0;
  }

  /// An accessor over `values` (components per element from `type`).
  template <class T>
  int accessor(const std::vector<T>& values, int componentType, int type) {
    auto& data = m.buffers[0].data;
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = values.size() * sizeof(T);
    data.resize(data.size() + view.byteLength);
    std::memcpy(data.data() + view.byteOffset, values.data(), view.byteLength);
    m.bufferViews.push_back(view);
    tinygltf::Accessor a;
    a.bufferView = int(m.bufferViews.size()) - 1;
    a.componentType = componentType;
    a.type = type;
    a.count = values.size() / size_t(tinygltf::GetNumComponentsInType(uint32_t(type)));
    m.accessors.push_back(a);
    return int(m.accessors.size()) - 1;
  }
  int vec3s(const std::vector<float>& v) {
    return accessor(v, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
  }

  /// A triangle list primitive; `indices` -1 for none.
  tinygltf::Primitive primitive(int positions, int indices, int material, int normals = -1,
                                int uvs = -1) {
    tinygltf::Primitive p;
    p.attributes["POSITION"] = positions;
    if (normals >= 0) p.attributes["NORMAL"] = normals;
    if (uvs >= 0) p.attributes["TEXCOORD_0"] = uvs;
    p.indices = indices;
    p.material = material;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    return p;
  }
  int mesh(const std::string& name, std::vector<tinygltf::Primitive> primitives) {
    tinygltf::Mesh me;
    me.name = name;
    me.primitives = std::move(primitives);
    m.meshes.push_back(me);
    return int(m.meshes.size()) - 1;
  }
  int material(const std::string& name) {
    tinygltf::Material mat;
    mat.name = name;
    m.materials.push_back(mat);
    return int(m.materials.size()) - 1;
  }
  /// A node; a root of the scene unless it is later given as a child.
  int node(const std::string& name, int meshIndex = -1, std::vector<int> children = {},
           std::vector<double> translation = {}, std::vector<double> rotation = {}) {
    tinygltf::Node n;
    n.name = name;
    n.mesh = meshIndex;
    n.children = std::move(children);
    n.translation = std::move(translation);
    n.rotation = std::move(rotation);
    m.nodes.push_back(n);
    return int(m.nodes.size()) - 1;
  }
  void root(int node) { m.scenes[0].nodes.push_back(node); }
  /// An image embedded from encoded bytes (PNG), used as a texture; returns the texture index.
  int texture(const std::string& png) {
    std::vector<unsigned char> bytes(png.begin(), png.end());
    auto& data = m.buffers[0].data;
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = bytes.size();
    data.insert(data.end(), bytes.begin(), bytes.end());
    m.bufferViews.push_back(view);
    tinygltf::Image img;
    img.bufferView = int(m.bufferViews.size()) - 1;
    img.mimeType = "image/png";
    m.images.push_back(img);
    tinygltf::Texture t;
    t.source = int(m.images.size()) - 1;
    m.textures.push_back(t);
    return int(m.textures.size()) - 1;
  }

  /// The model as a .glb file's bytes.
  std::string glb() const {
    tinygltf::TinyGLTF writer;
    std::stringstream out;
    tinygltf::Model copy = m;
    if (copy.buffers[0].data.empty()) copy.buffers.clear();  // a model of empty nodes only
    writer.WriteGltfSceneToStream(&copy, out, false, true);
    return out.str();
  }

  tinygltf::Model m;
};

}  // namespace dq::test

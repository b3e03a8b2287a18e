/*
 * Builds indexed triangle meshes centred on the origin. Flat faces go through addQuad, planes and
 * height fields through grid, and cylinders and spheres lay out their own rings and then pass
 * through orientToNormals. They share one winding rule: for a triangle a, b, c, cross(b - a, c -
 * a) points to the side the surface faces. Texture v runs downwards, with 0 at the image's top
 * row. Too small segment, ring or cell counts are raised to the least that gives a shape.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/image_io.h"

namespace dq {
namespace {

// One face: `n` outward, `v` the texture's up; u = cross(n, v) is the texture's right as seen
// from outside, so the texture is not mirrored.
void addQuad(MeshData& m, glm::vec3 center, glm::vec3 n, glm::vec3 v, float halfU, float halfV) {
  // n and v must be perpendicular unit vectors, or the quad is skewed or scaled. For n = +Z and v
  // = +Y, u is -X, which is to the right when looking along -Z in left-handed axes.
  const glm::vec3 u = glm::cross(n, v);
  const auto base = uint32_t(m.positions.size());
  const glm::vec3 corners[4] = {center - u * halfU - v * halfV, center + u * halfU - v * halfV,
                                center + u * halfU + v * halfV, center - u * halfU + v * halfV};
  const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(n);
    m.uvs.push_back(uvs[i]);
  }
  m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Grid of (cells+1)² vertices over XZ; `at(i, j)` gives the position of vertex column i, row j
// (row 0 at -Z). Triangles face +Y.
template <class At>
MeshData grid(int cells, At at) {
  // Normals are left empty for the caller to fill.
  MeshData m;
  cells = std::max(cells, 1);
  const int side = cells + 1;
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      m.positions.push_back(at(i, j));
      m.uvs.push_back({float(i) / float(cells), 1.0f - float(j) / float(cells)});
    }
  }
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      // With cells = 2 a row has 3 vertices, so cell i = 1, j = 0 has corners 1, 2, 4 and 5 and
      // gives triangles 1, 5, 2 and 1, 4, 5.
      const auto p00 = uint32_t(j * side + i), p10 = p00 + 1;
      const auto p01 = uint32_t((j + 1) * side + i), p11 = p01 + 1;
      m.indices.insert(m.indices.end(), {p00, p11, p10, p00, p01, p11});
    }
  }
  return m;
}

// Normals of a height grid from central differences.
std::vector<glm::vec3> gridNormals(const MeshData& m, int cells) {
  const int side = cells + 1;
  std::vector<glm::vec3> n(m.positions.size());
  // Clamping makes the difference one-sided at the border. Its shorter length does no harm, as
  // only the direction survives normalising.
  auto p = [&](int i, int j) {
    return m.positions[size_t(std::clamp(j, 0, cells) * side + std::clamp(i, 0, cells))];
  };
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      const glm::vec3 dx = p(i + 1, j) - p(i - 1, j);
      const glm::vec3 dz = p(i, j + 1) - p(i, j - 1);
      // The order dz, dx makes the normal point up. Where height rises 1 per unit of x, dx = (2,
      // 2, 0) and dz = (0, 0, 2) give (-4, 4, 0), leaning away from the slope.
      n[size_t(j * side + i)] = glm::normalize(glm::cross(dz, dx));
    }
  }
  return n;
}

}  // namespace

MeshData MeshBuilder::box(glm::vec3 size) {
  MeshData m;
  const glm::vec3 h = size * 0.5f;
  // Faces share no vertices, so each keeps a flat normal and its own full texture: 24 vertices in
  // all. The half extents follow u and v, which is why the X faces take h.z first.
  addQuad(m, {h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.z, h.y);
  addQuad(m, {-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.z, h.y);
  addQuad(m, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
  addQuad(m, {0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.x, h.y);
  addQuad(m, {0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.x, h.z);
  addQuad(m, {0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, h.x, h.z);
  return m;
}

MeshData MeshBuilder::cylinder(float radius, float height, int segments) {
  MeshData m;
  segments = std::max(segments, 3);
  const float half = height * 0.5f;
  const float step = glm::two_pi<float>() / float(segments);
  // Side: a seam column is duplicated so the texture wraps once around.
  for (int s = 0; s <= segments; ++s) {
    const float a = float(s) * step;
    const glm::vec3 n(std::cos(a), 0, std::sin(a));
    for (int k = 0; k < 2; ++k) {
      m.positions.push_back(n * radius + glm::vec3(0, k ? half : -half, 0));
      m.normals.push_back(n);
      m.uvs.push_back({float(s) / float(segments), k ? 0.0f : 1.0f});
    }
  }
  for (int s = 0; s < segments; ++s) {
    // Column s holds its bottom vertex at 2s and its top one at 2s + 1.
    const auto b = uint32_t(s * 2);
    m.indices.insert(m.indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
  }
  // Caps: a centre vertex and a ring each.
  for (int k = 0; k < 2; ++k) {
    const float y = k ? half : -half;
    const glm::vec3 n(0, k ? 1.0f : -1.0f, 0);
    const auto center = uint32_t(m.positions.size());
    m.positions.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s < segments; ++s) {
      const float a = float(s) * step;
      m.positions.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
      m.normals.push_back(n);
      m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
      // The modulo joins the last ring vertex to the first; a cap needs no seam column, because
      // its uvs come from the position.
      const uint32_t a = center + 1 + uint32_t(s), b = center + 1 + uint32_t((s + 1) % segments);
      m.indices.insert(m.indices.end(), {center, a, b});
    }
  }
  // Both caps list their triangles in the same order, which faces -Y, so the top cap relies on
  // this call to be turned upwards.
  orientToNormals(m);
  return m;
}

MeshData MeshBuilder::sphere(float radius, int segments, int rings) {
  MeshData m;
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  for (int r = 0; r <= rings; ++r) {
    const float theta = glm::pi<float>() * float(r) / float(rings);  // 0 at the top pole
    for (int s = 0; s <= segments; ++s) {
      const float phi = glm::two_pi<float>() * float(s) / float(segments);
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                        std::sin(theta) * std::sin(phi));
      m.positions.push_back(n * radius);
      m.normals.push_back(n);
      m.uvs.push_back({float(s) / float(segments), float(r) / float(rings)});
    }
  }
  const auto row = uint32_t(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = uint32_t(r) * row + uint32_t(s), b = a + 1, c = a + row, d = c + 1;
      // At the top pole a and b are the same point, and at the bottom pole c and d are, so those
      // triangles would have no area. With 8 segments and 4 rings, 48 triangles remain.
      if (r != 0) m.indices.insert(m.indices.end(), {a, b, c});  // the pole rows are fans
      if (r != rings - 1) m.indices.insert(m.indices.end(), {b, d, c});
    }
  }
  orientToNormals(m);
  return m;
}

MeshData MeshBuilder::plane(glm::vec2 size, int cells) {
  // Clamped before grid does it too, because the lambda divides by this count.
  cells = std::max(cells, 1);
  MeshData m = grid(cells, [&](int i, int j) {
    return glm::vec3(size.x * (float(i) / float(cells) - 0.5f), 0.0f,
                     size.y * (float(j) / float(cells) - 0.5f));
  });
  m.normals.assign(m.positions.size(), glm::vec3(0, 1, 0));
  return m;
}

MeshData MeshBuilder::quad(glm::vec2 size) {
  MeshData m;
  // Faces -Z, towards a viewer looking along +Z, with the texture's right along +X.
  addQuad(m, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, size.x * 0.5f, size.y * 0.5f);
  return m;
}

MeshData MeshBuilder::heightField(const std::function<float(float x, float z)>& height,
                                  glm::vec2 size, int cells) {
  // The lambda and gridNormals must use the same count as grid, so it is clamped here first. With
  // size.x = 10 and cells = 4, column 1 lies at x = -2.5.
  cells = std::max(cells, 1);
  MeshData m = grid(cells, [&](int i, int j) {
    const float x = size.x * (float(i) / float(cells) - 0.5f);
    const float z = size.y * (float(j) / float(cells) - 0.5f);
    return glm::vec3(x, height(x, z), z);
  });
  m.normals = gridNormals(m, cells);
  return m;
}

MeshData MeshBuilder::heightFieldFromImage(const Image& image, glm::vec3 size, int cells) {
  auto grey = [&](int x, int y) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    const uint8_t* p = &image.rgba[size_t(y * image.width + x) * 4];
    return (0.299f * float(p[0]) + 0.587f * float(p[1]) + 0.114f * float(p[2])) / 255.0f;
  };
  auto sample = [&](float u, float v) {  // bilinear, u/v in 0..1 over pixel centres
    // In an image 4 wide, u = 0.5 gives fx = 1.5, an even mix of columns 1 and 2. At u = 1 the
    // neighbour x0 + 1 is past the edge, and grey clamps it back.
    const float fx = u * float(image.width - 1), fy = v * float(image.height - 1);
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    return glm::mix(glm::mix(grey(x0, y0), grey(x0 + 1, y0), tx),
                    glm::mix(grey(x0, y0 + 1), grey(x0 + 1, y0 + 1), tx), ty);
  };
  // An empty image has no pixel to clamp to, so it gives a flat plane before anything is sampled.
  if (image.width <= 0 || image.height <= 0) return plane({size.x, size.z}, cells);
  // White reaches size.y and black stays at 0. The image's top row lies at +Z, where z = size.z /
  // 2 gives v = 0.
  return heightField(
      [&](float x, float z) { return size.y * sample(x / size.x + 0.5f, 0.5f - z / size.z); },
      {size.x, size.z}, cells);
}

void MeshBuilder::orientToNormals(MeshData& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    const glm::vec3 face =
        glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // Only the sign matters, so the normal sum needs no normalising. Swapping two corners reverses
    // the winding; a triangle without area gives 0 and is left alone.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0.0f)
      std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

}  // namespace dq

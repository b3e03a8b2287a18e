/*
 * Reads OBJ text line by line into indexed triangles, collecting raw positions, uvs and normals
 * first and joining them into vertices as faces refer to them. Corners with the same index triple
 * share one vertex, and each material group becomes a range of the index list. Everything is
 * gathered in a local mesh that reaches the caller only after the last check, so a failed parse
 * leaves the output and group names untouched.
 */
#include "engine/render/obj_reader.h"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/image_io.h"

namespace dq {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return is stripped here so that files with CRLF line ends parse the same.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Splits at spaces and tabs.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool toFloat(std::string_view s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole word must be consumed, so "1.5x" fails. from_chars also accepts "inf" and "nan",
  // which isfinite rejects.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool toInt(std::string_view s, long& out) {
  // from_chars does not accept a leading plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// OBJ indices are 1-based; negative ones count back from the last element read so far.
bool resolveIndex(std::string_view s, size_t count, long& out) {
  long i = 0;
  if (!toInt(s, i) || i == 0) return false;
  // With 5 elements read, 1 becomes 0, -1 becomes 4 and -5 becomes 0; 6 and -6 fail the range
  // check below.
  out = i > 0 ? i - 1 : long(count) + i;
  return out >= 0 && size_t(out) < count;
}

}  // namespace

bool ObjReader::parse(std::string_view text, MeshData& out, std::string& error,
                      std::vector<std::string>* groups) {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  MeshData mesh;
  std::vector<std::string> groupNames;
  // An absent uv or normal is keyed as -1, so "3" and "3/1" make separate vertices.
  std::map<std::tuple<long, long, long>, uint32_t> corners;  // (v, vt, vn) -> vertex
  bool anyNormal = false;

  auto fail = [&](int line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  auto startGroup = [&](std::string name) {
    const auto first = uint32_t(mesh.indices.size());
    // Two usemtl lines with no face between them leave one group carrying the later name, which
    // keeps submeshes and names in step without empty ranges.
    if (!mesh.submeshes.empty() && mesh.submeshes.back().indexCount == 0) {
      mesh.submeshes.back().firstIndex = first;  // an empty group is replaced
      groupNames.back() = std::move(name);
      return;
    }
    mesh.submeshes.push_back({first, 0});
    groupNames.push_back(std::move(name));
  };

  int lineNo = 0;
  size_t pos = 0;
  // The last line needs no newline: `end` is then the text size and `pos` moves past it, ending
  // the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    const auto w = words(line);
    const std::string_view cmd = w[0];
    if (cmd == "v" || cmd == "vn") {
      // Words beyond the third number, such as a w component, are ignored.
      if (w.size() < 4) return fail(lineNo, std::string(cmd) + " needs three numbers");
      glm::vec3 p;
      for (int k = 0; k < 3; ++k)
        if (!toFloat(w[size_t(k) + 1], p[k]))
          return fail(lineNo, "bad number '" + std::string(w[size_t(k) + 1]) + "'");
      p.z = -p.z;
      (cmd == "v" ? positions : normals).push_back(p);
    } else if (cmd == "vt") {
      if (w.size() < 2) return fail(lineNo, "vt needs a number");
      glm::vec2 t{0.0f};
      if (!toFloat(w[1], t.x) || (w.size() > 2 && !toFloat(w[2], t.y)))
        return fail(lineNo, "bad texture coordinate");
      uvs.push_back({t.x, 1.0f - t.y});
    } else if (cmd == "f") {
      if (w.size() < 4) return fail(lineNo, "a face needs at least three corners");
      // Faces before the first usemtl go into a group with an empty name.
      if (mesh.submeshes.empty()) startGroup("");
      std::vector<uint32_t> face;
      for (size_t k = 1; k < w.size(); ++k) {
        std::string_view c = w[k];
        std::string_view parts[3];
        int n = 0;
        size_t start = 0;
        // "3//7" splits into "3", "" and "7". The end of the word closes the last part just as a
        // slash does, and an empty uv or normal part counts as absent.
        for (size_t i = 0; i <= c.size() && n < 3; ++i) {
          if (i == c.size() || c[i] == '/') {
            parts[n++] = c.substr(start, i - start);
            start = i + 1;
          }
        }
        long vi = -1, ti = -1, ni = -1;
        if (!resolveIndex(parts[0], positions.size(), vi))
          return fail(lineNo, "vertex index '" + std::string(parts[0]) + "' out of range");
        if (n > 1 && !parts[1].empty() && !resolveIndex(parts[1], uvs.size(), ti))
          return fail(lineNo, "texture index '" + std::string(parts[1]) + "' out of range");
        if (n > 2 && !parts[2].empty() && !resolveIndex(parts[2], normals.size(), ni))
          return fail(lineNo, "normal index '" + std::string(parts[2]) + "' out of range");
        auto [it, added] = corners.try_emplace({vi, ti, ni}, uint32_t(mesh.positions.size()));
        if (added) {
          mesh.positions.push_back(positions[size_t(vi)]);
          mesh.uvs.push_back(ti >= 0 ? uvs[size_t(ti)] : glm::vec2(0.0f));
          // The zero vector marks a missing normal, to be filled in once all the faces are known.
          mesh.normals.push_back(ni >= 0 ? normals[size_t(ni)] : glm::vec3(0.0f));
          anyNormal = anyNormal || ni >= 0;
        }
        face.push_back(it->second);
      }
      // Fan, with the winding reversed for the mirrored axis.
      for (size_t k = 1; k + 1 < face.size(); ++k)
        mesh.indices.insert(mesh.indices.end(), {face[0], face[k + 1], face[k]});
      // Recounted after each face from the group's start, so the range is right whenever the text
      // ends. A quad adds 6 indices.
      mesh.submeshes.back().indexCount =
          uint32_t(mesh.indices.size()) - mesh.submeshes.back().firstIndex;
    } else if (cmd == "usemtl") {
      startGroup(w.size() > 1 ? std::string(w[1]) : std::string());
    }
    // o, g, s, mtllib, l, p and anything else: not needed for drawing.
  }
  if (mesh.indices.empty()) return fail(lineNo, "no faces");
  // A usemtl after the last face leaves an empty group; its name goes with it.
  if (!mesh.submeshes.empty() && mesh.submeshes.back().indexCount == 0) {
    mesh.submeshes.pop_back();
    groupNames.pop_back();
  }
  if (!anyNormal) {
    mesh.normals.clear();  // Mesh computes them
  } else {
    // Normals from the file are scaled to unit length. Zero or near-zero ones, including those
    // marked missing above, take the value computed from the triangles, where dividing by the
    // length would give no usable direction.
    const auto computed = computeNormals(mesh.positions, mesh.indices);
    for (size_t i = 0; i < mesh.normals.size(); ++i) {
      const float len =
          std::sqrt(mesh.normals[i].x * mesh.normals[i].x + mesh.normals[i].y * mesh.normals[i].y +
                    mesh.normals[i].z * mesh.normals[i].z);
      mesh.normals[i] = len > 1e-12f ? mesh.normals[i] / len : computed[i];
    }
  }
  out = std::move(mesh);
  if (groups) *groups = std::move(groupNames);
  return true;
}

// Errors from parse() pass through unchanged, with their line number.
bool ObjReader::readFile(const std::string& path, MeshData& out, std::string& error,
                         std::vector<std::string>* groups) {
  std::string text;
  if (!readWholeFile(path, text)) {
    error = "file not found";
    return false;
  }
  return parse(text, out, error, groups);
}

}  // namespace dq

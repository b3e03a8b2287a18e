#include "engine/render/render_assets.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/content/asset_library.h"
#include "engine/content/content_reader.h"
#include "engine/core/log.h"
#include "engine/render/generated_textures.h"
#include "engine/render/gltf_reader.h"
#include "engine/render/image_io.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/obj_reader.h"

namespace dq {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kBuiltin = "builtin/";

bool isBuiltin(const std::string& name, std::string& rest) {
  // compare() cuts the range at the end of the name, so a name shorter than the prefix just fails
  // to match. `rest` is written only on a match.
  if (name.compare(0, kBuiltin.size(), kBuiltin) != 0) return false;
  rest = name.substr(kBuiltin.size());
  return true;
}

bool readText(const fs::path& path, std::string& out) {
  return readWholeFile(path.string(), out);
}

// Shows paths relative to the content folder's parent ("content/meshes/x.obj") when possible.
std::string shown(const fs::path& contentDir, const fs::path& file) {
  // The error_code overload keeps a failing path lookup from throwing while a warning is being put
  // together. A file outside the parent folder gives a path starting with "..", and then the full
  // path is shown instead.
  std::error_code ec;
  fs::path rel = fs::relative(file, contentDir.parent_path(), ec);
  return (ec || rel.empty() || rel.native().starts_with("..")) ? file.string()
                                                               : rel.generic_string();
}

bool readVec(const json& j, int n, float* out) {
  // The length must match exactly: 4 numbers are refused where 3 are wanted. On failure `out` may
  // already hold the leading numbers, so callers use it only after true.
  if (!j.is_array() || int(j.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[size_t(i)].is_number()) return false;
    out[i] = j[size_t(i)].get<float>();
    // A JSON number can be too large for a float and end up infinite; refusing it here keeps
    // infinities out of sizes, colours and offsets.
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}

bool readColor(const json& j, glm::vec4& out) {
  // Three numbers give an opaque colour, so [1, 0, 0] becomes (1, 0, 0, 1); four set alpha as
  // well. `out` is untouched when neither form fits, which lets callers skip the entry.
  float c[4] = {0, 0, 0, 1};
  if (j.is_array() && j.size() == 3 && readVec(j, 3, c)) {
    out = {c[0], c[1], c[2], 1.0f};
    return true;
  }
  if (readVec(j, 4, c)) {
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return false;
}

// An unknown name gives nullptr, and loadMeshAsset then warns and builds the cube. "box" and
// "cube" share their geometry, but each mesh keeps the name it was asked for.
std::shared_ptr<Mesh> builtinMesh(const std::string& which) {
  MeshData d;
  if (which == "box" || which == "cube")
    d = MeshBuilder::box();
  else if (which == "cylinder")
    d = MeshBuilder::cylinder();
  else if (which == "sphere")
    d = MeshBuilder::sphere();
  else if (which == "plane")
    d = MeshBuilder::plane();
  else if (which == "quad")
    d = MeshBuilder::quad();
  else
    return nullptr;
  return std::make_shared<Mesh>(std::string(kBuiltin) + which, std::move(d));
}

// A procedural mesh described in JSON; false with a reason.
// `source` names the file in warnings.
bool buildMesh(const json& j, const fs::path& folder, const std::string& source, MeshData& out,
               std::string& why) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    why = "needs a \"type\"";
    return false;
  }
  const std::string type = j["type"];
  // A missing entry and one of the wrong type both give the fallback, without a warning. Sizes are
  // stricter: a malformed "size" makes the whole mesh fail.
  auto num = [&](const char* key, float fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
  };
  // A count outside what the mesh can be built with is brought inside, with a warning: a
  // 2-segment cylinder drawn as a 3-segment one should not go unnoticed.
  auto count = [&](const char* key, int fallback) {
    if (!j.contains(key) || !j[key].is_number_integer()) return fallback;
    // The lower limit depends on the key: 3 for "segments", 2 for "rings" and 1 for the rest,
    // which here is "cells".
    const int least = std::string_view(key) == "segments" ? 3 : std::string_view(key) == "rings" ? 2 : 1;
    // An unsigned value above INT64_MAX would turn negative in get<int64_t>() and be clamped to
    // the lower limit. Pinning it to INT64_MAX first makes it end at 1024, the side it really
    // overshot.
    const int64_t given = j[key].is_number_unsigned() && j[key].get<uint64_t>() > uint64_t(INT64_MAX)
                              ? INT64_MAX
                              : j[key].get<int64_t>();
    // "segments": 2 becomes 3 and "segments": 5000 becomes 1024, both with a warning. Clamping in
    // 64 bits before the cast keeps large values from being truncated to int first.
    const int used = int(std::clamp<int64_t>(given, least, 1024));
    if (used != given)
      Log::warning(source + ": " + key + " " + std::to_string(given) + " is outside " +
                   std::to_string(least) + " to 1024; using " + std::to_string(used));
    return used;
  };
  float v[3] = {1, 1, 1};
  if (type == "box") {
    // A missing "size" keeps the defaults in `v`. The comma expression in the return sets `why`
    // and then yields false; the other shapes use the same form.
    if (j.contains("size") && !readVec(j["size"], 3, v))
      return why = "\"size\" needs 3 numbers", false;
    out = MeshBuilder::box({v[0], v[1], v[2]});
  } else if (type == "cylinder") {
    out = MeshBuilder::cylinder(num("radius", 0.5f), num("height", 2.0f), count("segments", 24));
  } else if (type == "sphere") {
    out = MeshBuilder::sphere(num("radius", 0.5f), count("segments", 24), count("rings", 16));
  } else if (type == "plane") {
    float s[2] = {10, 10};
    if (j.contains("size") && !readVec(j["size"], 2, s))
      return why = "\"size\" needs 2 numbers", false;
    out = MeshBuilder::plane({s[0], s[1]}, count("cells", 10));
  } else if (type == "quad") {
    out = MeshBuilder::quad();
  } else if (type == "terrain") {
    float size[3] = {100, 5, 100};
    if (j.contains("size") && !readVec(j["size"], 3, size))
      return why = "\"size\" needs 3 numbers", false;
    const int cells = count("cells", 64);
    if (j.contains("heightmap")) {
      if (!j["heightmap"].is_string()) return why = "\"heightmap\" needs a file name", false;
      Image img;
      std::string err;
      // The heightmap is looked up beside the mesh's own JSON file, not in the textures folder.
      const fs::path file = folder / j["heightmap"].get<std::string>();
      if (!readImageFile(file.string(), img, err))
        return why = "heightmap " + file.string() + ": " + err, false;
      out = MeshBuilder::heightFieldFromImage(img, {size[0], size[1], size[2]}, cells);
    } else {
      // Rolling hills: a few sines at the given wavelength.
      const float amp = size[1] * 0.5f, wave = std::max(num("wavelength", 25.0f), 0.01f);
      const float k = 6.2831853f / wave;
      out = MeshBuilder::heightField(
          [&](float x, float z) {
            // The sine terms add up to between -1 and 1, so the bracket runs from 0 to 2 and the
            // halved result from 0 to `amp`. With the default size, amp is 5 * 0.5 = 2.5 and
            // heights stay between 0 and 2.5, never below the base plane.
            return amp *
                   (1.0f + 0.6f * std::sin(x * k) * std::cos(z * k * 0.8f) +
                    0.4f * std::sin((x + z) * k * 1.7f + 1.3f)) *
                   0.5f;
          },
          {size[0], size[2]}, cells);
    }
  } else {
    why = "unknown type '" + type + "'";
    return false;
  }
  return true;
}

std::shared_ptr<Material> placeholderMaterial(const std::string& name) {
  auto m = std::make_shared<Material>(name);
  m->setMainTexture(makePlaceholderTexture(name + " (missing)"));
  m->markPlaceholder();
  return m;
}

}  // namespace

std::shared_ptr<Texture> loadTextureAsset(const fs::path& contentDir, const std::string& name) {
  std::string which;
  if (isBuiltin(name, which)) {
    if (auto t = makeBuiltinTexture(which)) {
      // The generated texture is rebuilt under the full asset name, "builtin/" included. Its
      // repeat and smooth settings are not constructor arguments, so they have to be carried over
      // by hand.
      auto named = std::make_shared<Texture>(name, t->width(), t->height(), t->pixels());
      named->repeat = t->repeat;
      named->smooth = t->smooth;
      return named;
    }
    Log::warning("Texture '" + name + "': no such built-in texture; using the magenta placeholder");
    return makePlaceholderTexture(name);
  }
  fs::path file = contentDir / "textures" / name;
  // "sand" becomes sand.png while "sand.jpg" stays as it is. Anything after a dot counts as an
  // extension, so "rock.v2" is opened under exactly that name.
  if (!file.has_extension()) file += ".png";
  Image img;
  std::string err;
  if (!readImageFile(file.string(), img, err)) {
    Log::warning("Texture '" + name + "': cannot read " + shown(contentDir, file) + " (" + err +
                 "); using the magenta placeholder");
    return makePlaceholderTexture(name);
  }
  return std::make_shared<Texture>(name, img.width, img.height, std::move(img.rgba));
}

std::shared_ptr<Mesh> loadMeshAsset(const fs::path& contentDir, const std::string& name) {
  std::string which;
  if (isBuiltin(name, which)) {
    if (auto m = builtinMesh(which)) return m;
    Log::warning("Mesh '" + name + "': no such built-in mesh; using a cube");
  } else {
    const fs::path obj = contentDir / "meshes" / (name + ".obj");
    const fs::path desc = contentDir / "meshes" / (name + ".json");
    MeshData data;
    std::string err;
    // `tried` is the file the warning will name. The .obj wins when both exist, and one that fails
    // to parse leads to the cube, not to the .json. When neither exists, the warning names the
    // .obj.
    fs::path tried = obj;
    if (contentFileExists(obj.string())) {
      if (ObjReader::readFile(obj.string(), data, err))
        return std::make_shared<Mesh>(name, std::move(data));
    } else if (contentFileExists(desc.string())) {
      tried = desc;
      std::string text;
      if (!readText(desc, text)) {
        err = "cannot open";
      } else {
        // With exceptions turned off, broken text comes back as a discarded value, which has to be
        // tested before the JSON is used.
        json j = json::parse(text, nullptr, false);
        if (j.is_discarded())
          err = "not valid JSON";
        else if (buildMesh(j, desc.parent_path(), shown(contentDir, desc), data, err))
          return std::make_shared<Mesh>(name, std::move(data));
      }
    } else {
      err = "file not found";
    }
    Log::warning("Mesh '" + name + "': cannot read " + shown(contentDir, tried) + " (" + err +
                 "); using a cube");
  }
  // Every failure above ends here, an unknown built-in name included. The cube carries the
  // requested name, and the mark tells it from a real mesh.
  auto cube = std::make_shared<Mesh>(name, MeshBuilder::box());
  cube->markPlaceholder();
  return cube;
}

std::shared_ptr<Material> parseMaterial(const std::string& name, const std::string& text,
                                        const TextureLookup& textures, const std::string& where) {
  // Only text that isn't a JSON object costs the whole material. Past this point a bad entry is
  // noted and passed over, and the material is still returned with the rest applied.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::warning("Material '" + name + "': " + where +
                 " is not a JSON object; using the magenta material");
    return placeholderMaterial(name);
  }
  auto m = std::make_shared<Material>(name);
  std::string problem;  // the first bad entry; the rest of the file still applies
  // Later problems are dropped, so a file with several bad entries still gives a single warning.
  // Fixing the first one can bring up the next.
  auto bad = [&](const std::string& what) {
    if (problem.empty()) problem = what;
  };
  // Accepts a plain name or an object with "name" and optional "offset" and "scale". A bad offset
  // or scale is reported but the texture itself stays set.
  auto texture = [&](const json& v, const std::string& property) {
    std::string texName;
    const json* opts = nullptr;
    if (v.is_string()) {
      texName = v.get<std::string>();
    } else if (v.is_object() && v.contains("name") && v["name"].is_string()) {
      texName = v["name"].get<std::string>();
      opts = &v;
    } else {
      return bad("texture \"" + property + "\" needs a name");
    }
    // An empty lookup is allowed here and sets a null texture, so material text can be parsed
    // without any texture source.
    m->setTexture(property, textures ? textures(texName) : nullptr);
    if (!opts) return;
    float f[2];
    if (opts->contains("offset")) {
      if (readVec((*opts)["offset"], 2, f))
        m->setTextureOffset(property, {f[0], f[1]});
      else
        bad("\"offset\" of " + property + " needs 2 numbers");
    }
    if (opts->contains("scale")) {
      if (readVec((*opts)["scale"], 2, f))
        m->setTextureScale(property, {f[0], f[1]});
      else
        bad("\"scale\" of " + property + " needs 2 numbers");
    }
  };

  // By default nlohmann::json keeps object keys sorted, so entries apply alphabetically and not in
  // file order. "colors" comes after "color" and "textures" after "texture"; where two entries set
  // the same property, the later one stands.
  for (auto& [key, v] : j.items()) {
    glm::vec4 c;
    float f[2];
    if (key == "shading") {
      const std::string s = v.is_string() ? v.get<std::string>() : "";
      if (s == "lit")
        m->shading = Shading::Lit;
      else if (s == "unlit")
        m->shading = Shading::Unlit;
      else if (s == "sky")
        m->shading = Shading::Sky;
      else
        bad("\"shading\" must be lit, unlit or sky");
    } else if (key == "color") {
      if (readColor(v, c))
        m->setColor(c);
      else
        bad("\"color\" needs 3 or 4 numbers");
    } else if (key == "colors") {
      if (!v.is_object()) {
        bad("\"colors\" needs an object");
        // Leaves only this entry; the loop goes on with the remaining keys.
        continue;
      }
      for (auto& [prop, cv] : v.items()) {
        if (readColor(cv, c))
          m->setColor(prop, c);
        else
          bad("colour \"" + prop + "\" needs 3 or 4 numbers");
      }
    } else if (key == "texture") {
      // The short form goes through the same helper as "textures", so it takes the object form
      // with its own offset and scale too.
      texture(v, "_MainTex");
    } else if (key == "offset") {
      if (readVec(v, 2, f))
        m->setMainTextureOffset({f[0], f[1]});
      else
        bad("\"offset\" needs 2 numbers");
    } else if (key == "scale") {
      if (readVec(v, 2, f))
        m->setMainTextureScale({f[0], f[1]});
      else
        bad("\"scale\" needs 2 numbers");
    } else if (key == "textures") {
      if (!v.is_object()) {
        bad("\"textures\" needs an object");
        continue;
      }
      for (auto& [prop, tv] : v.items()) texture(tv, prop);
    } else if (key == "floats") {
      if (!v.is_object()) {
        bad("\"floats\" needs an object");
        continue;
      }
      for (auto& [prop, fv] : v.items()) {
        if (fv.is_number())
          m->setFloat(prop, fv.get<float>());
        else
          bad("number \"" + prop + "\" is not a number");
      }
    } else if (key == "keywords") {
      if (!v.is_array()) {
        bad("\"keywords\" needs a list");
        continue;
      }
      for (auto& k : v) {
        if (k.is_string())
          m->enableKeyword(k.get<std::string>());
        else
          bad("keywords must be texts");
      }
    } else if (key == "transparent" || key == "doubleSided") {
      if (!v.is_boolean()) {
        bad("\"" + key + "\" needs true or false");
        continue;
      }
      (key == "transparent" ? m->transparent : m->doubleSided) = v.get<bool>();
    } else {
      bad("unknown entry \"" + key + "\"");
    }
  }
  if (!problem.empty())
    Log::warning("Material '" + name + "': " + where + ": " + problem + "; skipped");
  return m;
}

std::shared_ptr<Material> loadMaterialAsset(const fs::path& contentDir, const std::string& name,
                                            const TextureLookup& textures) {
  // Needs no file: a freshly constructed Material is the default. Other "builtin/" names get no
  // special treatment and are looked up as files below the materials folder.
  if (name == "builtin/default") return std::make_shared<Material>(name);
  const fs::path file = contentDir / "materials" / (name + ".json");
  std::string text;
  if (!readText(file, text)) {
    Log::warning("Material '" + name + "': cannot read " + shown(contentDir, file) +
                 " (file not found); using the magenta material");
    return placeholderMaterial(name);
  }
  return parseMaterial(name, text, textures, shown(contentDir, file));
}

std::shared_ptr<Model> loadModelAsset(const fs::path& contentDir, const std::string& name) {
  std::string base = name;
  // "bike" and "bike.glb" thus reach the same file and give the model the same name. The match is
  // case-sensitive.
  if (base.ends_with(".glb")) base.resize(base.size() - 4);
  const fs::path file = contentDir / "models" / (base + ".glb");
  std::string bytes, err;
  // `err` is set here for an unreadable file and otherwise left to the glTF reader, so the warning
  // below can give either reason.
  if (!readContentFile(file.string(), bytes)) {
    err = "file not found";
  } else if (auto model = readGltfModel(base, bytes, err)) {
    return model;
  }
  Log::warning("Model '" + base + "': cannot read " + shown(contentDir, file) + " (" + err +
               "); using a magenta cube");
  return Model::placeholder(base);
}

std::shared_ptr<Sprite> loadSpriteAsset(const fs::path& contentDir, const std::string& name,
                                        const TextureLookup& textures) {
  const fs::path file = contentDir / "sprites" / (name + ".json");
  std::string text;
  // A sprite file is optional. Without one the name is taken as a texture name; with one that is
  // malformed, the result is the placeholder, and a texture of the same name is not tried.
  if (readText(file, text)) {
    json j = json::parse(text, nullptr, false);
    if (!j.is_discarded() && j.is_object() && j.contains("texture") && j["texture"].is_string()) {
      // Unlike parseMaterial, this calls `textures` without testing it, so the caller must pass a
      // real function.
      auto tex = textures(j["texture"].get<std::string>());
      glm::vec4 uv{0, 0, 1, 1};
      float r[4];
      if (j.contains("rect")) {
        // Pixel rects only make sense against the real image size, so a missing or placeholder
        // texture keeps the full 0 to 1 range.
        if (readVec(j["rect"], 4, r) && tex && tex->width() > 0 && tex->height() > 0 &&
            !tex->isPlaceholder()) {
          const float w = float(tex->width()), h = float(tex->height());
          // Pixels become corner coordinates, not a size: in a 256 by 128 texture, [64, 32, 128,
          // 64] gives (0.25, 0.25, 0.75, 0.75).
          uv = {r[0] / w, r[1] / h, (r[0] + r[2]) / w, (r[1] + r[3]) / h};
        } else if (!readVec(j["rect"], 4, r)) {
          Log::warning("Sprite '" + name + "': " + shown(contentDir, file) +
                       ": \"rect\" needs 4 numbers; using the whole texture");
        }
      }
      return std::make_shared<Sprite>(name, std::move(tex), uv);
    }
    Log::warning("Sprite '" + name + "': " + shown(contentDir, file) +
                 " needs {\"texture\": name}; using the magenta placeholder");
    return std::make_shared<Sprite>(name, makePlaceholderTexture(name));
  }
  return std::make_shared<Sprite>(name, textures(name));
}

void registerRenderAssets(AssetLibrary& library, const fs::path& contentDir) {
  // Materials and sprites take their textures from the library, so each file is read once.
  TextureLookup textures = [&library, contentDir](const std::string& texName) {
    std::string error;
    auto t = library.get<Texture>("texture", texName, error);
    // Covers the library itself giving no texture; an unreadable image already arrives as a
    // placeholder from loadTextureAsset.
    if (!t) {
      Log::warning("Texture '" + texName + "': " + error + "; using the magenta placeholder");
      t = makePlaceholderTexture(texName);
    }
    return t;
  };
  library.registerKind("texture",
                       [contentDir](const std::string& n, std::string&) -> std::shared_ptr<Asset> {
                         return loadTextureAsset(contentDir, n);
                       });
  library.registerKind("mesh",
                       [contentDir](const std::string& n, std::string&) -> std::shared_ptr<Asset> {
                         return loadMeshAsset(contentDir, n);
                       });
  library.registerKind(
      "material",
      [contentDir, textures](const std::string& n, std::string&) -> std::shared_ptr<Asset> {
        return loadMaterialAsset(contentDir, n, textures);
      });
  library.registerKind("model",
                       [contentDir](const std::string& n, std::string&) -> std::shared_ptr<Asset> {
                         return loadModelAsset(contentDir, n);
                       });
  library.registerKind(
      "sprite",
      [contentDir, textures](const std::string& n, std::string&) -> std::shared_ptr<Asset> {
        return loadSpriteAsset(contentDir, n, textures);
      });
}

}  // namespace dq

#pragma once
// Content files for rendering and the asset kinds that reach them:
//   texture "sand"      content/textures/sand.png (any stb_image format; name may carry ".png")
//                        "builtin/checker|gradient|noise|white|dot|ring": made in code
//   mesh "bike"         content/meshes/bike.obj, else content/meshes/bike.json (a procedural
//                        mesh: {"type": "box|cylinder|sphere|plane|quad|terrain", ...})
//                        "builtin/box|cube|cylinder|sphere|plane|quad": made in code
//   material "sand"     content/materials/sand.json, every entry optional:
//                        {"shading": "lit|unlit|sky", "color": [r, g, b(, a)],
//                         "texture": "sand" | {"name": "sand", "offset": [u, v], "scale": [u, v]},
//                         "offset": [u, v], "scale": [u, v],            (of the main texture)
//                         "textures": {"_DetailAlbedoMap": "noise" | {"name": ..., ...}},
//                         "colors": {"_HorizonColor": [r, g, b]}, "floats": {"_Glossiness": 0.3},
//                         "keywords": ["_DETAIL_MULX2"], "transparent": false, "doubleSided":
//                         false}
//                        "builtin/default": a plain white lit material
//   model "quad_bike1"  content/models/quad_bike1.glb (glTF 2.0; name may carry ".glb"): nodes,
//                        meshes and materials that an object with "model" gets as children
//   sprite "button"     content/sprites/button.json ({"texture": "ui", "rect": [x, y, w, h]} in
//                        pixels), else the whole texture "button"
// A missing or broken file never fails a load: it logs ONE warning naming the file and gives a
// stand-in (magenta texture, cube, material with the magenta texture).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/geometry/mesh.h"
#include "engine/render/material.h"
#include "engine/render/model.h"
#include "engine/render/texture.h"

namespace dq {

class AssetLibrary;

/// Finds a texture by asset name (the library's "texture" kind, or a direct loader).
using TextureLookup = std::function<std::shared_ptr<Texture>(const std::string& name)>;

/// The texture `name`; the magenta placeholder (and one warning) if it cannot be read.
std::shared_ptr<Texture> loadTextureAsset(const std::filesystem::path& contentDir,
                                          const std::string& name);
/// The mesh `name`; a unit cube (and one warning) if it cannot be read.
std::shared_ptr<Mesh> loadMeshAsset(const std::filesystem::path& contentDir,
                                    const std::string& name);
/// The material `name`, its textures found through `textures`; a magenta material (and one
/// warning) if the file is missing or not valid JSON. A bad entry is skipped with one warning.
std::shared_ptr<Material> loadMaterialAsset(const std::filesystem::path& contentDir,
                                            const std::string& name, const TextureLookup& textures);
/// Parses material JSON text; `where` names the file in the warning about a bad entry.
std::shared_ptr<Material> parseMaterial(const std::string& name, const std::string& jsonText,
                                        const TextureLookup& textures, const std::string& where);
/// The model `name`; a stand-in that draws a magenta cube (and one warning) if it cannot be read.
std::shared_ptr<Model> loadModelAsset(const std::filesystem::path& contentDir,
                                      const std::string& name);
/// The sprite `name` (see above).
std::shared_ptr<Sprite> loadSpriteAsset(const std::filesystem::path& contentDir,
                                        const std::string& name, const TextureLookup& textures);

/// Registers the kinds "texture", "mesh", "material", "model" and "sprite" with `library`;
/// materials and sprites get their textures through the library, so a texture is loaded once and
/// shared.
void registerRenderAssets(AssetLibrary& library, const std::filesystem::path& contentDir);

}  // namespace dq

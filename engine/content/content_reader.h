#pragma once
// Scene and prefab files from JSON text to descriptions (docs/content-format.md). Reading
// creates no object: every error a file can show without its objects is found here.

#include <string>
#include <string_view>

#include "engine/content/object_desc.h"

namespace dq {

class AssetLibrary;

/// Parses a scene file's text. Classes, settings and assets are looked up (prefabs through
/// `assets`); references wait for the build. On error returns false with one line
/// "source: /Object/Path: what was wrong".
/// `message` with its control characters written as escapes ("\n" as the two characters \ and n),
/// so a name from a file that holds a line break cannot split the one-line error it appears in.
std::string oneLineMessage(std::string message);

bool readSceneText(std::string_view text, const std::string& source, AssetLibrary& assets,
                   SceneDesc& out, std::string& error);

/// Parses a prefab file's text ({"prefab": NAME, "root": OBJECT}); as readSceneText.
bool readPrefabText(std::string_view text, const std::string& source, AssetLibrary& assets,
                    std::string& name, ObjectDesc& root, std::string& error);

/// The whole file at `path` as text; false if it cannot be read. Every content file (scenes,
/// prefabs, images, fonts, models, sounds, music) is read through this one function, with SDL_RWops,
/// so on Android the same paths read from inside the app's package (engine/content/content_file.cpp).
bool readContentFile(const std::string& path, std::string& text);
/// True when `path` names a content file that readContentFile can open.
bool contentFileExists(const std::string& path);

}  // namespace dq

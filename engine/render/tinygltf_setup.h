#pragma once
// tinygltf as the engine compiles it (once, in gltf_reader.cpp, which defines
// TINYGLTF_IMPLEMENTATION first): images decoded by the engine's own image code, no file access of
// its own. Code that uses tinygltf's types (the tests' model writer) includes this, so every
// user sees the same declarations.

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS

// tinygltf's writer uses std::ofstream without including <fstream> when its file access is off.
#include <fstream>
// Keep the order above.
#include <tiny_gltf.h>

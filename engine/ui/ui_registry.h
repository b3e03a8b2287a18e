#pragma once
// Registration of the interface's component classes and its "font" asset kind.

#include <filesystem>

namespace dq {

class AssetLibrary;

/// Adds Canvas, UiRect, CanvasGroup, Image (class UiImage), Text, Button, Slider, PointerRelay (and
/// the Graphic and Selectable bases) to ClassRegistry::global().
void registerUiComponents();

/// Adds the asset kind "font": the name "DejaVuSans" (or "DejaVuSans.ttf") reads
/// `contentDir`/fonts/DejaVuSans.ttf. A missing or broken file logs one line and gives the
/// built-in font under that name, so content never fails to load for a font.
void registerUiAssets(AssetLibrary& assets, const std::filesystem::path& contentDir);

}  // namespace dq

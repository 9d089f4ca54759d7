#pragma once
#include "imaging/BackgroundShape.h"
#include "imaging/ColorChoice.h"
#include "imaging/RenderMode.h"
#include "ui/KeptSetting.h"

namespace tolvane {

// The choices of the window's context menus kept in the settings file.
inline const KeptSettingKind<RenderMode> kKeptRenderMode{
    "render", "render mode", &ParseRenderMode, &RenderModeName, "sample, crisp, smooth", kDefaultRenderMode};
inline const KeptSettingKind<BackgroundShape> kKeptShape{
    "shape", "shape", &ParseBackgroundShape, &BackgroundShapeName, "square, rounded, circle", BackgroundShape::kSquare};

inline const KeptSettingKind<ColorChoice> kKeptColor{
    "color", "colour pictures", &ParseColorChoice, &ColorChoiceName, "off, auto, on", ColorChoice::kOff};

}  // namespace tolvane

#pragma once
#include "imaging/OutlineIcons.h"

namespace tolvane {

// The structural similarity (SSIM) of two icons' coverage, `size` pixels
// square: local means, contrasts and structure compared under a Gaussian
// window (sigma 1.5 pixels), averaged over the icon; 1 for equal icons.
// They are compared as dark ink on a light ground, as icons are mostly
// seen: the measure weighs local means, and so depends on which is light.
double StructuralSimilarity(const Coverage& a, const Coverage& b, int size);

// `fine`, an icon `factor` times the side of the result, averaged down by
// boxes of factor x factor pixels: what the glyph covers of each pixel,
// nearly exactly, to judge small icons against.
Coverage BoxFilteredDown(const Coverage& fine, int fineSize, int factor);

}  // namespace tolvane

#pragma once
#include <vector>

#include "imaging/OutlineIcons.h"

namespace tolvane {

// The structural similarity (SSIM) of two icons' coverage, `size` pixels
// square: local means, contrasts and structure compared under a Gaussian
// window (sigma 1.5 pixels), averaged over the icon; 1 for equal icons.
// They are compared as dark ink on a light ground, as icons are mostly
// seen: the measure weighs local means, and so depends on which is light.
double StructuralSimilarity(const Coverage& a, const Coverage& b, int size);

// One icon to compare others with, its local statistics worked out once.
class SimilarityReference {
 public:
  SimilarityReference(const Coverage& reference, int size);
  // StructuralSimilarity(icon, reference, size).
  double Similarity(const Coverage& icon) const;

 private:
  int size_;
  std::vector<double> y_, mean_, meanOfSquares_;
};

// `fine`, an icon of `fineSize` pixels, averaged down to `size` pixels:
// each pixel the mean of the fine pixels under it, those it covers in part
// weighed by how much. What the glyph covers of each pixel, nearly exactly,
// to judge small icons against.
Coverage AreaAveragedDown(const Coverage& fine, int fineSize, int size);

}  // namespace tolvane

#pragma once

#include "cairo/pdf/FaceBatch.h"

/// A PDF knows neither textures nor perspective, only colours that vary linearly over a triangle.
namespace gui_objects::pdf {

/// Cuts the triangle until linear colours do for each part. The texture may be null.
void addAsVectors(FaceBatch& batch, const ShadedTriangle& corners, const renderer::Texture* texture);

/// Whether cutting it along its texels would make too many parts. Never so for a colormap.
bool hasFineTexels(const ShadedTriangle& corners, const renderer::Texture& texture);
/// Fills the triangle with an image of its part of the page.
void paintAsImage(const CairoContext& context, const ShadedTriangle& corners,
                  const renderer::Texture& texture);

} // namespace gui_objects::pdf

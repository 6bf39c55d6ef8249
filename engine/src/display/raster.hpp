#pragma once
// Drawing straight into the headless frame: affine textured and filled quads over
// an ARGB8888 surface. SDL's own software path blends rotated triangles one
// generic pixel at a time, far too slowly for a frame of turned puzzle pieces.
#include <eng/render.hpp>

namespace eng::raster {

// The rectangle (sx, sy, sw, sh) of the texture's pixels onto the local box
// (x, y, w, h) placed by toDevice, nearest pixel (of a halved copy where the
// drawing shrinks the picture more than 1.5 times), colours and alpha multiplied
// by modulate. Never reads outside the rectangle nor writes outside dst.
void drawTexture(SDL_Surface* dst, Texture& texture, float sx, float sy, float sw, float sh, float x,
                 float y, float w, float h, const Affine& toDevice, Color modulate, BlendMode blend);

// How many times to halve a picture drawn with this transform (its pixels scaled
// by kx, ky into local units) so that the copy is sampled at about one pixel per
// device pixel.
int reductionLevel(const Affine& toDevice, float kx, float ky);

void fillRect(SDL_Surface* dst, float x, float y, float w, float h, const Affine& toDevice, Color color,
              BlendMode blend);

}  // namespace eng::raster

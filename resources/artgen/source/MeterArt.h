#pragma once

#include "Raster.h"
#include "gui/Layout.h"

/*  The VU meters: one geometry for the scale printed on the faces, the needle frames and the
    meters' overlays. Positions are in a meter's own grid box (404 x 203), whose origin is the
    meter's top-left corner in the main section.
*/
namespace art::meter
{
constexpr float width = layout::mainPanel::leftMeter.w;
constexpr float height = layout::mainPanel::leftMeter.h;

/** The window of the face inside the meter's box. */
constexpr float faceLeft = 10.0f, faceTop = 8.0f, faceRight = width - 10.0f, faceBottom = height - 8.0f;
constexpr float faceCorner = 9.0f;

/** The needles turn about a point below the face, as in a studio meter: they rise out from
    under the black hood at the bottom of the face. */
constexpr float pivotX = width * 0.5f, pivotY = 232.0f;
constexpr float needleLength = 160.0f;
constexpr float hoodRadius = 76.0f;

/** The scale's radii from the pivot. */
constexpr float arcRadius = 152.0f;
constexpr float numberRadius = 169.0f;
constexpr float percentRadius = 127.0f;

/** The swing of the needle, in degrees either side of upright. */
constexpr float swing = 42.0f;

/** Where the needle frames are stretched, in the meter's box. */
constexpr float areaX = layout::meter::needleArea.x * width, areaY = layout::meter::needleArea.y * height;
constexpr float areaW = layout::meter::needleArea.w * width, areaH = layout::meter::needleArea.h * height;
constexpr int frameWidth = 269, frameHeight = 122, frameCount = 140;

/** Needle deflection 0..1 (rest to +3 VU) for a level in dB of the meter's scale. The meter
    rises with the signal's amplitude, as a real VU meter's coil does. */
float deflectionForVu (float vu);

/** The needle deflection shown by frame i: the meter picks frame round(139 * pos^3.1) for a
    level L (pos = (L + 60) / 60, L limited to -60..0 dB); the scale reads L + 3 VU. */
float deflectionForFrame (int frame);

/** Needle angle (radians, clockwise from upright) for a deflection. */
float angleForDeflection (float deflection);

/** Draws the printed face of one meter into a canvas, the meter's box at (ox, oy). */
void drawFace (Canvas& canvas, float ox, float oy, bool leftChannel);
} // namespace art::meter

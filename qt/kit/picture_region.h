// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shape of a window or button taken from a picture: every pixel whose colour is not the
// transparent key colour belongs to the region.
#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>

namespace quillmar {

inline constexpr QRgb kRegionWhite = 0xFFFFFF;

// Pixels whose red, green and blue each lie within [key, key + tolerance] (upper bounds clamped
// to 255) are left out; the rest are collected row by row as runs. A picture with no transparent
// pixel gives its whole rectangle; a null picture gives an empty region.
QRegion regionFromPicture(const QImage& picture, QRgb key = kRegionWhite, int tolerance = 0);

}  // namespace quillmar

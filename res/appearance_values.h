// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The freedesktop settings portal, which tells the desktop's light or dark preference,
// and the colours of the dark palette (the light one is the style's own).
namespace appearance_values {

inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kPortalInterface = "org.freedesktop.portal.Settings";
inline constexpr const char* kPortalRead = "Read";
inline constexpr const char* kPortalChanged = "SettingChanged";
inline constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
inline constexpr const char* kColorSchemeKey = "color-scheme";
// Values of color-scheme.
inline constexpr unsigned kNoPreference = 0;
inline constexpr unsigned kPrefersDark = 1;
inline constexpr unsigned kPrefersLight = 2;
// The start waits no longer than this for the portal's answer.
inline constexpr int kPortalReadTimeoutMs = 1000;

// The dark palette, as 0xRRGGBB.
inline constexpr unsigned kDarkWindow = 0x2b2b2b;
inline constexpr unsigned kDarkWindowText = 0xe8e8e8;
inline constexpr unsigned kDarkBase = 0x1e1e1e;
inline constexpr unsigned kDarkAlternateBase = 0x262626;
inline constexpr unsigned kDarkText = 0xe8e8e8;
inline constexpr unsigned kDarkButton = 0x353535;
inline constexpr unsigned kDarkButtonText = 0xe8e8e8;
inline constexpr unsigned kDarkBrightText = 0xff6b6b;
inline constexpr unsigned kDarkHighlight = 0x2f65ca;
inline constexpr unsigned kDarkHighlightedText = 0xffffff;
inline constexpr unsigned kDarkLink = 0x7fb2ff;
inline constexpr unsigned kDarkToolTipBase = 0x3c3c3c;
inline constexpr unsigned kDarkToolTipText = 0xf0f0f0;
inline constexpr unsigned kDarkPlaceholderText = 0x9a9a9a;
inline constexpr unsigned kDarkDisabledText = 0x8a8a8a;
inline constexpr unsigned kDarkLight = 0x4a4a4a;
inline constexpr unsigned kDarkMidlight = 0x3e3e3e;
inline constexpr unsigned kDarkMid = 0x303030;
inline constexpr unsigned kDarkDark = 0x1a1a1a;
inline constexpr unsigned kDarkShadow = 0x0e0e0e;

// A disabled button's picture: its grey, lifted to no darker than the floor so that a
// black drawing still shows on a dark window, at this share of its opacity (per cent),
// so that it reads as faded on a light and on a dark background alike.
inline constexpr int kDisabledIconGreyFloor = 64;
inline constexpr int kDisabledIconOpacityPercent = 50;
// The device pixel ratios a button's pictures are drawn for beforehand; others are
// scaled from the nearest.
inline constexpr double kIconScales[] = {1.0, 1.5, 2.0, 3.0};

}  // namespace appearance_values

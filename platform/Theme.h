#pragma once
// Colours and sizes that follow the user's desktop: the palette (light or dark theme) and
// the application font. The windows are designed for a light palette and a 9-point font;
// what they name in colours and pixels is taken from here so that any theme reads well
// and a larger font makes everything larger.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>

class QLineEdit;
class QString;

namespace platform {

// The contrast ratio of two opaque colours, 1 (none) to 21 (black on white), as the
// accessibility guidelines measure it. Text wants 4.5 or more.
double contrastRatio(const QColor& a, const QColor& b);

inline constexpr double kReadableContrast = 4.5;
// What the program aims at: a little above the minimum, as the anti-aliased strokes of
// small text seldom show their full colour.
inline constexpr double kTargetContrast = 4.7;

// `colour` with its lightness moved as little as needed (hue and saturation kept) to read
// at `ratio` against `against`; unchanged when it already does. When no lightness
// reaches the ratio, the one with the most contrast.
QColor readableOn(const QColor& colour, const QColor& against, double ratio = kTargetContrast);

// `colour` as it shows when drawn over `background` (its transparency blended in).
QColor over(const QColor& colour, const QColor& background);

// True when the palette draws light text on a dark window (a dark theme).
bool isDark(const QPalette& palette);

// A colour designed for a light window, for this palette: itself in a light palette; in a
// dark one the same hue with its lightness turned over, so that what was nearly white
// becomes the window's own darkness and what was dark becomes as light as the text.
QColor themed(const QColor& designed, const QPalette& palette);
// A picture designed for a light window, each pixel turned as themed() turns a colour.
QImage themed(const QImage& designed, const QPalette& palette);

// The palette with the theme's own text, button, tooltip and selection colours raised
// where needed to read at 4.5:1 (aiming at kTargetContrast) (the selection by darkening or lightening its background,
// the others by their text colour), in every colour group.
QPalette readablePalette(QPalette palette);

// Sizes. The windows' designed pixel and point sizes are for a 9-point application font;
// with another font they grow or shrink in proportion.
inline constexpr double kDesignedFontPoints = 9.0;
double fontScale();
// A designed length in pixels at the current font.
int scaled(int designedPixels);
QRect scaled(const QRect& designed);
// `font` at `designedPoints` (a size meant for the 9-point application font).
QFont scaledFont(QFont font, double designedPoints);
// The width a line edit needs to show `text` without scrolling it, measured with the
// frame its style draws around a box of the `designed` size.
int lineEditWidthFor(const QLineEdit& edit, const QString& text, const QSize& designed);
// The faces the windows are designed with, as this system has them: the fixed-pitch face
// of the list and the report (Lucida Console where Windows has it) and the face of the quick
// search and the About box's link (Verdana). Linux has neither; DejaVu's faces are their
// metric kin there.
QString designedFixedFamily();
QString designedSansFamily();
// Pixels at 96 dots per inch, in points: a size the design gives in pixels.
inline constexpr double pointsOfPixels(double pixels) { return pixels * 72.0 / 96.0; }

} // namespace platform

/*
 * Fits colours and sizes designed for a light window to the user's palette and font. Contrast
 * rests on relative luminance: readableOn() searches lightness up and down for the nearest colour
 * that reaches a ratio, and readablePalette() applies it to text and selection. Translucent
 * colours go through over() first, because the contrast measure ignores alpha. The themed()
 * functions remap designed colours only when isDark() holds, and the sizes all scale by
 * fontScale(), worked out afresh on each call.
 */
#include "platform/Theme.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

double linear(double channel)
{
    // Undoes the sRGB transfer curve, since luminance is a weighted sum of linear light, not of
    // the stored channel values.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor withLightness(const QColor& c, double lightness)
{
    // Qt reports a hue of -1 for greys; 0 stands in for it and shows no tint, as a grey's
    // saturation is zero.
    const float hue = c.hslHueF() < 0 ? 0.0F : c.hslHueF();
    return QColor::fromHslF(hue, c.hslSaturationF(), static_cast<float>(std::clamp(lightness, 0.0, 1.0)),
                            c.alphaF())
        .toRgb();
}

// The smallest move of the lightness from `from` towards `to` that reads at `ratio`;
// false when even `to` does not.
bool reachTowards(const QColor& colour, const QColor& against, double ratio, double to, QColor& found)
{
    if (contrastRatio(withLightness(colour, to), against) < ratio)
        return false;
    // Bisection: `ok` holds a lightness that reaches the ratio and `bad` starts at the colour's
    // own, which readableOn() has found short of it. Thirty halvings bring `ok` to the edge of
    // readability.
    double ok = to;
    double bad = colour.lightnessF();
    for (int i = 0; i < 30; ++i) {
        const double mid = (ok + bad) / 2;
        (contrastRatio(withLightness(colour, mid), against) >= ratio ? ok : bad) = mid;
    }
    found = withLightness(colour, ok);
    // Eight bits a channel may round back under the ratio: one step further then.
    const double step = to > colour.lightnessF() ? 1.0 / 255 : -1.0 / 255;
    // Ends at `to` at the latest, which the first test has shown to reach the ratio.
    for (double l = ok; contrastRatio(found, against) < ratio && std::abs(l - to) > 1e-9;) {
        l = std::clamp(l + step, 0.0, 1.0);
        found = withLightness(colour, l);
    }
    return true;
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    double la = luminance(a);
    double lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    // The 0.05 keeps the divisor above zero: luminances 1 and 0 give 1.05 / 0.05 = 21.
    return (la + 0.05) / (lb + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& against, double ratio)
{
    if (contrastRatio(colour, against) >= ratio)
        return colour;
    QColor lighter;
    QColor darker;
    const bool up = reachTowards(colour, against, ratio, 1.0, lighter);
    const bool down = reachTowards(colour, against, ratio, 0.0, darker);
    const double l = colour.lightnessF();
    // Both directions work, so the smaller change of lightness wins; a tie goes to the lighter
    // colour.
    if (up && down)
        return lighter.lightnessF() - l <= l - darker.lightnessF() ? lighter : darker;
    if (up)
        return lighter;
    if (down)
        return darker;
    // Reached on mid-tone backgrounds: at luminance 0.18, white gives 1.05 / 0.23 = 4.57 and black
    // 0.23 / 0.05 = 4.6, both under 4.7.
    const QColor white = withLightness(colour, 1.0);
    const QColor black = withLightness(colour, 0.0);
    return contrastRatio(white, against) >= contrastRatio(black, against) ? white : black;
}

QColor over(const QColor& colour, const QColor& background)
{
    const double a = colour.alphaF();
    auto mix = [a](double f, double b) { return f * a + b * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(colour.redF(), background.redF())),
                            static_cast<float>(mix(colour.greenF(), background.greenF())),
                            static_cast<float>(mix(colour.blueF(), background.blueF())));
}

bool isDark(const QPalette& palette)
{
    return luminance(palette.color(QPalette::WindowText)) > luminance(palette.color(QPalette::Window));
}

QColor themed(const QColor& designed, const QPalette& palette)
{
    if (!isDark(palette))
        return designed;
    const double window = palette.color(QPalette::Window).lightnessF();
    const double text = palette.color(QPalette::WindowText).lightnessF();
    // Maps white to the window's lightness and black to the text's. With window 0.2 and text 0.9,
    // a designed 0.95 becomes 0.2 + 0.05 * 0.7 = 0.235.
    const double lightness = std::clamp(window + (1.0 - designed.lightnessF()) * (text - window), 0.0, 1.0);
    // The same amount of colour (chroma), not the same saturation: a faint tint of near
    // white would otherwise turn into a strong colour at the dark end.
    const double chroma = std::max({designed.redF(), designed.greenF(), designed.blueF()}) -
                          std::min({designed.redF(), designed.greenF(), designed.blueF()});
    // In HSL, chroma is saturation times this room, so dividing by it recovers the saturation. A
    // chroma of 0.1 at lightness 0.235 has room 0.47 and needs saturation 0.21. At pure black or
    // white there is no room, hence the guard against dividing by zero.
    const double room = 1.0 - std::abs(2.0 * lightness - 1.0);
    const double saturation = room > 0 ? std::min(1.0, chroma / room) : 0.0;
    const float hue = designed.hslHueF() < 0 ? 0.0F : designed.hslHueF();
    return QColor::fromHslF(hue, static_cast<float>(saturation), static_cast<float>(lightness), designed.alphaF())
        .toRgb();
}

QImage themed(const QImage& designed, const QPalette& palette)
{
    if (!isDark(palette))
        return designed;
    // This format stores each pixel as an unpremultiplied QRgb, which the cast below relies on;
    // alpha passes through unchanged.
    QImage out = designed.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = themed(QColor::fromRgba(line[x]), palette).rgba();
    }
    return out;
}

QPalette readablePalette(QPalette palette)
{
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> texts[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    // Disabled controls are meant to look faint; they are left as the theme draws them.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto& [text, background] : texts) {
            const QColor bg = palette.color(group, background);
            // Judged as it appears on its background. The palette is written only if the colour
            // had to move, so a readable translucent colour keeps its alpha.
            const QColor fg = over(palette.color(group, text), bg);
            const QColor fixed = readableOn(fg, bg);
            if (fixed != fg)
                palette.setColor(group, text, fixed);
        }
        // The selected text keeps the theme's colour (mostly white or black); its
        // background moves instead.
        const QColor selected = over(palette.color(group, QPalette::HighlightedText),
                                     palette.color(group, QPalette::Highlight));
        const QColor highlight = palette.color(group, QPalette::Highlight);
        const QColor fixed = readableOn(highlight, selected);
        if (fixed != highlight)
            palette.setColor(group, QPalette::Highlight, fixed);
    }
    return palette;
}

double fontScale()
{
    const QFont f = QGuiApplication::font();
    // A font sized in pixels has no point size (Qt returns -1), so its pixels are converted: 16
    // pixels are 12 points, a scale of 1.33.
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : pointsOfPixels(f.pixelSize());
    return points > 0 ? points / kDesignedFontPoints : 1.0;
}

int scaled(int designedPixels) { return static_cast<int>(std::lround(designedPixels * fontScale())); }

QRect scaled(const QRect& designed)
{
    return {scaled(designed.x()), scaled(designed.y()), scaled(designed.width()), scaled(designed.height())};
}

QFont scaledFont(QFont font, double designedPoints)
{
    font.setPointSizeF(designedPoints * fontScale());
    return font;
}

} // namespace platform

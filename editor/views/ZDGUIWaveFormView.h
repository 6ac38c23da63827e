// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CView.h"

#include <cstdint>
#include <span>
#include <vector>

// One cycle of the modulation LFO as a faint curve, with a bright trail and a marker at the
// LFO's current position. The curve is rendered once into an image whenever the shape or the
// colour changes; each animation frame draws that image, at most 25 trail segments and the
// marker.
class ZDGUIWaveFormView : public Kit::CView
{
public:
    ZDGUIWaveFormView(const Kit::CRect& size, float scale);
    ~ZDGUIWaveFormView() override;

    void draw(Kit::CDrawContext* context) override;

    // One cycle, sampleCount() values in -1..1 (all 0 at first). Write them, then call
    // rebuildWaveImage.
    std::span<double> samples() { return waveSamples; }
    std::span<const double> samples() const { return waveSamples; }
    int32_t sampleCount() const { return static_cast<int32_t>(waveSamples.size()); }
    void rebuildWaveImage();

    // The marker's position in samples, kept in 0..sampleCount().
    void setCursor(double position);
    double getCursor() const { return cursor; }
    void setWaveColor(const Kit::CColor& color);
    const Kit::CColor& getWaveColor() const { return waveColor; }
    // A disabled view draws nothing.
    void setDisabled(bool state);
    bool isDisabled() const { return disabled; }
    Kit::CBitmap* getWaveImage() const { return waveImage; }

private:
    class Pen;

    Kit::CPoint pointAt(int32_t index, const Kit::CPoint& origin) const;
    void drawTrail(Pen& pen) const;
    void drawMarker(Kit::CDrawContext& context) const;

    std::vector<double> waveSamples;
    int32_t margin;
    double cursor = 0;
    Kit::CColor waveColor{255, 255, 255, 255};
    bool disabled = false;
    float scale;
    Kit::SharedPointer<Kit::CBitmap> waveImage;
};

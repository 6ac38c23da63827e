// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBaseObject.h"
#include "editor/kit/CVSTGUITimer.h"
#include "editor/kit/IControlListener.h"
#include "editor/kit/SharedPointer.h"
#include "editor/kit/VSTGUIEditorInterface.h"

#include <cstdint>
#include <set>

class CPlugIn;
class CVSTParameterConnector;
struct ControlRecord;
struct GuiMessage;

// The object behind a plug-in's editor window: owns the frame while the window is open, keeps
// the connection to the plug-in and to the host's parameter connector, converts between
// control ids (the views' tags) and list positions (the host's parameter ids), and runs the
// editor's timer. Every edit gesture a control opens is closed again, at the latest when the
// editor closes, so the host is never left with a begun edit.
class CVSTGUIController : public Kit::VSTGUIEditorInterface,
                          public Kit::IControlListener,
                          public Kit::CBaseObject
{
public:
    static constexpr uint32_t kTimerIntervalMs = 50;

    CVSTGUIController();
    ~CVSTGUIController() override;

    int32_t getKnobMode() const override { return Kit::kLinearMode; }

    // Fails when the message names no parent window; otherwise remembers the plug-in and the
    // connector and starts the timer. Derived classes build the frame.
    virtual bool open(CPlugIn* hostPlugIn, GuiMessage& message);
    virtual void close();
    virtual void onTimer();
    virtual void updateGUIControl(int32_t index, double normalized, Kit::CControl* source) = 0;
    void updateGUIControlFromPlain(int32_t index, double plain);

    void controlBeginEdit(Kit::CControl* control) override;
    void controlEndEdit(Kit::CControl* control) override;
    Kit::CMessageResult notify(Kit::CBaseObject* sender, const char* message) override;

    CPlugIn* getPlugIn() const { return plugIn; }
    bool isOpen() const { return frame != nullptr; }

    int32_t indexOfControlId(int32_t controlId) const;
    int32_t controlIdOfIndex(int32_t index) const;
    ControlRecord* recordAt(int32_t index) const;
    // Normalized value (taper included when asked) of a plain value of the control at index.
    float normalizeControlValue(int32_t index, float plain, bool taper) const;
    // Sends v to the host and returns the control's plain value for it (v itself without a
    // plug-in or a record).
    float forwardNormalizedValue(int32_t index, float normalized, Kit::CControl* control);
    // Lets the plug-in move the controls linked to the one at index, host and editor alike.
    void applyControlChange(int32_t index, float plain, Kit::CControl* control);

protected:
    // Closes every gesture still open on the connector.
    void endOpenGestures();

    CPlugIn* plugIn = nullptr;
    CVSTParameterConnector* connector = nullptr;
    Kit::SharedPointer<Kit::CVSTGUITimer> timer;

private:
    std::multiset<int32_t> openGestures;
};

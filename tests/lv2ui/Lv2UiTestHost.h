// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lv2/ui/ui.h"
#include "lv2/urid/urid.h"
#include "tools/common/UridTable.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An LV2 host of our own for the UI's tests: it loads the built MurmexDelay_ui.so through
// lv2ui_descriptor, instantiates the UI in a parent window with the features a Linux host
// gives (URID map, parent, resize, touch, options) and turns it with the idle interface. What
// the UI writes, touches and asks for is recorded; the plug-in's side is played by the test.
class Lv2UiTestHost
{
public:
    struct Write
    {
        uint32_t port;
        uint32_t protocol;
        std::vector<uint8_t> bytes;

        std::optional<float> controlValue() const;
    };
    struct Touch
    {
        uint32_t port;
        bool grabbed;
    };
    struct Message
    {
        std::string type; // the object's otype URI
        std::optional<std::string> presetName;
    };

    Lv2UiTestHost();
    ~Lv2UiTestHost();
    Lv2UiTestHost(const Lv2UiTestHost&) = delete;
    Lv2UiTestHost& operator=(const Lv2UiTestHost&) = delete;

    const std::string& loadError() const { return error; }
    const LV2UI_Descriptor* descriptor() const { return uiDescriptor; }

    // Instantiates the UI for pluginUri in the X11 window parent; false when it refused.
    bool instantiate(unsigned long parent, float scaleFactor = 1.0f,
                     const char* pluginUri = "urn:murmex:delay");
    void cleanup();
    bool isOpen() const { return handle != nullptr; }
    LV2UI_Widget widget() const { return uiWidget; }

    // Calls idle as a host's UI loop would, every 5 ms for the duration; the last answer.
    int pump(std::chrono::milliseconds duration);

    // The plug-in's side: a control port's value, and atom messages on the notify port as the
    // host hands them over (the vector's bytes, as many as it holds).
    void setControl(uint32_t port, float value);
    void notify(const std::vector<uint8_t>& atom);
    std::vector<uint8_t> feedAtom(double lfoPhase, std::optional<double> tempo);
    std::vector<uint8_t> presetNameAtom(const std::string& name);

    // The UI's writes to port, in order: the control values, and the messages read back.
    std::vector<float> controlWrites(uint32_t port) const;
    std::vector<Message> messages();

    uint32_t urid(const std::string& uri) { return urids.map(uri.c_str()); }

    std::vector<Write> writes;
    std::vector<Touch> touches;
    std::vector<std::pair<int, int>> resizes;

private:
    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);

    void* library = nullptr;
    std::string error;
    const LV2UI_Descriptor* uiDescriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget uiWidget = nullptr;
    int (*idleFunction)(LV2UI_Handle) = nullptr;
    UridTable urids;
    LV2UI_Resize resize{this, nullptr};
    LV2UI_Touch touch{this, nullptr};
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The component with the delay's real editor on the headless back end, in a host that never
// runs an audio block (an editor-only instance, a stopped engine): knob edits, a preset loaded
// in the editor and a colour scheme's rebuild all leave the settings in the saved state, in the
// rebuilt editor and in a new one.
#include "core/DelayControlIds.h"
#include "core/HostStateRecord.h"
#include "editor/CVSTGUIController.h"
#include "editor/DelayEditorRegistration.h"
#include "editor/StereoDelayVSTGUI.h"
#include "editor/kit/CControl.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "host/vst3/PlugInCreation.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
using namespace HostTest;

constexpr double kPresetLowCut = 0.25;
// Low Cut keeps whole hertz: its normalized positions lie this far apart at most.
constexpr double kStep = 0.006;
constexpr int32 kParentWindow = 1; // any handle: the window is headless

class EditsWithoutAudio : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        registerDelayEditor();
        StereoDelayVSTGUI::setWindowOpener(
            [](Kit::CFrame& frame, void*) { return Kit::Platform::HeadlessWindow::attach(frame); });
        const std::filesystem::path user = std::filesystem::path(std::getenv("XDG_DOCUMENTS_DIR")) /
                                           "ZarnikDale/MurmexDelay/Presets/User";
        std::filesystem::create_directories(user);
        std::ofstream(user / "Slapback.txt", std::ios::binary)
            << "Author:A\r\nDescription:D\r\nLow Cut:5:" << kPresetLowCut << "\r\n";
        // An editor-only instance is activated but never processes; a stopped engine is not
        // even activated.
        hosted.processor->setActive(GetParam());
    }
    void TearDown() override
    {
        if (view)
            closeView();
    }

    void openView()
    {
        view = owned(hosted.processor->createView(ViewType::kEditor));
        ASSERT_TRUE(view);
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<intptr_t>(kParentWindow)),
                                 kPlatformTypeX11EmbedWindowID),
                  kResultOk);
    }
    void closeView()
    {
        view->removed();
        view = nullptr;
    }
    StereoDelayVSTGUI& editor() const { return static_cast<StereoDelayVSTGUI&>(*delay().editor); }
    StereoDelayPlugIn& delay() const
    {
        return static_cast<StereoDelayPlugIn&>(*hosted.processor->getPlugIn());
    }
    Kit::Platform::HeadlessWindow& window() const
    {
        return *dynamic_cast<Kit::Platform::HeadlessWindow*>(
            editor().getFrame()->getPlatformWindow());
    }
    Kit::CControl* control(int32_t tag) const { return editor().getControlMap().at(tag); }
    void press(Kit::CControl* button) const
    {
        button->setValue(button->getValue() >= 1.0f ? 0.0f : 1.0f);
        editor().valueChanged(button);
    }
    void tick() const { window().advanceTimeMs(CVSTGUIController::kTimerIntervalMs); }
    void dragUp(int32_t tag, double pixels) const
    {
        const Kit::CControl* knob = control(tag);
        const Kit::CPoint from = knob->localToFrame(knob->getViewSize().getCenter());
        window().drag(from, {from.x, from.y - pixels});
    }
    double position(int32_t tag) const
    {
        return hosted.processor->getParamNormalized(
            static_cast<ParamID>(editor().indexOfControlId(tag)));
    }
    DecodedHostState savedState() const
    {
        const std::vector<uint8_t> bytes = saveState(*hosted.processor);
        std::vector<uint32_t> dataTypes;
        for (uint32_t index = 0; index < delay().controlCount; ++index)
            dataTypes.push_back(delay().controlArray[index]->dataType);
        return DecodedHostState::decode(bytes, dataTypes);
    }

    HostedProcessor hosted{&createPlugIn};
    IPtr<IPlugView> view;
};

TEST_P(EditsWithoutAudio, EditsPresetsAndARebuildReachTheStateAndEveryEditor)
{
    openView();
    dragUp(kDuckingId, 40);
    const double ducking = position(kDuckingId);
    ASSERT_GT(ducking, 0.1) << "the drag moved the knob";

    press(editor().getViews().presetsButton);
    editor().loadPreset("Slapback");
    EXPECT_EQ(editor().getPresetName(), "Slapback");
    const double lowCut = position(kLowCutId);
    EXPECT_NEAR(lowCut, kPresetLowCut, 0.01);

    // Another colour scheme rebuilds the window on the next tick from the plug-in's values;
    // whatever it tells the host is what the host already holds (up to the whole steps of the
    // integer controls: Low Cut keeps whole hertz).
    std::vector<double> hostValues;
    for (uint32_t position = 0; position < delay().controlCount; ++position)
        hostValues.push_back(hosted.processor->getParamNormalized(position));
    hosted.host.edits.clear();
    const int32_t scheme = editor().getHelper().getColorScheme();
    editor().applyOption(scheme == 2 ? 3 : 2, 1.0f);
    ASSERT_TRUE(editor().isRebuildPending());
    tick();
    ASSERT_FALSE(editor().isRebuildPending());
    for (const HostFakes::FakeHost::Edit& edit : hosted.host.edits)
        EXPECT_NEAR(edit.value, hostValues.at(edit.id), kStep) << "parameter " << edit.id;
    for (uint32_t position = 0; position < delay().controlCount; ++position)
        EXPECT_NEAR(hosted.processor->getParamNormalized(position), hostValues[position], kStep)
            << "parameter " << position;
    EXPECT_FLOAT_EQ(control(kDuckingId)->getValueNormalized(), static_cast<float>(ducking));
    EXPECT_NEAR(control(kLowCutId)->getValueNormalized(), lowCut, kStep);
    EXPECT_EQ(editor().getPresetName(), "Slapback");

    const DecodedHostState saved = savedState();
    ASSERT_TRUE(saved.complete);
    const auto valueOf = [this, &saved](int32_t tag)
    { return saved.controlValues[static_cast<size_t>(editor().indexOfControlId(tag))]; };
    EXPECT_EQ(valueOf(kDuckingId), delay().getControlValue(editor().indexOfControlId(kDuckingId)));
    EXPECT_GT(valueOf(kDuckingId), 0.0);
    EXPECT_EQ(valueOf(kLowCutId), delay().getControlValue(editor().indexOfControlId(kLowCutId)));
    EXPECT_GT(valueOf(kLowCutId), 10.0);
    EXPECT_EQ(*saved.presetName, "Slapback");

    closeView();
    openView();
    EXPECT_FLOAT_EQ(control(kDuckingId)->getValueNormalized(), static_cast<float>(ducking));
    EXPECT_NEAR(control(kLowCutId)->getValueNormalized(), lowCut, kStep);
    EXPECT_EQ(editor().getPresetName(), "Slapback");
}

INSTANTIATE_TEST_SUITE_P(HostStates, EditsWithoutAudio, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "ActiveNeverProcessing" : "Stopped"; });

} // namespace

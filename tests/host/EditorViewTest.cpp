// SPDX-License-Identifier: GPL-3.0-or-later
// The component's editor view with a stand-in editor: which messages reach the plug-in object
// and in what order, how edits reach the host, and what happens to the host's frame.
#include "core/PlugInEditor.h"
#include "host/vst3/CPlugInCustomView.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace HostTest;
using VST3Binding::CPlugInCustomView;

class StandInEditor final : public PlugInEditor
{
public:
    void answerSize(GuiMessage& msg) override
    {
        // A fixed size answer; the scale test multiplies these numbers.
        msg.right = 1026;
        msg.bottom = 504;
    }
    bool open(GuiMessage& msg) override
    {
        // Open reports the same size as answerSize, so the size does not change on attach.
        msg.editorWidth = 1026;
        msg.editorHeight = 504;
        return true;
    }
    void close() override {}
    void parameterChanged(int32_t, double) override {}
    void setPresetName(const std::string&) override {}
};

std::unique_ptr<PlugInEditor> createStandIn(StereoDelayPlugIn&)
{
    return std::make_unique<StandInEditor>();
}

// A host frame that counts resize requests and, when asked to, offers a run loop.
class CountingFrame : public IPlugFrame, public Linux::IRunLoop
{
public:
    explicit CountingFrame(bool offersRunLoop) : runLoop(offersRunLoop) {}
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        // Gives out the run-loop interface only when built to, and answers every other interface
        // with none.
        if (runLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Fixed reference counts: the frame lives on the test's stack, so no release may ever free it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API resizeView(IPlugView*, ViewRect* size) override
    {
        // Records only the width of each requested size, which is all the frame test compares.
        resizes.push_back(size->getWidth());
        return kResultTrue;
    }
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override
    {
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override
    {
        return kResultTrue;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler*, Linux::TimerInterval) override
    {
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler*) override { return kResultTrue; }

    bool runLoop;
    std::vector<int32> resizes;
};

class EditorView : public ::testing::Test
{
protected:
    void SetUp() override { PlugInEditor::registerFactory(&createStandIn); }
    void TearDown() override { PlugInEditor::registerFactory(nullptr); }

    IPtr<CPlugInCustomView> createEditorView(HostedProcessor& hosted)
    {
        IPlugView* view = hosted.processor->createView(ViewType::kEditor);
        // owned takes over the reference that createView returns; the dynamic cast gives null if
        // the view is of another class.
        return owned(dynamic_cast<CPlugInCustomView*>(view));
    }
    static std::vector<int32_t> codesOf(const SpyPlugIn& spy)
    {
        std::vector<int32_t> codes;
        for (const GuiMessage& message : spy.guiMessages)
            codes.push_back(message.code);
        return codes;
    }
    // Only its address is used, as the parent window handle passed to attached and echoed in the
    // open message.
    int parent = 0; // stands for the host's window handle
};

TEST_F(EditorView, OnlyTheExactNameEditorGivesAViewOfTheAnsweredSize)
{
    HostedProcessor hosted;
    // Only the exact view type constant gives a view; a differently spelled name and null give
    // none.
    EXPECT_EQ(hosted.processor->createView("Editor"), nullptr);
    EXPECT_EQ(hosted.processor->createView(nullptr), nullptr);
    auto view = createEditorView(hosted);
    ASSERT_TRUE(view);
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 1026);
    EXPECT_EQ(size.getHeight(), 504);
    // Of the two window types, only the X11 embed type is supported.
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
}

TEST_F(EditorView, AttachingSendsOneOpenThenEveryParameterAndRemovingOneClose)
{
    HostedProcessor hosted;
    auto view = createEditorView(hosted);
    hosted.spy().guiMessages.clear();
    ASSERT_EQ(view->attached(&parent, kPlatformTypeX11EmbedWindowID), kResultOk);

    const auto& messages = hosted.spy().guiMessages;
    // One open message, followed by one value message for each of the 51 parameter indices 0 to
    // 50, gives 52 in all.
    ASSERT_EQ(messages.size(), 52u);
    EXPECT_EQ(messages[0].code, kGuiMessageOpenEditor);
    EXPECT_EQ(messages[0].parentWindow, &parent);
    EXPECT_EQ(messages[0].platformTag, 0x45313158); // "X11E" read as four little-endian bytes
    EXPECT_NE(messages[0].parameterConnector, nullptr);
    for (int32_t index = 0; index < 51; ++index)
    {
        EXPECT_EQ(messages[index + 1].code, kGuiMessageValueChanged);
        EXPECT_EQ(messages[index + 1].parameterIndex, index);
    }
    EXPECT_EQ(messages[37].value, 0.0); // position 36 is no control

    // Removing twice still sends only one close message, as the count below checks.
    view->removed();
    view->removed();
    EXPECT_EQ(messages.back().code, kGuiMessageCloseEditor);
    const std::vector<int32_t> codes = codesOf(hosted.spy());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int32_t{kGuiMessageCloseEditor}), 1);

    // After the first view has been removed, a fresh view can be attached again.
    auto again = createEditorView(hosted);
    EXPECT_EQ(again->attached(&parent, kPlatformTypeX11EmbedWindowID), kResultOk);
    again->removed();
}

TEST_F(EditorView, AnUnsupportedWindowTypeOpensNothing)
{
    HostedProcessor hosted;
    auto view = createEditorView(hosted);
    hosted.spy().guiMessages.clear();
    // A rejected window type, or a null parent with the supported type, returns false before any
    // message is sent.
    EXPECT_EQ(view->attached(&parent, kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_TRUE(hosted.spy().guiMessages.empty());
}

// Begin, then the component's own value (echoed to the editor) before the host's perform, then
// end, all on the one parameter id.
TEST_F(EditorView, EditsReachTheHostAsOneGestureWithTheEchoBeforePerform)
{
    HostedProcessor hosted;
    auto view = createEditorView(hosted);
    view->attached(&parent, kPlatformTypeX11EmbedWindowID);
    hosted.spy().guiMessages.clear();
    auto& edits = hosted.host.edits;
    edits.clear();

    // The begin goes to the host at once, but nothing goes to the editor.
    view->beginEdit(6);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_TRUE(hosted.spy().guiMessages.empty());
    // The value is echoed to the editor as exactly one message, carrying index 6 and 0.4.
    view->setValueNormalized(6, 0.4f);
    ASSERT_EQ(hosted.spy().guiMessages.size(), 1u);
    EXPECT_EQ(hosted.spy().guiMessages[0].parameterIndex, 6);
    EXPECT_FLOAT_EQ(static_cast<float>(hosted.spy().guiMessages[0].value), 0.4f);
    view->endEdit(6);

    // The host sees three edits in order, begin, perform with 0.4 and end, all on id 6; afterwards
    // the component's own value for parameter 6 is also 0.4.
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].kind, HostFakes::FakeHost::EditKind::begin);
    EXPECT_EQ(edits[1].kind, HostFakes::FakeHost::EditKind::perform);
    EXPECT_FLOAT_EQ(static_cast<float>(edits[1].value), 0.4f);
    EXPECT_EQ(edits[2].kind, HostFakes::FakeHost::EditKind::end);
    for (const auto& edit : edits)
        EXPECT_EQ(edit.id, 6u);
    EXPECT_FLOAT_EQ(static_cast<float>(hosted.processor->getParamNormalized(6)), 0.4f);
    view->removed();
}

TEST_F(EditorView, AFrameTheHostTookAwayIsNeverAskedToResize)
{
    HostedProcessor hosted;
    auto view = createEditorView(hosted);
    CountingFrame frame(true);
    view->setFrame(&frame);
    // With a frame set, the resize request goes through and a run loop is available.
    EXPECT_TRUE(view->resizeHostView(1710, 840));
    EXPECT_NE(view->hostRunLoop(), nullptr);

    // Once the host clears the frame, the resize returns false, so the old frame's list holds only
    // the first width, 1710.
    view->setFrame(nullptr);
    EXPECT_FALSE(view->resizeHostView(855, 420));
    EXPECT_EQ(view->hostRunLoop(), nullptr);
    EXPECT_EQ(frame.resizes, std::vector<int32>{1710});

    // A frame built without a run loop gives none, even though a frame is set.
    CountingFrame withoutLoop(false);
    view->setFrame(&withoutLoop);
    EXPECT_EQ(view->hostRunLoop(), nullptr);
}

TEST_F(EditorView, TheContentScaleIsAskedForThroughTheViewAndOnlySaneFactorsAreTaken)
{
    HostedProcessor hosted;
    auto view = createEditorView(hosted);
    // The content scale interface is reached by querying the view itself.
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(static_cast<IPlugView*>(view.get()));
    ASSERT_TRUE(scaling);
    EXPECT_DOUBLE_EQ(view->contentScale(), 1.0);

    // Before attaching, the size the host asks for follows the factor at once.
    ASSERT_EQ(scaling->setContentScaleFactor(2.0f), kResultOk);
    ViewRect size;
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 2052);
    EXPECT_EQ(size.getHeight(), 1008);
    EXPECT_DOUBLE_EQ(view->contentScale(), 2.0);

    // Zero, negative, NaN, infinite and overly large factors are all rejected, and the scale and
    // size stay at factor 2.
    for (const float broken : {0.0f, -1.0f, 100.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()})
        EXPECT_EQ(scaling->setContentScaleFactor(broken), kInvalidArgument) << broken;
    EXPECT_DOUBLE_EQ(view->contentScale(), 2.0);
    view->getSize(&size);
    EXPECT_EQ(size.getWidth(), 2052);

    ASSERT_EQ(scaling->setContentScaleFactor(1.5f), kResultOk);
    view->getSize(&size);
    // A factor of 1.5 gives 1026 times 1.5 = 1539.
    EXPECT_EQ(size.getWidth(), 1539);
}

} // namespace

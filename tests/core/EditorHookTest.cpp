// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in object reaches its editor only through the registered factory and the editor
// messages; these tests stand in a recording editor for the real one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StereoDelayPlugIn.h"

namespace
{
// The log keeps calls as strings in order; openSucceeds sets what open() returns, and destroyed
// counts destructor runs.
struct EditorLog
{
    std::vector<std::string> calls;
    bool openSucceeds = true;
    int destroyed = 0;
};

// Editors are made by a factory that gets no log, so they reach it through this global; it is set
// only between SetUp and TearDown.
EditorLog* activeLog = nullptr;

class RecordingEditor final : public PlugInEditor
{
public:
    ~RecordingEditor() override { ++activeLog->destroyed; }
    void answerSize(GuiMessage& msg) override
    {
        activeLog->calls.push_back("size");
        // right and bottom form the size answer; the size-query test checks right.
        msg.right = 1026;
        msg.bottom = 504;
    }
    bool open(GuiMessage& msg) override
    {
        activeLog->calls.push_back("open");
        msg.editorWidth = 1026;
        return activeLog->openSucceeds;
    }
    void close() override { activeLog->calls.push_back("close"); }
    void parameterChanged(int32_t index, double normalized) override
    {
        // std::to_string prints a double with six decimals, so 0.25 is logged as "0.250000".
        activeLog->calls.push_back("value " + std::to_string(index) + " " +
                                   std::to_string(normalized));
    }
    void setPresetName(const std::string& name) override
    {
        activeLog->calls.push_back("preset " + name);
    }
};

std::unique_ptr<PlugInEditor> createRecordingEditor(StereoDelayPlugIn&)
{
    // The factory ignores the plug-in it is given.
    return std::make_unique<RecordingEditor>();
}

class EditorHook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        activeLog = &log;
        // Registration is global, so TearDown resets it to nullptr and the EditorHookAbsent test
        // sees no factory.
        PlugInEditor::registerFactory(&createRecordingEditor);
    }
    void TearDown() override
    {
        PlugInEditor::registerFactory(nullptr);
        activeLog = nullptr;
    }
    // Every message carries parameter index 6 and value 0.25; only the value-changed ones show
    // them in the log.
    void* send(StereoDelayPlugIn& plugIn, int32_t code)
    {
        GuiMessage message;
        message.code = code;
        message.parameterIndex = 6;
        message.value = 0.25;
        return plugIn.guiMessage(&message);
    }
    EditorLog log;
};

TEST_F(EditorHook, MessagesReachTheEditorFromSizeQueryToClose)
{
    StereoDelayPlugIn plugIn;
    EXPECT_TRUE(plugIn.hasCustomEditor);
    send(plugIn, kGuiMessageValueChanged); // no editor yet: dropped

    GuiMessage query;
    query.code = kGuiMessageQuerySize;
    plugIn.guiMessage(&query);
    EXPECT_TRUE(query.hasCustomView);
    EXPECT_EQ(query.right, 1026);

    // The name is set before opening; the expected log shows the editor gets it right after
    // "open".
    plugIn.currentPresetName = "Wide Echo*";
    EXPECT_NE(send(plugIn, kGuiMessageOpenEditor), nullptr);
    send(plugIn, kGuiMessageValueChanged);
    send(plugIn, kGuiMessageCloseEditor);
    EXPECT_EQ(plugIn.editor, nullptr);
    send(plugIn, kGuiMessageValueChanged); // closed: dropped

    // The value messages sent before open and after close are absent, so they were dropped.
    const std::vector<std::string> expected{"size", "open", "preset Wide Echo*", "value 6 0.250000",
                                            "close"};
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(log.destroyed, 1);
}

TEST_F(EditorHook, AFailedOpenAnswersNullAndLeavesNoEditor)
{
    // With open() failing, the editor is still created and destroyed once, and the open answer is
    // null.
    log.openSucceeds = false;
    StereoDelayPlugIn plugIn;
    EXPECT_EQ(send(plugIn, kGuiMessageOpenEditor), nullptr);
    EXPECT_EQ(plugIn.editor, nullptr);
    EXPECT_EQ(log.destroyed, 1);
}

TEST(EditorHookAbsent, WithoutAnEditorLibraryThereIsNoEditorAndMessagesAreIgnored)
{
    StereoDelayPlugIn plugIn;
    EXPECT_FALSE(plugIn.hasCustomEditor);
    GuiMessage query;
    query.code = kGuiMessageQuerySize;
    EXPECT_EQ(plugIn.guiMessage(&query), nullptr);
    EXPECT_FALSE(query.hasCustomView);
    query.code = kGuiMessageOpenEditor;
    // A non-null parent window is supplied, so the null answer comes from having no editor.
    query.parentWindow = &query;
    EXPECT_EQ(plugIn.guiMessage(&query), nullptr);
    // A null message is answered with null.
    EXPECT_EQ(plugIn.guiMessage(nullptr), nullptr);
}
} // namespace

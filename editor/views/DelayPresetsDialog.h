// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/views/DelayDataBrowserCells.h"
#include "editor/views/ZDGUILook.h"
#include "userfiles/PresetLibrary.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kit
{
class CBitmap;
class CDataBrowser;
class IControlListener;
} // namespace Kit
class ZDGUITextField;

// The preset browser: the folders of the presets root on the left, the presets of the selected
// folder in a grid filled column by column, and the description and author of the last loaded
// preset on the right. A click on a preset asks for it to be loaded; the selected folder is
// where the save dialog saves into: "User" until another one is picked.
class DelayPresetsDialog : public Kit::CViewContainer
{
public:
    using PresetChosen = std::function<void(const std::string& name)>;

    DelayPresetsDialog(const Kit::CRect& size, const ZDGUILook& look,
                       Kit::IControlListener* listener, Kit::CBitmap* background,
                       std::string rootPath, PresetChosen chosen);
    ~DelayPresetsDialog() override;

    void rescanFolders();
    void rescanPresets();
    void showPresetInfo(const std::string& author, const std::string& description);

    const PresetLibrary& library() const { return presets; }
    const std::string& currentFolder() const { return currentFolderName; }
    const std::vector<std::string>& folderNames() const { return folders; }
    const std::vector<std::string>& presetList() const { return presetNames; }
    Kit::CDataBrowser* getFolderBrowser() const { return folderBrowser; }
    Kit::CDataBrowser* getPresetBrowser() const { return presetBrowser; }
    const DelayDataBrowserCells& getFolderCells() const { return *folderCells; }
    const DelayDataBrowserCells& getPresetCells() const { return *presetCells; }
    const std::string& getDescriptionText() const;

private:
    void addHeader(const char* text, double left, double right);
    size_t rowToSelect() const;
    void presetClicked(size_t cell);
    void folderClicked(size_t cell);

    ZDGUILook look;
    PresetLibrary presets;
    // The folder presets are loaded from and saved to, a single name under the root.
    std::string currentFolderName{PresetLibrary::kUserFolder};
    std::vector<std::string> presetNames;
    std::vector<std::string> folders;
    std::unique_ptr<DelayDataBrowserCells> presetCells;
    Kit::CDataBrowser* presetBrowser = nullptr;
    std::unique_ptr<DelayDataBrowserCells> folderCells;
    Kit::CDataBrowser* folderBrowser = nullptr;
    ZDGUITextField* descriptionField = nullptr;
    PresetChosen chosen;
};

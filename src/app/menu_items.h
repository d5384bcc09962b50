/*
 * Holds the window's menu templates and the enums that number their items. Only real items are
 * counted; the "(" and ")" markers and the closing "" are skipped. This is why each enum value can
 * index its template's items depth-first.
 */
#pragma once

// The window's menus as templates (ui::Menu), and their items numbered depth-first.

#include <string>
#include <vector>

namespace kadromir {

// "Вид" and "Правка" each open a group of eight items between "(" and ")". As a result, EditItem
// is 9, SettingsItem is 18 and AboutItem is 19.
inline const std::vector<std::string> MainMenuTemplate{
    "Вид", "(", " ", " ", " ", " ", " ", " ", " ", " ",         ")",           "Правка", "(",
    " ",   " ", " ", " ", " ", " ", " ", " ", ")", "Настройки", "О программе", ""};
inline const std::vector<std::string> ToolbarMenuTemplate{" ", ""};
inline const std::vector<std::string> PictureMenuTemplate{" ", " ", " ", " ", " ", " ", ""};

enum MainMenuItem {
    ViewItem = 0,
    ScreenX1Item,
    ScreenX2Item,
    ScreenX3Item,
    ScreenX4Item,
    FullScreenItem,
    CentreItem,
    ReloadItem,
    OverviewItem,
    EditItem,
    UndoItem,
    RedoItem,
    DeleteItem,
    RenameItem,
    MoveItem,
    CopyToFolderItem,
    MoveToLastItem,
    CopyToLastItem,
    SettingsItem,
    AboutItem
};
enum ToolbarButton { OpenButton = 0, PreviousButton, NextButton };
enum PictureMenuItem {
    SaveAsPngItem = 0,
    CopyItem,
    PictureDeleteItem,
    PictureRenameItem,
    PictureMoveItem,
    PictureCopyToFolderItem
};

} // namespace kadromir

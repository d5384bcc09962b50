// The toolbar on Win32: the common controls' toolbar across the top of the client
// area, text beside the program's own images (its icons 101 to 103, drawn by the icon
// tool at every size the scales need).
#include "ui/toolbar.h"

#include "base/win32/wide.h"
#include "context_menu.h"
#include "dpi.h"
#include "form_window.h"
#include "ui/action_list.h"
#include "window_class.h"

#include <commctrl.h>

namespace kadromir::ui {

// Native holds what the toolbar owns on Win32: the bar's window, the image list and font it
// created (each released in Scale when replaced, and in the destructor), and one Entry per button
// in the order AddButton made them, so a button's public index is its position in Buttons.
struct Toolbar::Native {
    // Id is the command id the form window handed out; it comes back as the low word of WM_COMMAND
    // and as idFrom of the tooltip's request. It is also the handle every TB_ message below uses
    // for the button.
    struct Entry {
        UINT Id = 0;
        std::string Text;
        std::wstring Tip;
        std::function<void()> Click;
    };
    // The weak token expires when the form window goes, and the destructor uses it to decide
    // whether the bar and the window's handler lists may still be touched.
    explicit Native(FormWindow& window) : Window(window), WindowAlive(window.AliveToken()) {}
    // Gives null for a negative or past-the-end index, so every public method given an unknown
    // index does nothing or returns an empty or false value.
    Entry* Button(int index) {
        return index >= 0 && index < static_cast<int>(Buttons.size())
                   ? &Buttons[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    // Whether a button is enabled is read back from the control each time; no flag is kept beside
    // it.
    bool Enabled(const Entry& entry) const {
        return SendMessageW(Bar, TB_ISBUTTONENABLED, entry.Id, 0) != 0;
    }
    // Nothing runs for a null entry, a disabled button or an empty handler. The handler is copied
    // before the call, so a handler that replaces its own button's Click through SetOnClick does
    // not destroy the function object while it is running.
    void Run(Entry* entry) {
        if (entry != nullptr && Enabled(*entry) && entry->Click) {
            const auto click = entry->Click;
            click();
        }
    }

    // The images at the size that suits the window's scale: 16 pixels at 100 %, as many
    // more as the scale asks, drawn at that size (never stretched), the largest drawn
    // one that is not larger.
    static int ImageSide(int dpi) {
        // Sides for which the icons exist, in ascending order, so the loop ends on the last one
        // not above the wanted side.
        constexpr int Drawn[] = {16, 20, 24, 32, 40, 48};
        // For example, at 1.75 times LogicalDpi wanted is 28 and the loop settles on 24; below
        // LogicalDpi wanted is under 16 and side keeps the first entry.
        const int wanted = MulDiv(16, dpi, LogicalDpi);
        int side = Drawn[0];
        for (const int each : Drawn) {
            side = each <= wanted ? each : side;
        }
        return side;
    }
    // Called once from the constructor and again on each scale change. The image list is rebuilt
    // only when the side changes, because ImageSize starts at 0 and forces the first build. The
    // font is made again every time, because it follows the dpi directly.
    void Scale() {
        const int dpi = Window.DeviceDpi();
        const int side = ImageSide(dpi);
        if (side != ImageSize) {
            ImageSize = side;
            // The list is taken off the bar before it is destroyed, so the control never holds a
            // destroyed list.
            SendMessageW(Bar, TB_SETIMAGELIST, 0, 0);
            if (Images != nullptr) {
                ImageList_Destroy(Images);
            }
            // Appending the icons in resource order keeps image index equal to the ToolbarImage
            // value that AddButton puts in iBitmap.
            Images = ImageList_Create(side, side, ILC_COLOR32, 3, 0);
            const HINSTANCE program = GetModuleHandleW(nullptr);
            for (int image = 0; image < 3; ++image) {
                const auto icon =
                    static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(FirstImage + image),
                                                  IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
                // The list keeps its own copy of the image, so the loaded icon can be destroyed
                // straight after.
                ImageList_ReplaceIcon(Images, -1, icon);
                if (icon != nullptr) {
                    DestroyIcon(icon);
                }
            }
            SendMessageW(Bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Images));
            SendMessageW(Bar, TB_SETBITMAPSIZE, 0, MAKELONG(side, side));
        }
        // The new font is set on the bar before the old one is deleted, so the control never
        // refers to a deleted font.
        const HFONT previous = Font;
        Font = CreateMessageFont(dpi);
        SendMessageW(Bar, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
        if (previous != nullptr) {
            DeleteObject(previous);
        }
        // Lets the bar take the height of the new images and font.
        SendMessageW(Bar, TB_AUTOSIZE, 0, 0);
    }

    FormWindow& Window;
    std::weak_ptr<const bool> WindowAlive;
    HWND Bar = nullptr;
    HIMAGELIST Images = nullptr;
    HFONT Font = nullptr;
    // Side of the current images; 0 until the first Scale.
    int ImageSize = 0;
    // The program's icons of the images, in the order of ToolbarImage.
    static constexpr int FirstImage = 101;
    std::vector<Entry> Buttons;
};

// The Native pointer serves as the key for both handlers registered below; the destructor removes
// them by the same pointer. Its address stays fixed because Impl only points to it.
Toolbar::Toolbar(Form& form) : Impl(std::make_unique<Native>(form.Window())) {
    FormWindow& window = form.Window();
    Impl->Bar = CreateWindowExW(
        0, TOOLBARCLASSNAMEW, nullptr,
        WS_CHILD | WS_VISIBLE | CCS_TOP | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS, 0, 0, 0,
        0, window.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND bar = Impl->Bar;
    // Must precede any TB_ADDBUTTONSW, which AddButton sends later.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // With mixed buttons, only buttons with BTNS_SHOWTEXT show their text beside the image, which
    // AddButton sets on each one.
    SendMessageW(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    Impl->Scale();
    Native* native = Impl.get();
    window.AddScaleHandler(native, [native] { native->Scale(); });
    window.AddMessageHandler(
        native, [native](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            // A click arrives as WM_COMMAND from the bar with the button's id in the low word.
            // Only an id found among the entries is taken; anything else falls through and returns
            // false.
            if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == native->Bar) {
                for (Native::Entry& entry : native->Buttons) {
                    if (entry.Id == LOWORD(wParam)) {
                        native->Run(&entry);
                        result = 0;
                        return true;
                    }
                }
            }
            if (message == WM_NOTIFY) {
                auto* header = reinterpret_cast<NMHDR*>(lParam);
                if (header->hwndFrom == native->Bar && header->code == NM_CUSTOMDRAW) {
                    // A flat toolbar shows its parent through; the strip has the system's
                    // own face instead of the window's border colour.
                    auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(lParam);
                    // Only the prepaint stage fills the strip. CDRF_DODEFAULT then lets the
                    // control draw its buttons over it as usual.
                    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                        RECT strip;
                        GetClientRect(native->Bar, &strip);
                        FillRect(draw->nmcd.hdc, &strip, GetSysColorBrush(COLOR_BTNFACE));
                    }
                    result = CDRF_DODEFAULT;
                    return true;
                }
                // The request is matched by button id alone. A button with an empty Tip is passed
                // over, and the message stays unhandled.
                if (header->code == TTN_GETDISPINFOW) {
                    auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                    for (Native::Entry& entry : native->Buttons) {
                        if (entry.Id == header->idFrom && !entry.Tip.empty()) {
                            tip->lpszText = entry.Tip.data();
                            result = 0;
                            return true;
                        }
                    }
                }
            }
            return false;
        });
}

// If the form window is already gone, its handle and handler lists are left alone. The image list
// and font are owned here and are freed in either case.
Toolbar::~Toolbar() {
    if (!Impl->WindowAlive.expired()) {
        Impl->Window.RemoveMessageHandler(Impl.get());
        Impl->Window.RemoveScaleHandler(Impl.get());
        DetachContextMenu(Impl->Window, Impl->Bar);
        DestroyWindow(Impl->Bar);
    }
    if (Impl->Images != nullptr) {
        ImageList_Destroy(Impl->Images);
    }
    if (Impl->Font != nullptr) {
        DeleteObject(Impl->Font);
    }
}

// The new entry's index is its position in Buttons, which the return gives back, while the control
// itself is addressed by entry.Id.
int Toolbar::AddButton(const std::string& text, ToolbarImage image) {
    Native::Entry entry;
    entry.Id = Impl->Window.NewCommandId();
    entry.Text = text;
    const std::wstring wide = Wide(text);
    TBBUTTON button{};
    button.iBitmap = static_cast<int>(image);
    button.idCommand = static_cast<int>(entry.Id);
    button.fsState = TBSTATE_ENABLED;
    // BTNS_AUTOSIZE sizes each button to its own text rather than to a common width.
    button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    button.iString = reinterpret_cast<INT_PTR>(wide.c_str());
    Impl->Buttons.push_back(std::move(entry));
    SendMessageW(Impl->Bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    // Re-lays out the bar so the added button shows at once.
    SendMessageW(Impl->Bar, TB_AUTOSIZE, 0, 0);
    return static_cast<int>(Impl->Buttons.size()) - 1;
}

int Toolbar::ButtonCount() const {
    return static_cast<int>(Impl->Buttons.size());
}

std::string Toolbar::ButtonText(int index) const {
    const auto* entry = Impl->Button(index);
    return entry ? entry->Text : std::string();
}

void Toolbar::SetButtonText(int index, const std::string& text) {
    auto* entry = Impl->Button(index);
    // Unchanged text returns early, so it costs no re-layout.
    if (entry == nullptr || entry->Text == text) {
        return;
    }
    entry->Text = text;
    std::wstring wide = Wide(text);
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = wide.data();
    // Without TBIF_BYINDEX in dwMask, wParam is the command id, not the position.
    SendMessageW(Impl->Bar, TB_SETBUTTONINFOW, entry->Id, reinterpret_cast<LPARAM>(&info));
    SendMessageW(Impl->Bar, TB_AUTOSIZE, 0, 0);
}

std::string Toolbar::Tooltip(int index) const {
    const auto* entry = Impl->Button(index);
    return entry ? Narrow(entry->Tip) : std::string();
}

void Toolbar::SetTooltip(int index, const std::string& text) {
    if (auto* entry = Impl->Button(index)) {
        entry->Tip = Wide(text);
    }
}

bool Toolbar::IsEnabled(int index) const {
    const auto* entry = Impl->Button(index);
    return entry && Impl->Enabled(*entry);
}

void Toolbar::SetEnabled(int index, bool enabled) {
    // The message is sent only when the state actually changes.
    if (auto* entry = Impl->Button(index); entry && Impl->Enabled(*entry) != enabled) {
        SendMessageW(Impl->Bar, TB_ENABLEBUTTON, entry->Id, MAKELONG(enabled ? TRUE : FALSE, 0));
    }
}

void Toolbar::SetOnClick(int index, std::function<void()> click) {
    if (auto* entry = Impl->Button(index)) {
        entry->Click = std::move(click);
    }
}

// A click made by code takes the same path as a real one, so it is also ignored while the button
// is disabled.
void Toolbar::Click(int index) {
    Impl->Run(Impl->Button(index));
}

int Toolbar::Height() const {
    if ((GetWindowLongPtrW(Impl->Bar, GWL_STYLE) & WS_VISIBLE) == 0) {
        return 0; // hidden in full screen
    }
    // Rounded up: what lies below it starts below it.
    return ToLogicalAtLeast(BoundsInParent(Impl->Bar).Height, Impl->Window.DeviceDpi());
}

void Toolbar::SetContextMenu(Menu& menu) {
    AttachContextMenu(Impl->Window, Impl->Bar, menu);
}

void Toolbar::BindClick(const ActionLink& link, std::function<void()> click) {
    SetOnClick(link.Key, std::move(click));
}

// Brings a button in line with its action: caption, hint, enabled state and visibility. A link
// whose key names no button is ignored.
void Toolbar::Update(const ActionLink& link, const Action& action) {
    auto* entry = Impl->Button(link.Key);
    if (entry == nullptr) {
        return;
    }
    // A button without text keeps none.
    if (!entry->Text.empty()) {
        SetButtonText(link.Key, action.Caption());
    }
    entry->Tip = Wide(action.Hint());
    SetEnabled(link.Key, action.Enabled());
    // hidden equal to Visible() means the two disagree. For example, a visible action on a hidden
    // button gives true == true, so FALSE is sent and the button is shown again.
    const bool hidden = SendMessageW(Impl->Bar, TB_ISBUTTONHIDDEN, entry->Id, 0) != 0;
    if (hidden == action.Visible()) {
        SendMessageW(Impl->Bar, TB_HIDEBUTTON, entry->Id,
                     MAKELONG(action.Visible() ? FALSE : TRUE, 0));
    }
}

} // namespace kadromir::ui

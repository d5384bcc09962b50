// Dialogs and their controls on Win32: a window of our own class that the message
// loop treats as a dialog (Tab moves between controls, Esc closes), with the
// standard button, edit and up-down controls in it.
#include "ui/dialog.h"

#include "base/screen_geometry.h"
#include "base/win32/wide.h"
#include "dpi.h"
#include "form_window.h"
#include "keys_win32.h"
#include "message_loop.h"
#include "ui/mnemonic.h"
#include "window_class.h"

#include <commctrl.h>

#include <algorithm>

namespace kadromir::ui {
namespace {

constexpr wchar_t ClassName[] = L"KadromirDialog";
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExtendedStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

COLORREF ColourRef(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

SIZE TextSize(HWND window, HFONT font, const std::wstring& text) {
    const HDC context = GetDC(window);
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE size{0, 0};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(window, context);
    return size;
}

} // namespace

struct Dialog::Native {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    Dialog* Face = nullptr;
    HWND Window = nullptr;
    HWND Owner = nullptr;
    // The owner's scale: the dialog opens on its monitor. Its places are logical
    // pixels, its font the system's at that scale.
    int Dpi = LogicalDpi;
    HFONT Font = nullptr;
    HBRUSH Background = nullptr;
    bool Shown = false;
    // The controls' identifiers, which the dialog manager's keys go by.
    int NextId = 1000;
    HWND DefaultButton = nullptr;
    UINT MnemonicMessage = DialogMnemonicMessage();

    // The push button Enter presses: the focused one, else the default one.
    HWND EnterButton() const;
    // Clicks the enabled control whose mnemonic is `letter`, in any letter case, as Alt
    // and the letter would; false where none has it.
    bool ClickMnemonic(wchar_t letter) const;
    // A push button with the focus looks like the default one while it has it.
    void ShowAsDefault(HWND button) const {
        for (const HWND each : {DefaultButton, button}) {
            if (each != nullptr) {
                SendMessageW(each, BM_SETSTYLE, each == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                             TRUE);
            }
        }
    }

    ~Native() {
        if (Window != nullptr) {
            SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
            DestroyWindow(Window);
        }
        if (Font != nullptr) {
            DeleteObject(Font);
        }
        if (Background != nullptr) {
            DeleteObject(Background);
        }
    }
    void Hide() {
        // The owner first, so that it, not another program, comes to the front.
        EnableWindow(Owner, TRUE);
        ShowWindow(Window, SW_HIDE);
        SetActiveWindow(Owner);
    }
};

struct Control::Native {
    HWND Window = nullptr;
    Control* Face = nullptr;
    std::string Caption;  // a check box's or a button's, without its mnemonic's marker
    std::string Letter;   // its mnemonic
    int Dpi = LogicalDpi; // its dialog's
    // Set while the program changes the text, so that OnEdited stays quiet.
    bool Programmatic = false;
    // An edit field that takes digits only, pasted ones as well.
    bool DigitsOnly = false;
};

namespace {

// The face's control behind a window of the dialog; null for any other window.
Control* ControlOf(HWND window, HWND dialog) {
    const auto* native = window != nullptr
                             ? static_cast<Control::Native*>(GetPropW(window, L"KadromirControl"))
                             : nullptr;
    return native != nullptr && GetParent(window) == dialog ? native->Face : nullptr;
}

} // namespace

HWND Dialog::Native::EnterButton() const {
    const HWND focus = GetFocus();
    return dynamic_cast<Button*>(ControlOf(focus, Window)) != nullptr ? focus : DefaultButton;
}

bool Dialog::Native::ClickMnemonic(wchar_t letter) const {
    const auto upper = [](wchar_t c) {
        return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(
            CharUpperW(reinterpret_cast<wchar_t*>(static_cast<UINT_PTR>(c)))));
    };
    for (HWND child = GetWindow(Window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const auto* native = static_cast<Control::Native*>(GetPropW(child, L"KadromirControl"));
        if (native == nullptr || dynamic_cast<CaptionedControl*>(native->Face) == nullptr ||
            !IsWindowVisible(child) || !IsWindowEnabled(child)) {
            continue;
        }
        // The letter as shown: one of the caption's (else it shows none).
        const std::wstring mnemonic = Wide(native->Letter);
        if (!mnemonic.empty() && native->Caption.find(native->Letter) != std::string::npos &&
            upper(mnemonic.front()) == upper(letter)) {
            SetFocus(child);
            SendMessageW(child, BM_CLICK, 0, 0);
            return true;
        }
    }
    return false;
}

LRESULT CALLBACK Dialog::Native::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    auto* self = WindowObject<Native>(window, message, lParam);
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == self->MnemonicMessage) {
        return self->ClickMnemonic(static_cast<wchar_t>(wParam)) ? 1 : 0;
    }
    switch (message) {
    case WM_CLOSE:
        self->Hide();
        return 0;
    case DM_GETDEFID:
        // Asked by the dialog manager for Enter.
        if (const HWND button = self->EnterButton()) {
            return MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
        }
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, self->Background);
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Captions stay dark on the dialog's colour whatever the desktop's scheme.
        const auto context = reinterpret_cast<HDC>(wParam);
        const auto control = reinterpret_cast<HWND>(lParam);
        wchar_t name[16] = {};
        GetClassNameW(control, name, 16);
        if (lstrcmpiW(name, L"Edit") == 0) {
            break; // a read-only field keeps the system's look
        }
        SetTextColor(context, RGB(0, 0, 0));
        SetBkMode(context, TRANSPARENT);
        return reinterpret_cast<LRESULT>(self->Background);
    }
    case WM_COMMAND: {
        if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {
            self->Hide(); // Esc
            return 0;
        }
        const auto control = reinterpret_cast<HWND>(lParam);
        auto* native =
            control != nullptr
                ? reinterpret_cast<Control::Native*>(GetPropW(control, L"KadromirControl"))
                : nullptr;
        if (native == nullptr) {
            break;
        }
        if ((HIWORD(wParam) == BN_SETFOCUS || HIWORD(wParam) == BN_KILLFOCUS) &&
            dynamic_cast<Button*>(native->Face) != nullptr) {
            self->ShowAsDefault(HIWORD(wParam) == BN_SETFOCUS ? control : self->DefaultButton);
            return 0;
        }
        if (HIWORD(wParam) == BN_CLICKED) {
            if (auto* box = dynamic_cast<CheckBox*>(native->Face); box && box->OnClick) {
                const auto click = box->OnClick;
                click();
            } else if (auto* button = dynamic_cast<Button*>(native->Face);
                       button && button->OnClick) {
                const auto click = button->OnClick;
                click();
            }
            return 0;
        }
        if (HIWORD(wParam) == EN_CHANGE && !native->Programmatic) {
            if (auto* field = dynamic_cast<EditField*>(native->Face); field && field->OnEdited) {
                const auto edited = field->OnEdited;
                edited();
            }
            return 0;
        }
        break;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == UDN_DELTAPOS) {
            auto* native =
                reinterpret_cast<Control::Native*>(GetPropW(header->hwndFrom, L"KadromirControl"));
            if (auto* arrows = native ? dynamic_cast<UpDown*>(native->Face) : nullptr) {
                const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
                arrows->Step(delta > 0 ? +1 : -1);
            }
            return 1; // the control's own position never moves, so it never stops
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

Dialog::Dialog(Form& owner, const std::string& caption, int clientWidth, int clientHeight)
    : OwnerForm(owner), Impl(std::make_unique<Native>()) {
    RegisterWindowClass(ClassName, &Native::Procedure);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    Impl->Face = this;
    Impl->Owner = owner.Window().Handle();
    Impl->Dpi = owner.Window().DeviceDpi();
    Impl->Font = CreateMessageFont(Impl->Dpi);
    Impl->Background = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    Impl->Window =
        CreateWindowExW(ExtendedStyle, ClassName, Wide(caption).c_str(), Style, CW_USEDEFAULT,
                        CW_USEDEFAULT, 100, 100, Impl->Owner, nullptr, instance, Impl.get());
    SetFixedClientSize(clientWidth, clientHeight);
}

Dialog::~Dialog() {
    // What was made for the dialog goes first, while its window is there.
    while (!FreeList.empty()) {
        FreeList.pop_back();
    }
    if (Impl->Shown && IsWindowVisible(Impl->Window)) {
        Impl->Hide();
    }
}

std::string Dialog::Caption() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Impl->Window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Impl->Window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void Dialog::SetBackgroundColour(std::uint32_t rgb) {
    DeleteObject(Impl->Background);
    Impl->Background = CreateSolidBrush(ColourRef(rgb));
    InvalidateRect(Impl->Window, nullptr, TRUE);
}

void Dialog::CentreOnOwner() {
    RECT window, owner;
    GetWindowRect(Impl->Window, &window);
    GetWindowRect(Impl->Owner, &owner);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Impl->Owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const Position at =
        CentredOnWindow({owner.left, owner.top, owner.right - owner.left, owner.bottom - owner.top},
                        {area.left, area.top, area.right - area.left, area.bottom - area.top},
                        window.right - window.left, window.bottom - window.top);
    SetWindowPos(Impl->Window, nullptr, at.Left, at.Top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::SetTabOrder(const std::vector<Control*>& order) {
    // The dialog manager walks the controls in their z-order, tab stops only.
    HWND previous = HWND_TOP;
    for (Control* control : order) {
        const HWND window = control->Parts().Window;
        SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = window;
    }
    for (HWND child = GetWindow(Impl->Window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const auto* native = static_cast<Control::Native*>(GetPropW(child, L"KadromirControl"));
        const bool listed =
            native != nullptr && std::find(order.begin(), order.end(), native->Face) != order.end();
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        SetWindowLongPtrW(child, GWL_STYLE, listed ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
}

void Dialog::SetDefaultButton(Button& button) {
    Impl->DefaultButton = button.Parts().Window;
    Impl->ShowAsDefault(Impl->DefaultButton);
}

void Dialog::Warn(const std::string& text) {
    MessageBoxW(Impl->Window, Wide(text).c_str(), Wide(Caption()).c_str(),
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

Control* Dialog::FocusedControl() const {
    return ControlOf(GetFocus(), Impl->Window);
}

int Dialog::ClientWidth() const {
    RECT client;
    GetClientRect(Impl->Window, &client);
    return ToLogical(client.right, Impl->Dpi);
}

int Dialog::ClientHeight() const {
    RECT client;
    GetClientRect(Impl->Window, &client);
    return ToLogical(client.bottom, Impl->Dpi);
}

void Dialog::SetFixedClientSize(int width, int height) {
    // The frame has no resize border, so the user cannot change the size.
    RECT outer{0, 0, ToDevice(width, Impl->Dpi), ToDevice(height, Impl->Dpi)};
    AdjustWindowRectAt(outer, Style, false, ExtendedStyle, Impl->Dpi);
    SetWindowPos(Impl->Window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Dialog::FrameWidth() const {
    if (!IsWindowVisible(Impl->Window)) {
        return 0;
    }
    RECT window, client;
    GetWindowRect(Impl->Window, &window);
    GetClientRect(Impl->Window, &client);
    return ToLogical((window.right - window.left) - client.right, Impl->Dpi);
}

void Dialog::Show() {
    // Focus marks and underlined letters as the system shows them: opened with the
    // mouse, hidden until the keyboard is used (unless the user asks for them always).
    SendMessageW(Impl->Window, WM_CHANGEUISTATE,
                 MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    ShowWindow(Impl->Window, SW_SHOW);
    Impl->Shown = true;
    if (OnShown) {
        OnShown();
    }
}

bool Dialog::Visible() const {
    return IsWindowVisible(Impl->Window) != FALSE;
}

void Dialog::Close() {
    if (Visible()) {
        Impl->Hide();
    }
}

void Dialog::RunModal() {
    EnableWindow(Impl->Owner, FALSE);
    Show();
    // The first control that takes the keyboard gets it.
    if (const HWND first = GetNextDlgTabItem(Impl->Window, nullptr, FALSE)) {
        SetFocus(first);
    }
    const HWND window = Impl->Window;
    RunMessages([window] { return !IsWindowVisible(window); });
    EnableWindow(Impl->Owner, TRUE);
    SetForegroundWindow(Impl->Owner);
}

// Controls.

namespace {

std::unique_ptr<Control::Native> MakeControl(Dialog& dialog, const wchar_t* type,
                                             const std::string& text, DWORD style,
                                             const Rect& bounds) {
    auto native = std::make_unique<Control::Native>();
    const HWND parent = dialog.Parts().Window;
    native->Dpi = dialog.Parts().Dpi;
    native->Caption = text;
    const Rect placed = ToDevice(bounds, native->Dpi);
    const auto id = static_cast<UINT_PTR>(dialog.Parts().NextId++);
    native->Window =
        CreateWindowExW(std::wstring_view(type) == L"Edit" ? WS_EX_CLIENTEDGE : 0, type,
                        Wide(MarkedCaption(text, {})).c_str(), WS_CHILD | WS_VISIBLE | style,
                        placed.Left, placed.Top, placed.Width, placed.Height, parent,
                        reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(native->Window, WM_SETFONT, reinterpret_cast<WPARAM>(dialog.Parts().Font), FALSE);
    SetPropW(native->Window, L"KadromirControl", native.get());
    return native;
}

// A check box or button just large enough for its caption, in logical pixels: the text
// measured in the dialog's font at its scale, the room around it scaled.
Rect CaptionBounds(Dialog& dialog, const std::string& caption, int left, int top, bool check) {
    const int dpi = dialog.Parts().Dpi;
    const SIZE text = TextSize(dialog.Parts().Window, dialog.Parts().Font, Wide(caption));
    int width = text.cx + ToDevice(24, dpi), height = text.cy + ToDevice(12, dpi);
    if (check) {
        const int box = SystemMetric(SM_CXMENUCHECK, dpi);
        width = text.cx + box + ToDevice(8, dpi);
        height = std::max<int>(text.cy, box) + ToDevice(4, dpi);
    }
    return {left, top, ToLogicalAtLeast(width, dpi), ToLogicalAtLeast(height, dpi)};
}

} // namespace

Control::Control(std::unique_ptr<Native> native) : Impl(std::move(native)) {
    Impl->Face = this;
}

Control::~Control() {
    RemovePropW(Impl->Window, L"KadromirControl");
    DestroyWindow(Impl->Window);
}

Rect Control::Bounds() const {
    return ToLogical(BoundsInParent(Impl->Window), Impl->Dpi);
}

void Control::SetBounds(const Rect& bounds) {
    SetBoundsInParent(Impl->Window, ToDevice(bounds, Impl->Dpi));
}

bool Control::Enabled() const {
    return IsWindowEnabled(Impl->Window) != FALSE;
}

void Control::SetEnabled(bool enabled) {
    EnableWindow(Impl->Window, enabled);
}

void Control::Focus() {
    SetFocus(Impl->Window);
}

namespace {
std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}
} // namespace

std::string Control::AccessibleName() const {
    // As the system's accessibility proxy names a standard control: its text, the
    // mnemonic's marker left out.
    return PlainCaption(WindowText(Impl->Window));
}

std::string CaptionedControl::Caption() const {
    return Impl->Caption;
}

void CaptionedControl::SetMnemonic(const std::string& letter) {
    Impl->Letter = letter;
    SetWindowTextW(Impl->Window, Wide(MarkedCaption(Impl->Caption, letter)).c_str());
}

CheckBox::CheckBox(Dialog& dialog, const std::string& caption, int left, int top)
    : CaptionedControl(MakeControl(dialog, L"Button", caption, BS_AUTOCHECKBOX | WS_TABSTOP,
                                   CaptionBounds(dialog, caption, left, top, true))) {}

bool CheckBox::Checked() const {
    return SendMessageW(Impl->Window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
    SendMessageW(Impl->Window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Click() {
    if (Enabled()) {
        SendMessageW(Impl->Window, BM_CLICK, 0, 0); // turns the tick, then BN_CLICKED
    }
}

Button::Button(Dialog& dialog, const std::string& caption, int left, int top)
    : CaptionedControl(MakeControl(dialog, L"Button", caption,
                                   BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP,
                                   CaptionBounds(dialog, caption, left, top, false))) {}

void Button::Click() {
    if (Enabled()) {
        SendMessageW(Impl->Window, BM_CLICK, 0, 0);
    }
}

namespace {

bool ClipboardHoldsDigitsOnly() {
    if (!OpenClipboard(nullptr)) {
        return false;
    }
    bool digits = false;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const std::wstring_view view(text);
            digits = std::all_of(view.begin(), view.end(),
                                 [](wchar_t c) { return c >= L'0' && c <= L'9'; });
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return digits;
}

// The edit field's own keys and focus, before the control handles them.
LRESULT CALLBACK EditKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR data) {
    auto* field = reinterpret_cast<EditField*>(data);
    switch (message) {
    case WM_GETDLGCODE:
        // The field sees the arrows and Enter itself; Tab and Esc stay the dialog's.
        return DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (field->OnKeyDown) {
            const auto keys = field->OnKeyDown;
            if (keys(KeyEventOf(wParam, lParam))) {
                return 0;
            }
        }
        break;
    case WM_KEYUP: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (field->OnKeyUp) {
            const auto keys = field->OnKeyUp;
            keys(KeyEventOf(wParam, lParam));
        }
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (field->OnFocusLost) {
            const auto lost = field->OnFocusLost;
            lost();
        }
        return result;
    }
    case WM_PASTE:
        if (field->Parts().DigitsOnly && !ClipboardHoldsDigitsOnly()) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, &EditKeys, 1);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

EditField::EditField(Dialog& dialog, const Rect& bounds)
    : Control(MakeControl(dialog, L"Edit", "", ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP, bounds)) {
    SetWindowSubclass(Impl->Window, &EditKeys, 1, reinterpret_cast<DWORD_PTR>(this));
}

std::string EditField::Text() const {
    return WindowText(Impl->Window);
}

void EditField::SetText(const std::string& text) {
    Impl->Programmatic = true;
    SetWindowTextW(Impl->Window, Wide(text).c_str());
    Impl->Programmatic = false;
}

int EditField::WidthFor(const std::string& text) const {
    // The text in the field's font, its margins, the sunken edge on either side and
    // room for the caret.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Impl->Window, WM_GETFONT, 0, 0));
    const SIZE extent = TextSize(Impl->Window, font, Wide(text));
    const auto margins = static_cast<DWORD>(SendMessageW(Impl->Window, EM_GETMARGINS, 0, 0));
    const int edge = SystemMetric(SM_CXEDGE, Impl->Dpi);
    const int device =
        extent.cx + LOWORD(margins) + HIWORD(margins) + 2 * edge + ToDevice(2, Impl->Dpi);
    return ToLogicalAtLeast(device, Impl->Dpi);
}

void EditField::SetReadOnly(bool readOnly) {
    SendMessageW(Impl->Window, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

bool EditField::ReadOnly() const {
    return (GetWindowLongPtrW(Impl->Window, GWL_STYLE) & ES_READONLY) != 0;
}

void EditField::SelectCharacters(int first, int count) {
    // Code points to the UTF-16 units the control counts.
    const std::wstring text = Wide(Text());
    const auto unitOf = [&text](int characters) {
        std::size_t unit = 0;
        for (; characters > 0 && unit < text.size(); --characters) {
            unit += IS_HIGH_SURROGATE(text[unit]) && unit + 1 < text.size() ? 2 : 1;
        }
        return static_cast<LPARAM>(unit);
    };
    SendMessageW(Impl->Window, EM_SETSEL, static_cast<WPARAM>(unitOf(first)),
                 unitOf(first + count));
}

void EditField::SetDigitsOnly() {
    // ES_NUMBER refuses typed keys only; a paste is checked where it arrives.
    SetWindowLongPtrW(Impl->Window, GWL_STYLE,
                      GetWindowLongPtrW(Impl->Window, GWL_STYLE) | ES_NUMBER);
    Impl->DigitsOnly = true;
}

void EditField::KeepSelection() {
    SetWindowLongPtrW(Impl->Window, GWL_STYLE,
                      GetWindowLongPtrW(Impl->Window, GWL_STYLE) | ES_NOHIDESEL);
}

UpDown::UpDown(Dialog& dialog)
    : Control(MakeControl(dialog, UPDOWN_CLASSW, "", UDS_ARROWKEYS, {0, 0, 17, 22})) {
    // A range with room both ways, so that either arrow always steps.
    SendMessageW(Impl->Window, UDM_SETRANGE32, 0, 1000);
    SendMessageW(Impl->Window, UDM_SETPOS32, 0, 500);
}

void UpDown::Step(int direction) {
    if (OnStep) {
        const auto step = OnStep;
        step(direction);
    }
}

} // namespace kadromir::ui

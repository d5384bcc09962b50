// The form's face on Qt: each call goes to its FormWindow.
#include "ui/form.h"

#include "app_icon.h"
#include "form_window.h"

#include <QApplication>

namespace kadromir::ui {

// Returns the Form that the FormWindow constructor created for itself; the reference is valid only
// until that window is closed.
Form& Form::Create(const std::string& caption) {
    // The window deletes itself once closed, and its form with it.
    return (new FormWindow(caption))->Face();
}

Form::~Form() = default;

// FormWindow's destructor calls this before the child widgets go; popping from the back destroys
// the most recently added object first.
void Form::ReleaseOwned() {
    while (!FreeList.empty()) {
        FreeList.pop_back();
    }
}

void Form::SetCaption(const std::string& caption) {
    Native->SetCaption(caption);
}
std::string Form::Caption() const {
    return Native->Caption();
}
void Form::SetProgramIcon() {
    Native->setWindowIcon(AppIcon());
}

// These outer getters report bounds that include the frame, as FormWindow works them out, and they
// hold while full screen and before the frame is known.
int Form::OuterLeft() const {
    return Native->OuterLeft();
}
int Form::OuterTop() const {
    return Native->OuterTop();
}
int Form::OuterWidth() const {
    return Native->OuterWidth();
}
int Form::OuterHeight() const {
    return Native->OuterHeight();
}
void Form::SetOuterLeft(int left) {
    Native->SetOuterLeft(left);
}
void Form::SetOuterTop(int top) {
    Native->SetOuterTop(top);
}
void Form::SetOuterWidth(int width) {
    Native->SetOuterWidth(width);
}
void Form::SetOuterHeight(int height) {
    Native->SetOuterHeight(height);
}
void Form::MoveOuter(int left, int top) {
    Native->MoveOuter(left, top);
}
// When false, position changes are not passed to the window system: MoveOuter only records them
// where Qt draws the frame itself, and ignores them otherwise.
bool Form::PlacesWindows() const {
    return Native->PlacesWindows();
}
void Form::SetOuterBounds(int left, int top, int width, int height) {
    Native->SetOuterBounds(left, top, width, height);
}
// The change may run at once or later, after the window leaves the maximized or full-screen state.
void Form::InNormalState(std::function<void()> change) {
    Native->InNormalState(std::move(change));
}
void Form::SetFullScreen(bool on) {
    Native->SetFullScreen(on);
}
bool Form::FullScreen() const {
    return Native->FullScreen();
}

int Form::ClientWidth() const {
    return Native->ClientWidth();
}
int Form::ClientHeight() const {
    return Native->ClientHeight();
}
void Form::SetClientSize(int width, int height) {
    Native->SetClientSize(width, height);
}
// Calls QWidget::move directly, so unlike MoveOuter it skips frame offsets, coordinate clamping
// and tracking of pending requests.
void Form::MoveClient(int left, int top) {
    Native->move(left, top);
}

void Form::CentreOnPointerDisplay() {
    Native->CentreOnPointerDisplay();
}
// With no primary screen, QRect() gives a Rect of all zeros.
Rect Form::PrimaryScreen() {
    const QRect screen = FormWindow::PrimaryScreen();
    return {screen.left(), screen.top(), screen.width(), screen.height()};
}
// The work area is the primary screen minus what the window system reserves, such as panels.
Rect Form::PrimaryWorkArea() {
    const QRect area = FormWindow::PrimaryWorkArea();
    return {area.left(), area.top(), area.width(), area.height()};
}

void Form::SetBackgroundColour(std::uint32_t colour) {
    Native->SetBackgroundColour(colour);
}
std::uint32_t Form::BackgroundColour() const {
    return Native->BackgroundColour();
}

void Form::SetStatusText(const std::string& text) {
    Native->SetStatusText(text);
}
std::string Form::StatusText() const {
    return Native->StatusText();
}
bool Form::HasStatusLine() const {
    return Native->HasStatusLine();
}

void Form::Show() {
    Native->show();
}
bool Form::Visible() const {
    return Native->isVisible();
}
bool Form::IsActiveWindow() const {
    // False whenever another window, including a dialog opened over this one, is the active
    // window.
    return QApplication::activeWindow() == Native;
}
void Form::Close() {
    Native->close();
}
void Form::SetEnabled(bool enabled) {
    Native->setEnabled(enabled);
}
void Form::Activate() {
    Native->raise();
    Native->activateWindow();
}

// The key is what RemoveIdleHandler matches on; handlers run each time the event loop is about to
// block.
void Form::AddIdleHandler(const void* key, std::function<void()> handler) {
    Native->AddIdleHandler(key, std::move(handler));
}
void Form::RemoveIdleHandler(const void* key) {
    Native->RemoveIdleHandler(key);
}

} // namespace kadromir::ui

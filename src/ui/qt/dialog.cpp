// Dialogs and their controls on Qt: QDialog, QCheckBox, QPushButton, QLineEdit and a
// pair of arrow buttons.
#include "ui/dialog.h"

#include "form_window.h"
#include "keys_qt.h"
#include "native.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include "base/screen_geometry.h"
#include "ui/mnemonic.h"

namespace kadromir::ui {
namespace {

// The Qt window behind a Dialog. It is a fixed-size child of the owner's window with only a title
// and a close button. It reports its showing to the face's OnShown and gives the owner back the
// front when it closes.
class QtDialog final : public QDialog {
  public:
    QtDialog(FormWindow& owner, Dialog& face)
        : QDialog(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
          Owner(owner), Face(face) {}

  protected:
    // OnShown runs after Qt's own handling, so the window is already shown when the handler sees
    // it.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (Face.OnShown) {
            Face.OnShown();
        }
    }
    void closeEvent(QCloseEvent* event) override {
        // On closing, the main window comes back to the front.
        setEnabled(false);
        // The owner is enabled before it is raised and activated, so that it can take the keyboard
        // back.
        Owner.setEnabled(true);
        Owner.raise();
        Owner.activateWindow();
        QDialog::closeEvent(event);
    }

  private:
    FormWindow& Owner;
    Dialog& Face;
};

// Reads the std::string as UTF-8 bytes.
QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// An edit field that reports its keys, its focus and the user's edits.
class QtEdit final : public QLineEdit {
  public:
    // textEdited fires only for the user's edits, not for setText, so OnEdited never runs for text
    // the program sets.
    QtEdit(QWidget& parent, EditField& face) : QLineEdit(&parent), Face(face) {
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (Face.OnEdited) {
                Face.OnEdited();
            }
        });
    }
    // Set by EditField::KeepSelection and read in focusOutEvent.
    bool KeepsSelection = false;
    // The width the field needs to show `text` without scrolling it, as QLineEdit lays
    // its line out: the frame around the contents, the margins, two pixels on either
    // side, the text with its bearings and a pixel for the caret.
    int WidthFor(const QString& text) const {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        constexpr int Inner = 2, Caret = 1;
        const QFontMetrics metrics = fontMetrics();
        const QMargins margins = textMargins();
        // width() minus the contents rectangle's width is the frame and style padding. The
        // bearings count only when negative, that is, where glyphs overhang their advance.
        return width() - contents.width() + margins.left() + margins.right() + 2 * Inner +
               metrics.horizontalAdvance(text) + Caret + std::max(0, -metrics.minLeftBearing()) +
               std::max(0, -metrics.minRightBearing());
    }

  protected:
    // A true result from OnKeyDown consumes the key, and QLineEdit never sees it; otherwise the
    // field edits as usual.
    void keyPressEvent(QKeyEvent* event) override {
        if (Face.OnKeyDown && Face.OnKeyDown(KeyEventOf(*event))) {
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    // OnKeyUp runs after Qt's handling and cannot stop it.
    void keyReleaseEvent(QKeyEvent* event) override {
        QLineEdit::keyReleaseEvent(event);
        if (Face.OnKeyUp) {
            Face.OnKeyUp(KeyEventOf(*event));
        }
    }
    // The selection is read before QLineEdit handles the focus loss and set again after it when
    // KeepsSelection is on. OnFocusLost therefore sees the restored selection.
    void focusOutEvent(QFocusEvent* event) override {
        const int start = selectionStart();
        const auto length = static_cast<int>(selectedText().size());
        QLineEdit::focusOutEvent(event);
        if (KeepsSelection && start >= 0 && length > 0) {
            setSelection(start, length);
        }
        if (Face.OnFocusLost) {
            Face.OnFocusLost();
        }
    }

  private:
    EditField& Face;
};

// Two arrow buttons, the up one above the down one.
class QtUpDown final : public QWidget {
  public:
    // The arrows take no focus, so clicking them leaves the focus where it was. The up arrow steps
    // by +1 and the down arrow by -1 through the face's Step.
    QtUpDown(QWidget& parent, UpDown& face) : QWidget(&parent) {
        Up = new QToolButton(this);
        Down = new QToolButton(this);
        Up->setArrowType(Qt::UpArrow);
        Down->setArrowType(Qt::DownArrow);
        for (QToolButton* arrow : {Up, Down}) {
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setAutoRepeat(true); // held, an arrow repeats at the platform's pace
        }
        connect(Up, &QToolButton::clicked, this, [&face] { face.Step(+1); });
        connect(Down, &QToolButton::clicked, this, [&face] { face.Step(-1); });
    }

  protected:
    // The down arrow gets height - half, so a height of 21 splits into 10 up and 11 down with no
    // row lost.
    void resizeEvent(QResizeEvent*) override {
        const int half = height() / 2;
        Up->setGeometry(0, 0, width(), half);
        Down->setGeometry(0, half, width(), height() - half);
    }

  private:
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
};

} // namespace

// The QPointer becomes null if Qt deletes the window. TabOrder keeps the controls as SetTabOrder
// gave them, and RunModal uses it for the first focus.
struct Dialog::Native {
    QPointer<QDialog> Window;
    std::vector<Control*> TabOrder;
};

struct Control::Native {
    QPointer<QWidget> Widget;
    std::string Caption; // a check box's or button's, without its mnemonic's marker
};

namespace {
// The face's control behind a widget of a dialog.
constexpr char ControlProperty[] = "kadromirControl";
} // namespace

// The window is parented to the owner's window. resize sets the widget's own size, which excludes
// the frame, so the client size is what is given.
Dialog::Dialog(Form& owner, const std::string& caption, int clientWidth, int clientHeight)
    : OwnerForm(owner), Impl(std::make_unique<Native>()) {
    auto* window = new QtDialog(owner.Window(), *this);
    Impl->Window = window;
    window->setWindowTitle(Text(caption));
    window->resize(clientWidth, clientHeight);
}

// Controls go last-added first, each deleting its widget while the QDialog still exists. data() is
// null if Qt has already deleted the window, and deleting null does nothing.
Dialog::~Dialog() {
    // The controls first, while their window is there.
    while (!FreeList.empty()) {
        FreeList.pop_back();
    }
    delete Impl->Window.data();
}

std::string Dialog::Caption() const {
    return Impl->Window->windowTitle().toStdString();
}

void Dialog::SetBackgroundColour(std::uint32_t rgb) {
    QDialog& window = *Impl->Window;
    // The captions' colour goes with the background: under a dark colour scheme they
    // would be light on a light colour.
    QPalette colours = window.palette();
    // QColor::fromRgb ignores the alpha bits, so the background is always opaque.
    colours.setColor(QPalette::Window, QColor::fromRgb(rgb));
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    window.setPalette(colours);
    // Without auto-fill, the palette's Window colour would not be painted behind the controls.
    window.setAutoFillBackground(true);
}

void Dialog::CentreOnOwner() {
    QDialog& window = *Impl->Window;
    const QRect owner = OwnerForm.Window().frameGeometry();
    const QRect outer = window.frameGeometry();
    // The screen is the one under the owner's centre, else the owner's own screen. With no screen
    // at all, the area is the owner's frame.
    QScreen* screen = QGuiApplication::screenAt(owner.center());
    if (screen == nullptr) {
        screen = OwnerForm.Window().screen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : owner;
    // Both rectangles are frame geometries, so the frames of both windows are counted in the
    // centring.
    const Position at = CentredOnWindow({owner.left(), owner.top(), owner.width(), owner.height()},
                                        {area.left(), area.top(), area.width(), area.height()},
                                        outer.width(), outer.height());
    window.move(at.Left, at.Top);
}

void Dialog::SetTabOrder(const std::vector<Control*>& order) {
    Impl->TabOrder = order;
    // Qt links each consecutive pair, so n controls make n-1 links. A list of fewer than two makes
    // no link but still sets the order RunModal uses.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1]->Parts().Widget, order[i]->Parts().Widget);
    }
}

void Dialog::SetDefaultButton(Button& button) {
    // A focused push button presses itself on Enter; the default one otherwise.
    for (QPushButton* other : Impl->Window->findChildren<QPushButton*>()) {
        // Button's constructor turns auto-default off. Only push buttons that exist at this call
        // are changed, so this belongs after every button is made.
        other->setAutoDefault(true);
    }
    static_cast<QPushButton&>(*button.Parts().Widget).setDefault(true);
}

// The warning is window-modal to the dialog, and exec blocks until it is dismissed.
void Dialog::Warn(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, Impl->Window->windowTitle(), QString::fromStdString(text),
                    QMessageBox::Ok, Impl->Window);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

Control* Dialog::FocusedControl() const {
    // The walk goes up from the focused widget, so focus on a child widget reports the control
    // that holds it. The result is null with no focus or no control above it.
    for (QWidget* widget = Impl->Window->focusWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        if (const QVariant face = widget->property(ControlProperty); face.isValid()) {
            // The property holds the Control's address, stored by Control's constructor.
            return reinterpret_cast<Control*>(face.value<quintptr>());
        }
    }
    return nullptr;
}

int Dialog::ClientWidth() const {
    return Impl->Window->width();
}

int Dialog::ClientHeight() const {
    return Impl->Window->height();
}

void Dialog::SetFixedClientSize(int width, int height) {
    Impl->Window->setFixedSize(width, height);
}

int Dialog::FrameWidth() const {
    // The frame geometry less the widget's own gives the left and right frame together.
    return Impl->Window->frameGeometry().width() - Impl->Window->geometry().width();
}

void Dialog::RunModal() {
    QDialog& window = *Impl->Window;
    OwnerForm.SetEnabled(false);
    // The owner is disabled for the whole run and enabled again once exec returns.
    window.setEnabled(true); // a child of the main window, enabled on its own
    // The keyboard starts at the first control a person reads.
    for (Control* control : Impl->TabOrder) {
        if (control->Enabled()) {
            control->Focus();
            break;
        }
    }
    window.exec();
    OwnerForm.SetEnabled(true);
    window.close();
}

// Unlike RunModal, this leaves the owner enabled and returns at once.
void Dialog::Show() {
    Impl->Window->show();
}

bool Dialog::Visible() const {
    return Impl->Window->isVisible();
}

void Dialog::Close() {
    Impl->Window->close();
}

// The address stored on the widget is what FocusedControl reads back to find its Control.
Control::Control(std::unique_ptr<Native> native) : Impl(std::move(native)) {
    Impl->Widget->setProperty(ControlProperty,
                              QVariant::fromValue(reinterpret_cast<quintptr>(this)));
}

// The control owns its widget. data() is null if Qt has already deleted it.
Control::~Control() {
    delete Impl->Widget.data();
}

Rect Control::Bounds() const {
    const QRect bounds = Impl->Widget->geometry();
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
}

void Control::SetBounds(const Rect& bounds) {
    Impl->Widget->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

bool Control::Enabled() const {
    return Impl->Widget->isEnabled();
}

void Control::SetEnabled(bool enabled) {
    Impl->Widget->setEnabled(enabled);
}

std::string Control::AccessibleName() const {
    // What a screen reader is told, Qt's accessibility layer asked as it would.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Impl->Widget);
    return accessible ? accessible->text(QAccessible::Name).toStdString() : std::string();
}

void Control::Focus() {
    Impl->Widget->setFocus(Qt::OtherFocusReason);
}

namespace {

// The cast must name the widget type the control's constructor made.
template <typename Widget> Widget& As(const Control& control) {
    return static_cast<Widget&>(*control.Parts().Widget);
}

// Caption keeps the unmarked caption, so SetMnemonic can rebuild the marked text from it.
std::unique_ptr<Control::Native> Made(QWidget* widget, const std::string& caption = {}) {
    auto native = std::make_unique<Control::Native>();
    native->Widget = widget;
    native->Caption = caption;
    return native;
}

} // namespace

// With no letter, MarkedCaption only doubles any "&", so no mnemonic shows until SetMnemonic sets
// one. The clicked signal comes from the user's click and from click(), not from setChecked.
CheckBox::CheckBox(Dialog& dialog, const std::string& caption, int left, int top)
    : CaptionedControl(
          Made(new QCheckBox(Text(MarkedCaption(caption, {})), dialog.Parts().Window), caption)) {
    auto& box = As<QCheckBox>(*this);
    box.setFocusPolicy(Qt::TabFocus); // a click leaves the focus where it was
    box.move(left, top);
    box.adjustSize(); // sized to its caption
    QObject::connect(&box, &QCheckBox::clicked, &box, [this] {
        if (OnClick) {
            OnClick();
        }
    });
}

// The text is read back with the marker taken out, so "Save && &Quit" gives "Save & Quit".
std::string CaptionedControl::Caption() const {
    return PlainCaption(As<QAbstractButton>(*this).text().toStdString());
}

// The marking starts from the stored unmarked caption each time, so a second call replaces the
// first mnemonic.
void CaptionedControl::SetMnemonic(const std::string& letter) {
    // Qt makes Alt and the marked letter the button's shortcut.
    As<QAbstractButton>(*this).setText(Text(MarkedCaption(Impl->Caption, letter)));
}

bool CheckBox::Checked() const {
    return As<QCheckBox>(*this).isChecked();
}

void CheckBox::SetChecked(bool checked) {
    As<QCheckBox>(*this).setChecked(checked);
}

void CheckBox::Click() {
    As<QCheckBox>(*this).click();
}

Button::Button(Dialog& dialog, const std::string& caption, int left, int top)
    : CaptionedControl(
          Made(new QPushButton(Text(MarkedCaption(caption, {})), dialog.Parts().Window), caption)) {
    auto& button = As<QPushButton>(*this);
    button.setFocusPolicy(Qt::TabFocus); // a click leaves the focus where it was
    // A focused button does not take Enter until SetDefaultButton turns auto-default on.
    button.setAutoDefault(false);
    button.move(left, top);
    button.adjustSize();
    QObject::connect(&button, &QPushButton::clicked, &button, [this] {
        if (OnClick) {
            OnClick();
        }
    });
}

void Button::Click() {
    As<QPushButton>(*this).click();
}

EditField::EditField(Dialog& dialog, const Rect& bounds)
    : Control(Made(new QtEdit(*dialog.Parts().Window, *this))) {
    auto& field = As<QtEdit>(*this);
    field.setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    field.setFocusPolicy(Qt::StrongFocus); // a tab stop, on the system window colour
    field.setBackgroundRole(QPalette::Base);
    // Narrow fields beside arrows: the digits get all the width there is.
    field.setTextMargins(-2, 0, -2, 0);
    field.setAlignment(Qt::AlignCenter);
}

std::string EditField::Text() const {
    return As<QtEdit>(*this).text().toStdString();
}

void EditField::SetText(const std::string& text) {
    As<QtEdit>(*this).setText(QString::fromStdString(text));
}

int EditField::WidthFor(const std::string& text) const {
    return As<QtEdit>(*this).WidthFor(QString::fromStdString(text));
}

void EditField::SetReadOnly(bool readOnly) {
    As<QtEdit>(*this).setReadOnly(readOnly);
}

bool EditField::ReadOnly() const {
    return As<QtEdit>(*this).isReadOnly();
}

// first and count are code points. For example, with "a", a character outside the BMP, then "b",
// first 1 and count 1 give start 1 and end 3, which covers both surrogate units. Counts past the
// end stop at the text's length.
void EditField::SelectCharacters(int first, int count) {
    auto& field = As<QtEdit>(*this);
    // Code points to the UTF-16 units a QString counts.
    const QString text = field.text();
    const auto unitOf = [&text](int characters) {
        int unit = 0;
        for (; characters > 0 && unit < text.size(); --characters) {
            unit += text.at(unit).isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
        }
        return unit;
    };
    const int start = unitOf(first);
    field.setSelection(start, unitOf(first + count) - start);
}

void EditField::SetDigitsOnly() {
    auto& field = As<QtEdit>(*this);
    // The validator is parented to the field and deleted with it. "*" also accepts an empty text,
    // and only ASCII digits pass.
    field.setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), &field));
}

// The selection then survives the field losing focus, as focusOutEvent restores it.
void EditField::KeepSelection() {
    As<QtEdit>(*this).KeepsSelection = true;
}

UpDown::UpDown(Dialog& dialog) : Control(Made(new QtUpDown(*dialog.Parts().Window, *this))) {
    Impl->Widget->show();
}

// Step only forwards to OnStep; the arrows call it with +1 or -1, and so does any caller.
void UpDown::Step(int direction) {
    if (OnStep) {
        OnStep(direction);
    }
}

// Gives other Qt-side code of the layer the QDialog behind a Dialog.
QDialog& DialogWindow(const Dialog& dialog) {
    return *dialog.Parts().Window;
}

QWidget& ControlWidget(const Control& control) {
    return *control.Parts().Widget;
}

} // namespace kadromir::ui

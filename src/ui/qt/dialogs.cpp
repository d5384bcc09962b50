// Message boxes and the save-file dialog on Qt.
#include "ui/dialogs.h"

#include "form_window.h"
#include "ui/mnemonic.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace kadromir::ui {

// Shows a window-modal box with one OK button over the owner's window and returns only once it is
// dismissed; only MessageKind::Warning gets an icon, and every other kind shows none.
void ShowMessage(Form& owner, const std::string& caption, const std::string& text,
                 MessageKind kind) {
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                    &owner.Window());
    // Window modality blocks input to the owner window alone, not to the whole application.
    box.setWindowModality(Qt::WindowModal);
    // Its button answers to Alt and its first letter, as the menus and the dialog do.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setText(QString::fromStdString(MarkedAtFirstCharacter(ok->text().toStdString())));
    }
    box.show();
    box.raise();
    box.activateWindow(); // brought to the front
    box.exec();
}

// Returns true only when Yes is clicked; Escape, Enter on the default button or closing the box
// all yield No.
bool AskYesNo(Form& owner, const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                    &owner.Window());
    box.setWindowModality(Qt::WindowModal);
    // With No as both default and escape button, neither Enter nor Escape can confirm by accident.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Both buttons get the same marking as the OK button in ShowMessage; a button the box does not
    // supply is skipped.
    for (const auto which : {QMessageBox::Yes, QMessageBox::No}) {
        if (QAbstractButton* button = box.button(which)) {
            button->setText(
                QString::fromStdString(MarkedAtFirstCharacter(button->text().toStdString())));
        }
    }
    box.show();
    box.raise();
    box.activateWindow();
    return box.exec() == QMessageBox::Yes;
}

// Returns the chosen folder as local file-name bytes ending in '/', or nullopt when cancelled or
// nothing is selected; an empty start leaves Qt's default directory.
std::optional<std::string> AskFolder(Form& owner, const std::string& title,
                                     const std::string& start) {
    // Qt's own dialog, as the save dialog: a path typed in its field and Enter choose it.
    QFileDialog dialog(&owner.Window(), QString::fromStdString(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!start.empty()) {
        // decodeName turns the byte path into a QString in the local file-name encoding;
        // encodeName below turns it back into bytes.
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(start)));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    std::string folder = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    // Example: "/tmp" becomes "/tmp/", while "/" stays as it is.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Returns the chosen path as bytes, or nullopt on cancel. With Description "Images" and Extension
// "png", the filter reads "Images (*.png)", and a typed name "shot" with no suffix comes back as
// "shot.png".
std::optional<std::string> AskSavePath(Form& owner, const SaveRequest& request) {
    // Converts byte paths to QString with the local file-name encoding, for both the directory and
    // the preselected name.
    const auto name = [](const std::string& bytes) {
        return QFile::decodeName(QByteArray::fromStdString(bytes));
    };
    QFileDialog dialog(&owner.Window(), QString::fromStdString(request.Title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString extension = QString::fromStdString(request.Extension);
    dialog.setNameFilter(QString::fromStdString(request.Description) + " (*." + extension + ")");
    dialog.setDefaultSuffix(extension);
    dialog.setDirectory(name(request.Directory));
    dialog.selectFile(name(request.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace kadromir::ui

// The real Qt dialogs behind the prompt seam.
#include "platform/qt_dialogs.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "platform/grid_printout.h"
#include "platform/text.h"

namespace dialog {

namespace {

// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* activeParent() { return QApplication::activeWindow(); }

// Caption for a prompt: the given title, else the application's display name, else its plain name.
QString captionOrName(const QString& title) {
    if (!title.isEmpty()) return title;
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

// Drops final separators, keeping a root folder whole.
QString withoutFinalSeparator(QString folder) {
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}


// A preview of every page; its print button opens the print dialog. True
// when the pages went to a printer.
bool printWithPreview(PagedPrintout& printout) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, activeParent());
    preview.setWindowTitle(QStringLiteral("打印预览"));
    preview.resize(900, 700);
    // The preview asks for the pages when it opens, after a change of page set-up and again for
    // printing, so paintPages can run several times, each time against the target's current page
    // size.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&printout](QPrinter* target) { printout.paintPages(*target); });
    return preview.exec() == QDialog::Accepted;
}

// Runs each prompt as a modal Qt dialog over the active window and translates the outcome into the
// seam's terms. It holds no state of its own, so one instance serves all calls.
class RealPrompts : public Prompts {
public:
    Button messageBox(const QString& text, Buttons buttons, const QString& title) override {
        QMessageBox box(activeParent());
        box.setWindowTitle(captionOrName(title));
        // Without this Qt guesses the format, and text that looks like HTML would be rendered as
        // markup instead of shown as written.
        box.setTextFormat(Qt::PlainText);
        box.setText(text::plainLineBreaks(text));
        box.setIcon(buttons == Buttons::OkInformation ? QMessageBox::Information : QMessageBox::NoIcon);
        // Each set names its default button for Enter and its escape button for Esc or the
        // window's close box, so dismissing a question counts as Cancel or No.
        switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkInformation:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        }
        const int pressed = box.exec();
        switch (pressed) {
        case QMessageBox::Cancel: return Button::Cancel;
        case QMessageBox::Yes: return Button::Yes;
        case QMessageBox::No: return Button::No;
        case QMessageBox::Ok: return Button::Ok;
        default: break;
        }
        // Closed without a button: the answer that does not go on.
        return buttons == Buttons::YesNo ? Button::No
               : buttons == Buttons::OkCancel ? Button::Cancel
                                               : Button::Ok;
    }

    // True when the user accepts, even with an empty text; on cancel answer keeps the value the
    // caller gave it.
    bool inputBox(const QString& prompt, const QString& title, const QString& initial, QString& answer,
                  int mode) override {
        QInputDialog box(activeParent());
        box.setInputMode(QInputDialog::TextInput);
        box.setWindowTitle(captionOrName(title));
        box.setLabelText(text::plainLineBreaks(prompt));
        box.setTextValue(initial);
        // Mode 4 masks what is typed; other modes show it.
        box.setTextEchoMode(mode == 4 ? QLineEdit::Password : QLineEdit::Normal);
        if (box.exec() != QDialog::Accepted) return false;
        answer = box.textValue();
        return true;
    }

    // Uses request for both input and result: fileName goes in as the suggestion and comes out as
    // the chosen full path with native separators. On cancel request is left unchanged.
    bool openFile(FileDialog& request) override {
        QString start = request.initialFolder;
        // Folder "D:/data" with name "a.txt" starts at "D:/data/a.txt". An absolute name overrides
        // the folder, and without a name the dialog starts in the folder itself.
        if (!request.fileName.isEmpty()) {
            start = QDir::isAbsolutePath(request.fileName) || start.isEmpty()
                        ? request.fileName
                        : QDir(start).filePath(request.fileName);
        }
        const QString filter = qtFileFilter(request.filter);
        // The type list shows each description as the program words it,
        // without the patterns repeated behind it.
        const QFileDialog::Options options = QFileDialog::HideNameFilterDetails;
        // Kind 1 asks for a file to save to; other kinds ask for an existing file.
        const QString chosen =
            request.kind == 1
                ? QFileDialog::getSaveFileName(activeParent(), request.title, start, filter, nullptr, options)
                : QFileDialog::getOpenFileName(activeParent(), request.title, start, filter, nullptr, options);
        if (chosen.isEmpty()) return false;
        request.fileName = QDir::toNativeSeparators(chosen);
        return true;
    }

    // The chosen folder with native separators, or an empty string when the user cancels.
    QString chooseFolder(const QString& title) override {
        const QString folder = QFileDialog::getExistingDirectory(activeParent(), title);
        if (folder.isEmpty()) return {};
        return withoutFinalSeparator(QDir::toNativeSeparators(folder));
    }

    void openLink(const QString& target) override {
        if (target.isEmpty()) return;
        // fromUserInput also takes loosely written targets: a host name without a scheme becomes a
        // web address, and an absolute path becomes a file URL.
        QDesktopServices::openUrl(QUrl::fromUserInput(target));
    }

    bool startProgram(const QString& program, const QStringList& arguments) override {
        if (program.isEmpty()) return false;
        // Detached, so the program keeps running after this one ends; the result tells only
        // whether it started, not how it finished.
        return QProcess::startDetached(program, arguments);
    }

    bool print(QWidget* what) override {
        if (!what) return false;
        // QWidget and PagedPrintout are unrelated types, so the dynamic cast looks at the actual
        // object. One that is both, such as GridPrintout, lays out its own pages; another widget
        // is drawn as a picture on a single page below.
        if (auto* paged = dynamic_cast<PagedPrintout*>(what)) return printWithPreview(*paged);
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog box(&printer, activeParent());
        if (box.exec() != QDialog::Accepted) return false;
        QPainter painter;
        if (!painter.begin(&printer)) return false;
        // The widget as it shows, scaled to fit the page and keeping its shape.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        const QSize size = what->size();
        if (size.width() > 0 && size.height() > 0) {
            // The smaller ratio fits both directions: an 800 by 600 widget on a page 4800 by 6600
            // gives 6 and 11, so it is drawn at 6. The size check above keeps a zero width or
            // height out of these divisions.
            const double scale = std::min(double(page.width()) / size.width(),
                                          double(page.height()) / size.height());
            painter.scale(scale, scale);
        }
        what->render(&painter);
        return painter.end();
    }
};

}  // namespace

void useQtDialogs() {
    // Static because the seam is handed its address and uses it after this function returns.
    // Repeated calls register the same object.
    static RealPrompts real;
    setRealPrompts(&real);
}

}  // namespace dialog

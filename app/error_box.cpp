#include "app/error_box.h"

#include "record/error.h"
#include "ui/text_codec.h"

#include <QApplication>
#include <QMessageBox>

namespace vimtally {

namespace {

ErrorBoxHandler& handler() {
    static ErrorBoxHandler current;
    return current;
}

} // namespace

void setErrorBoxHandler(ErrorBoxHandler replacement) {
    handler() = std::move(replacement);
}

void showErrorBox(std::string_view message) {
    const std::string text = withFullStop(message);
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vimtally"), displayText(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace vimtally

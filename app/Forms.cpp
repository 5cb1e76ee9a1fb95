#include "app/Forms.h"

#include <QMainWindow>
#include <memory>

#include "model/Settings.h"

namespace app {

namespace {
std::unique_ptr<QMainWindow>& Main() {
    static std::unique_ptr<QMainWindow> window;
    return window;
}
}  // namespace

void RunWindowStartUp() {
    Main() = std::make_unique<QMainWindow>();
    Main()->setWindowTitle(model::AppTitle);
    Main()->show();
}

void UnloadForms() { Main().reset(); }

}  // namespace app

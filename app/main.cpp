#include <QApplication>
#include <QMainWindow>
#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // numbers in files are always C-locale
    QMainWindow window;
    window.setWindowTitle("Rugolith");
    window.show();
    return app.exec();
}

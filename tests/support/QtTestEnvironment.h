#pragma once
// One QApplication for a whole test executable, on the offscreen platform unless the environment
// chose another; numbers are formatted in the C locale, as in the program.
#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

namespace rg::testing {

class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "rugolith_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

} // namespace rg::testing

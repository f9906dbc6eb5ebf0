// Test entry for window tests: one application object for the whole run,
// Brazilian whatever the machine's locale, as the program is.
#include "DialogosQt.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qorva::preparaLocalBrasileiro();
    QApplication app(argc, argv);
    qorva::adotaPortugues();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

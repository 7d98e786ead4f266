// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <string>

#include "platform/user_stand_in.h"

namespace {

// A real question box would wait for a click that never comes; a question no test
// has scripted fails the test that asked it, and nothing is saved or dropped.
class NoUnscriptedQuestions : public platform::UserStandIn {
  public:
    platform::Reply ask(const platform::Question& question) override {
        ADD_FAILURE() << "unexpected question: " << question.text.toStdString();
        return question.withCancel ? platform::Reply::Cancel : platform::Reply::No;
    }
};

}  // namespace

// Widget tests run on real widgets without a display. Test discovery runs this
// binary at build time, so the platform and runtime folder are set here when unset.
int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        std::string dir = QDir::tempPath().toStdString() + "/crvn-test-runtime";
        QDir().mkpath(QString::fromStdString(dir));
        QFile::setPermissions(QString::fromStdString(dir), QFileDevice::ReadOwner |
                                                               QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    NoUnscriptedQuestions guard;
    return RUN_ALL_TESTS();
}

#pragma once

#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

namespace orlo_test {

// Puts the C library into a locale whose decimal mark is a comma while it lives, compiling one
// into a private folder when the system has none. active() is false when neither works.
class CommaLocale {
public:
    CommaLocale() {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            active_ = true;
            return;
        }
        const std::string folder = dir_.path().toStdString();
        const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        setenv("LOCPATH", folder.c_str(), 1);
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    QTemporaryDir dir_;
    bool active_ = false;
};

}  // namespace orlo_test

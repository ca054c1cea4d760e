#pragma once

#include <functional>

namespace Webcam {

// Texts that some of the shell's singletons keep in code rather than in QML bindings, and
// that must be translated again once new translators are installed. The start-up code
// registers one hook per singleton before the application object exists; each hook creates
// its singleton on first use. The language code runs the hooks in a fixed order, whatever
// the order of registration. GUI thread only.
class Retranslation {
public:
    enum class Target { BeginnerGuide, Previewer, QmlHelper };
    using Hook = std::function<void()>;

    // Replaces the target's hook; an empty hook removes it.
    static void Register(Target target, Hook hook);
    // After the start-up translators: beginner guide, previewer, QML helper.
    static void AfterStartUp();
    // After a language switch: the QML helper only; the other two keep the start-up language.
    static void AfterSwitch();
};

}  // namespace Webcam

#pragma once

#include <QString>
#include <QStringList>

namespace Webcam {

// The parsed answer of a firmware or client check. Fields the reply does not supply stay
// false or empty.
struct UpgradeInfo {
    bool ok = false;  // HTTP 200, a JSON object with "code" 0
    bool important = false;
    QString version;
    QString downloadUrl;
    QString notes;  // in the user's language, lines separated by "\n"
};

// Release notes as the update windows show them: at most this many lines of at most this
// many characters, whatever the service sent.
constexpr int kMaxNoteLines = 100;
constexpr int kMaxNoteLineChars = 500;

// The non-empty lines of notes, cut to kMaxNoteLines lines of kMaxNoteLineChars characters;
// each cut is marked with an ellipsis.
inline QStringList NoteLines(const QString& notes) {
    const QString ellipsis = QStringLiteral("\u2026");
    QStringList lines;
    int from = 0;
    while (from <= notes.size()) {
        int end = notes.indexOf(QLatin1Char('\n'), from);
        if (end < 0) end = notes.size();
        if (end > from) {
            if (lines.size() == kMaxNoteLines) {
                lines.append(ellipsis);
                break;
            }
            const int length = end - from;
            lines.append(length > kMaxNoteLineChars ? notes.mid(from, kMaxNoteLineChars) + ellipsis
                                                    : notes.mid(from, length));
        }
        from = end + 1;
    }
    return lines;
}

}  // namespace Webcam
